// Steps replayed on rows as they arrive and leave: the same bytes as a replay of the whole picture,
// rows handed to the writer only once final, and a failure anywhere stopping all three parts.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FamilySteps.h"
#include "Fixtures.h"
#include "effects/Cancel.h"
#include "effects/Parallel.h"
#include "workspace/Catalogue.h"
#include "workspace/Replay.h"
#include "workspace/StreamSteps.h"

namespace pa {
namespace {

using test::MakeNoise;
using test::SamePixels;

AppliedStep Step(EffectKind kind, int variant, std::optional<int> value = {}, ColorValue colour = 0x2050A0) {
    return {kind, {.variant = variant, .value = value, .edgeColor = colour}};
}

// What the writer saw: each row copied the moment `ready` let it use the row.
struct Streamed {
    Bitmap24 picture, written;
};

// The opened picture arrives a few rows at a time into a picture that starts out as garbage, and
// the writer copies rows five at a time as soon as they are ready.
Streamed Stream(const Bitmap24& opened, const std::vector<AppliedStep>& steps, const TemplateSource& templates,
                int threads, std::uint32_t seed = 7) {
    const EffectThreadsScope scope(threads, 1);  // split even these small pictures
    Streamed s{Bitmap24::Uninitialized(opened.Width(), opened.Height()),
               Bitmap24::Uninitialized(opened.Width(), opened.Height())};
    std::memset(s.picture.RowPtr(0), 0xA5, s.picture.SizeBytes());
    std::mt19937 random(seed);
    StreamSteps(
        s.picture, steps, templates,
        [&](const RowCount& arrived) {
            for (int y = 0; y < opened.Height();) {
                const int end = std::min(opened.Height(), y + 1 + int(random() % 7));
                for (; y < end; ++y) std::memcpy(s.picture.RowPtr(y), opened.RowPtr(y), opened.RowBytes());
                arrived(end);
                std::this_thread::yield();
            }
        },
        [&](const RowCount& ready) {
            for (int y = 0; y < opened.Height(); y += 5) {
                const int end = std::min(opened.Height(), y + 5);
                ready(end);
                for (int r = y; r < end; ++r) std::memcpy(s.written.RowPtr(r), s.picture.RowPtr(r), opened.RowBytes());
            }
        });
    return s;
}

void ExpectLikeAReplay(const Bitmap24& opened, const std::vector<AppliedStep>& steps,
                       const TemplateSource& templates) {
    Bitmap24 expected = opened;
    {
        const EffectThreadsScope one(1);
        ApplySteps(expected, steps, templates);
    }
    for (int threads : {2, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const Streamed s = Stream(opened, steps, templates, threads, std::uint32_t(threads));
        EXPECT_TRUE(SamePixels(s.picture, expected));
        EXPECT_TRUE(SamePixels(s.written, expected)) << "the writer was given a row before it was final";
    }
}

TEST(StreamSteps, EveryFamilyAndVariantGivesAReplaysBytes) {
    const test::FakeTemplates templates = test::NoiseLibrary();
    const Bitmap24 opened = MakeNoise(41, 67, 3);
    for (const auto& [name, step] : test::EveryFamilyStep()) {
        SCOPED_TRACE(name);
        ExpectLikeAReplay(opened, {step}, templates);
    }
}

// Runs of row steps before and after steps that need the whole picture, in every arrangement.
TEST(StreamSteps, EveryArrangementOfStepsGivesAReplaysBytes) {
    const test::FakeTemplates templates = test::NoiseLibrary();
    const AppliedStep tint = Step(kColorKind, 3), invert = Step(kArtKind, 9), frame = Step(kFrameKind, 1),
                      equalise = Step(kArtKind, 3), sketch = Step(kSketchKind, 4), relief = Step(kArtKind, 1),
                      blur = Step(kArtKind, 4, 3), mosaic = Step(kArtKind, 5, 4), base = Step(kBaseKind, 0);
    const struct {
        const char* name;
        std::vector<AppliedStep> steps;
    } cases[] = {
        {"no steps", {}},
        {"the base record", {base}},
        {"row steps only", {tint, frame, invert}},
        {"a neighbourhood step alone", {relief}},
        {"a step that reads the whole picture first, alone", {sketch}},
        {"rows, whole, rows", {tint, blur, invert, frame}},
        {"rows, then reading first and rows", {tint, frame, equalise, invert}},
        {"two that read first", {equalise, sketch}},
        {"reading first in the middle", {mosaic, equalise, relief, tint}},
        {"ten mixed steps",
         {tint, Step(kArtKind, 7, 50), Step(kArtKind, 6, 20), Step(kPresetKind, 0), Step(kArtKind, 4, 2), equalise,
          Step(kArtKind, 8, 700), Step(kTextureKind, 0), invert, Step(kFrameKind, 0)}},
    };
    for (const Bitmap24& opened : {MakeNoise(37, 90, 5), MakeNoise(1, 300, 6), MakeNoise(300, 2, 8)})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(opened.Width()) + " x " +
                         std::to_string(opened.Height()));
            ExpectLikeAReplay(opened, c.steps, templates);
        }
}

struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A failure in the reader, a step or the writer is the one thrown; the others stop, the writer
// through its wait, and nothing waits for ever.
TEST(StreamSteps, AFailureAnywhereStopsTheOthersAndIsTheOneThrown) {
    const test::FakeTemplates templates;  // none at all: a texture step finds no template
    const Bitmap24 opened = MakeNoise(64, 200, 9);
    const AppliedStep missingTemplate = Step(kTextureKind, 4), tint = Step(kColorKind, 1), relief = Step(kArtKind, 0);
    const struct {
        const char* name;
        std::vector<AppliedStep> steps;
        int readerFailsAt, writerFailsAt;  // rows; -1 never
        std::string thrown;
    } cases[] = {
        {"reader, while row steps wait for rows", {tint}, 50, -1, "reader"},
        {"reader, before a whole step", {relief, tint}, 120, -1, "reader"},
        {"reader, after telling every row", {tint}, 200, -1, "reader"},
        {"writer at its first rows", {tint, relief, tint}, -1, 0, "writer"},
        {"writer part-way", {tint}, -1, 96, "writer"},
        {"a template missing in the opening run", {missingTemplate, relief}, -1, -1, "No such file"},
        {"a template missing in the closing run", {relief, missingTemplate}, -1, -1, "No such file"},
    };
    for (const auto& c : cases)
        for (int threads : {2, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads");
            const EffectThreadsScope scope(threads, 1);
            Bitmap24 picture = Bitmap24::Uninitialized(opened.Width(), opened.Height());
            bool writerStopped = false, writerDone = false;
            try {
                StreamSteps(
                    picture, c.steps, templates,
                    [&](const RowCount& arrived) {
                        for (int y = 0; y < opened.Height(); y += 10) {
                            if (y == c.readerFailsAt) throw Broken("reader");
                            for (int r = y; r < std::min(y + 10, opened.Height()); ++r)
                                std::memcpy(picture.RowPtr(r), opened.RowPtr(r), opened.RowBytes());
                            arrived(std::min(y + 10, opened.Height()));
                        }
                        if (c.readerFailsAt == opened.Height()) throw Broken("reader");
                    },
                    [&](const RowCount& ready) {
                        try {
                            for (int y = 0; y < opened.Height(); y += 16) {
                                if (y == c.writerFailsAt) throw Broken("writer");
                                ready(std::min(y + 16, opened.Height()));
                            }
                            writerDone = true;
                        } catch (const Broken&) {
                            throw;
                        } catch (...) {
                            writerStopped = true;
                            throw;
                        }
                    });
                ADD_FAILURE() << "nothing thrown";
            } catch (const Broken& e) {
                EXPECT_EQ(e.what(), c.thrown);
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find(c.thrown), std::string::npos) << e.what();
            }
            EXPECT_FALSE(writerDone) << "the writer finished a file of a failed replay";
            if (c.writerFailsAt < 0) {
                EXPECT_TRUE(writerStopped);
            }
        }
}

// An interrupt heard as the replay begins (the progress callback throws at once) or at its end.
TEST(StreamSteps, AProgressCallbackThatThrowsEndsEveryPart) {
    const test::FakeTemplates templates = test::NoiseLibrary();
    const Bitmap24 opened = MakeNoise(64, 300, 14);
    const std::vector<AppliedStep> steps = {Step(kColorKind, 2), Step(kArtKind, 0)};
    for (int throwAt : {0, 1}) {
        SCOPED_TRACE(throwAt ? "at the end" : "at once");
        const EffectThreadsScope scope(2, 1);
        Bitmap24 picture = opened;
        bool writerDone = false;
        EXPECT_THROW(StreamSteps(
                         picture, steps, templates, [&](const RowCount& arrived) { arrived(opened.Height()); },
                         [&](const RowCount& ready) {
                             ready(opened.Height());
                             writerDone = true;
                         },
                         [&](int done, int) {
                             if (done >= throwAt) throw Broken("interrupted");
                         }),
                     Broken);
        EXPECT_FALSE(writerDone);
    }
}

TEST(StreamSteps, AStopAskedForOnTheCallingThreadEndsEveryPart) {
    const test::FakeTemplates templates = test::NoiseLibrary();
    const Bitmap24 opened = MakeNoise(64, 1000, 11);
    for (const std::vector<AppliedStep>& steps :
         {std::vector<AppliedStep>{Step(kColorKind, 2)}, {Step(kArtKind, 4, 5), Step(kColorKind, 2)}}) {
        const EffectThreadsScope scope(2, 1);
        int asked = 0;
        const CancelScope cancel([&] { return ++asked >= 1; });  // the calling thread asks in every run of rows
        Bitmap24 picture = opened;
        bool writerStopped = false;
        EXPECT_THROW(StreamSteps(
                         picture, steps, templates, [&](const RowCount& arrived) { arrived(opened.Height()); },
                         [&](const RowCount& ready) {
                             try {
                                 ready(opened.Height());
                             } catch (...) {
                                 writerStopped = true;
                                 throw;
                             }
                         }),
                     RenderCancelled);
        EXPECT_TRUE(writerStopped);
    }
}

// One thread for effects (a batch of several photos) or a picture too small to split: read, the
// steps and write one after another on the calling thread.
TEST(StreamSteps, WithOneThreadEverythingRunsInTurnOnTheCallingThread) {
    const test::FakeTemplates templates = test::NoiseLibrary();
    const std::thread::id caller = std::this_thread::get_id();
    for (const auto& [threads, height] : {std::pair{1, 900}, std::pair{4, 4}}) {
        const EffectThreadsScope scope(threads);
        Bitmap24 picture = MakeNoise(300, height, 12);
        std::vector<std::string> order;
        const std::vector<AppliedStep> steps = {Step(kColorKind, 1)};
        StreamSteps(
            picture, steps, templates,
            [&](const RowCount&) {
                order.push_back(std::this_thread::get_id() == caller ? "read here" : "read elsewhere");
            },
            [&](const RowCount& ready) {
                ready(height);
                order.push_back(std::this_thread::get_id() == caller ? "write here" : "write elsewhere");
            },
            [&](int done, int) { order.push_back("step " + std::to_string(done)); });
        EXPECT_EQ(order, (std::vector<std::string>{"read here", "step 0", "write here"}));
    }
}

// Where the system gives no more threads (here an address-space cap leaves no room for a thread's
// stack), the replay runs in turn on the calling thread rather than failing. In a child, whose cap
// ends with it.
TEST(StreamSteps, WithoutRoomForThreadsTheReplayRunsInTurn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
#else
    const test::FakeTemplates templates = test::NoiseLibrary();
    const Bitmap24 opened = MakeNoise(64, 64, 13);
    const std::vector<AppliedStep> steps = {Step(kColorKind, 1), Step(kArtKind, 4, 2), Step(kArtKind, 9)};
    Bitmap24 expected = opened;
    ApplySteps(expected, steps, templates);
    Bitmap24 picture = Bitmap24::Uninitialized(64, 64), written = Bitmap24::Uninitialized(64, 64);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const EffectThreadsScope scope(3, 1);
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        // A thread's stack takes 8 MiB of address space; the replay itself needs far less than this.
        const rlimit capped{rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + 4 * 1024 * 1024, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &capped) != 0) ::_exit(3);
        try {
            StreamSteps(
                picture, steps, templates,
                [&](const RowCount& arrived) {
                    std::memcpy(picture.RowPtr(0), opened.RowPtr(0), opened.SizeBytes());
                    arrived(64);
                },
                [&](const RowCount& ready) {
                    ready(64);
                    std::memcpy(written.RowPtr(0), picture.RowPtr(0), picture.SizeBytes());
                });
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(picture == expected && written == expected ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no cap; 4: the replay failed; 5: other bytes";
#endif
}

}  // namespace
}  // namespace pa

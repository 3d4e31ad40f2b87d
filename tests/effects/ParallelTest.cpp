// One thread or several: every effect gives the same bytes, the neighbourhood filters included,
// and no thread outlives the call that started it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "Fixtures.h"
#include "effects/Art.h"
#include "effects/ColorTint.h"
#include "effects/Overlays.h"
#include "effects/Parallel.h"
#include "effects/Pixels.h"
#include "effects/Sketch.h"
#include "effects/Tone.h"

namespace pa {
namespace {

using test::MakeNoise;
using test::SamePixels;

// Counts the entries of /proc/self/task, where Linux lists one per thread, so the result is the
// process's current thread count.
std::size_t ThreadsOfThisProcess() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// The blur pass as one top-down sweep on one thread, kept here as the rule the bands must follow.
void ReferenceCornerAverage(Bitmap24& picture, int distance) {
    // An empty picture or a distance below 1 leaves the picture as it is.
    if (picture.Empty() || distance < 1) return;
    const int width = picture.Width(), height = picture.Height();
    // The sweep writes into the same picture it reads from. Rows above y have already been
    // rewritten and rows below have not, while on the current row the left sample may already be
    // rewritten. Bands run on several threads must reproduce exactly this order.
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = picture.RowPtr(y);
        const std::uint8_t* lower =
            picture.RowPtr(std::min<std::int64_t>(std::int64_t(y) + distance, height - 1));
        const std::uint8_t* upper =
            picture.RowPtr(int(std::max<std::int64_t>(std::int64_t(y) - distance, 0)));
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::size_t left =
                    3 * std::size_t(std::max<std::int64_t>(std::int64_t(x) - distance, 0)) + c;
                const std::size_t right =
                    3 * std::size_t(std::min<std::int64_t>(std::int64_t(x) + distance, width - 1)) + c;
                // The four samples sum to at most 1020, and the shift floors the division by 4.
                out[3 * x + c] = std::uint8_t((lower[right] + upper[right] + lower[left] + upper[left]) >> 2);
            }
    }
}

// Odd sizes, thin ones, and a picture narrower than the bands would like.
const struct {
    int width, height;
} kSizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {7, 4}, {13, 9}, {31, 17}, {64, 5}, {5, 64}, {97, 61}};
// Seven threads exceed the rows of the thinnest sizes, which tests how a band count is capped.
constexpr int kThreadCounts[] = {2, 3, 4, 7};

// The scope holds the thread count only until this function returns. The 1 lets even one-row
// pictures be split. The input is copied so that every run starts from the same bytes.
Bitmap24 WithThreads(int threads, const Bitmap24& input, const std::function<void(Bitmap24&)>& effect) {
    const EffectThreadsScope scope(threads, 1);  // split even the smallest picture
    Bitmap24 picture = input;
    effect(picture);
    return picture;
}

// The effect on one thread and on several, on every size: the same bytes.
void ExpectSameOnAnyThreads(const std::function<void(Bitmap24&)>& effect) {
    for (const auto& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Bitmap24 input =
            MakeNoise(size.width, size.height, std::uint32_t(size.width * 131 + size.height));
        const Bitmap24 one = WithThreads(1, input, effect);
        for (int threads : kThreadCounts) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            EXPECT_TRUE(SamePixels(WithThreads(threads, input, effect), one));
        }
    }
}

// Pass counts step by one up to 11, then by a fifth of the longest side. For 97 x 61 the counts
// are 1 to 12, then 31, 50, 69 and 88. When the longest side is below 5 the loop stops before 12,
// so a step of zero never occurs.
TEST(ParallelBlur, EveryPassCountMatchesOneSweepAfterAnotherOnAnyNumberOfThreads) {
    for (const auto& size : kSizes) {
        const Bitmap24 input = MakeNoise(size.width, size.height, 7);
        const int longest = std::max(size.width, size.height);
        for (int passes = 1; passes <= longest + 3; passes += passes < 12 ? 1 : longest / 5) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", " +
                         std::to_string(passes) + " passes");
            Bitmap24 reference = input;
            // The distances run from the pass count down to 1, the order BlurPasses follows.
            for (int s = passes; s >= 1; --s) ReferenceCornerAverage(reference, s);
            for (int threads : {1, 2, 3, 4, 7}) {
                SCOPED_TRACE(std::to_string(threads) + " threads");
                EXPECT_TRUE(
                    SamePixels(WithThreads(threads, input, [passes](Bitmap24& p) { BlurPasses(p, passes); }),
                               reference));
            }
        }
    }
}

// Distances go two past the longest side, so every clamped index is exercised. Three threads split
// each sweep into bands.
TEST(ParallelBlur, OnePassAtEveryDistanceIsOneTopDownSweep) {
    for (const auto& size : kSizes)
        for (int s = 1; s <= std::max(size.width, size.height) + 2; ++s) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", distance " +
                         std::to_string(s));
            const Bitmap24 input = MakeNoise(size.width, size.height, 8);
            Bitmap24 reference = input;
            ReferenceCornerAverage(reference, s);
            EXPECT_TRUE(
                SamePixels(WithThreads(3, input, [s](Bitmap24& p) { CornerAverage(p, s); }), reference));
        }
}

// A 401-row picture gives the bands real length while 2 or 3 threads share the passes.
TEST(ParallelBlur, ATallPictureWithManyPassesOnFewThreads) {
    // More passes than threads: each thread takes several, each pass following the one before.
    const Bitmap24 input = MakeNoise(23, 401, 3);
    for (int passes : {2, 5, 30}) {
        SCOPED_TRACE(passes);
        Bitmap24 reference = input;
        for (int s = passes; s >= 1; --s) ReferenceCornerAverage(reference, s);
        for (int threads : {2, 3})
            EXPECT_TRUE(SamePixels(
                WithThreads(threads, input, [passes](Bitmap24& p) { BlurPasses(p, passes); }), reference));
    }
}

TEST(ParallelEffects, PixelFamiliesGiveTheSameBytesOnAnyNumberOfThreads) {
    const struct {
        const char* name;
        std::function<void(Bitmap24&)> effect;
    } kCases[] = {
        {"grey", [](Bitmap24& p) { GrayScale(p); }},
        {"levels", [](Bitmap24& p) { LinearLevels(p, 12, 1.7); }},
        {"inversion", [](Bitmap24& p) { LinearLevels(p, 0, -1.0); }},
        {"channel tables",
         [](Bitmap24& p) {
             // Three different tables, so a mix-up between channels would change the bytes.
             ByteTable b{}, g{}, r{};
             for (int i = 0; i < 256; ++i)
                 b[i] = std::uint8_t(255 - i), g[i] = std::uint8_t(i / 2), r[i] = std::uint8_t(i ^ 0x5A);
             ApplyChannelTables(p, b, g, r);
         }},
        {"gradient map",
         [](Bitmap24& p) {
             GradientMap(p, {10, 20, 30}, {200, 150, 250});
         }},
        {"colour dodge", [](Bitmap24& p) { ColorDodge(p, MakeNoise(p.Width(), p.Height(), 99)); }},
        {"blur passes 3", [](Bitmap24& p) { BlurPasses(p, 3); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ExpectSameOnAnyThreads(c.effect);
    }
}

TEST(ParallelEffects, ColourSketchAndArtVariantsGiveTheSameBytesOnAnyNumberOfThreads) {
    for (int variant = 0; variant < 10; ++variant) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        ExpectSameOnAnyThreads([variant](Bitmap24& p) { ColorTint(p, variant); });
        ExpectSameOnAnyThreads([variant](Bitmap24& p) { SketchPic(p, variant); });
        // The engine is seeded inside the lambda, so every WithThreads run starts it afresh. One
        // thread and many then get the same draws.
        ExpectSameOnAnyThreads([variant](Bitmap24& p) {
            std::mt19937 random(5);  // Scatter: the same draws, in the same order
            ArtPic(p, variant, std::nullopt, random);
        });
    }
    // The slider's ends and values between for every variant that takes one.
    const struct {
        int variant;
        std::vector<int> values;
    } kSliderCases[] = {{2, {2, 5, 50}},      {4, {1, 2, 7, 30}},   {5, {2, 3, 4, 8, 63, 100}},
                        {6, {1, 5, 35, 100}}, {7, {-255, -3, 255}}, {8, {1, 255, 700, 1555}}};
    for (const auto& c : kSliderCases)
        for (int value : c.values) {
            SCOPED_TRACE("variant " + std::to_string(c.variant) + " value " + std::to_string(value));
            // The value list for each variant covers its slider ends and values between, including
            // values outside 0 to 255 for variants 7 and 8.
            ExpectSameOnAnyThreads([&c, value](Bitmap24& p) {
                std::mt19937 random(11);
                ArtPic(p, c.variant, value, random);
            });
        }
}

// Number 1 supplies the PresetPic and Texture templates and the Edge mask. Number 12 supplies the
// Frame frame under "" and its mask under "m". Each has its own size per variant, so every overlay
// stretches.
TEST(ParallelEffects, OverlaysGiveTheSameBytesOnAnyNumberOfThreads) {
    test::FakeTemplates templates;
    for (int variant = 0; variant < 3; ++variant) {
        // Templates smaller, larger and of another shape than the pictures.
        templates.Put(1, variant, "", MakeNoise(3 + 17 * variant, 5 + 11 * variant, 20 + variant));
        templates.Put(12, variant, "", MakeNoise(11 + variant, 7, 30 + variant));
        templates.Put(12, variant, "m", MakeNoise(6, 9 + 40 * variant, 40 + variant));
    }
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        ExpectSameOnAnyThreads([&](Bitmap24& p) { PresetPic(p, 1, 0.5, variant, templates); });
        ExpectSameOnAnyThreads([&](Bitmap24& p) { Texture(p, 1, variant, templates); });
        ExpectSameOnAnyThreads([&](Bitmap24& p) { Edge(p, 1, variant, 0x3080C0, templates); });
        ExpectSameOnAnyThreads([&](Bitmap24& p) { Frame(p, 12, variant, templates); });
    }
}

// With four threads, the 267 by 400 preview stays in one part and 4000 by 6000 takes all four. A
// first argument of 3 caps the parts at 3, and 0 still gives one part. An inner scope of one
// thread collapses the large picture to a single part.
TEST(EffectThreads, APictureIsSplitOnlyIntoPartsWorthAThread) {
    const EffectThreadsScope four(4);
    EXPECT_EQ(EffectThreads(), 4);
    EXPECT_EQ(PartCount(267, 400), 1) << "the preview runs on the calling thread";
    EXPECT_EQ(PartCount(4000, 6000), 4);
    EXPECT_EQ(PartCount(3, 1'000'000), 3) << "never more parts than rows";
    EXPECT_EQ(PartCount(0, 6000), 1);
    {
        const EffectThreadsScope one(1);
        EXPECT_EQ(PartCount(4000, 6000), 1);
    }
    EXPECT_EQ(EffectThreads(), 4) << "the inner setting ends with its scope";
}

// SetEffectThreads sets a value for the whole program, seen even from a new thread, and a scope
// overrides it only while it lives. Setting 0 still yields at least one thread, and it also leaves
// the setting at 0 for the tests that follow.
TEST(EffectThreads, TheProgramSettingAppliesWhereNoScopeSetsOne) {
    SetEffectThreads(3);
    EXPECT_EQ(EffectThreads(), 3);
    int seen = 0;
    std::thread([&] { seen = EffectThreads(); }).join();
    EXPECT_EQ(seen, 3) << "every thread of the program";
    {
        const EffectThreadsScope two(2);
        EXPECT_EQ(EffectThreads(), 2);
    }
    SetEffectThreads(0);
    EXPECT_GE(EffectThreads(), 1);
}

// Only plain decimal digits are accepted; signs, spaces, hex, exponents and words give 0. Counts
// above 256 are cut to 256, but a ten-digit string, beyond the int range, gives 0 instead.
TEST(EffectThreads, TheEnvironmentsCountIsDigitsOnly) {
    const struct {
        const char* text;
        int want;
    } kCases[] = {{"1", 1},  {"2", 2},    {"16", 16}, {"256", 256}, {"257", 256},     {"999999999", 256},
                  {"0", 0},  {"", 0},     {"-2", 0},  {"+2", 0},    {" 2", 0},        {"2 ", 0},
                  {"2x", 0}, {"0x10", 0}, {"1e3", 0}, {"two", 0},   {"9999999999", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ParseThreadCount(c.text), c.want);
    }
}

// Four distinct thread ids with only three extra threads during the call mean the calling thread
// runs one part itself. The count is back to its starting value once the call returns.
TEST(RunParts, EveryPartRunsOnItsOwnThreadAndNoneOutlivesTheCall) {
    const std::size_t before = ThreadsOfThisProcess();
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::size_t during = 0;
    std::atomic<int> arrived{0};
    // The callback receives the part index and the part count.
    RunConcurrentParts(4, [&](int, int parts) {
        EXPECT_EQ(parts, 4);
        // All parts are under way at once: each waits for the others.
        ++arrived;
        while (arrived.load() < parts) std::this_thread::yield();
        const std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
        // The maximum is taken under the mutex, since all four parts write it.
        during = std::max(during, ThreadsOfThisProcess());
    });
    EXPECT_EQ(threads.size(), 4u);
    EXPECT_EQ(during, before + 3);
    EXPECT_EQ(ThreadsOfThisProcess(), before);
}

// Part 2 throws at once while the other four sleep first. Four completions show that a failure
// neither cancels the others nor returns early; the exception surfaces only after they end, and
// every thread is gone.
TEST(RunParts, AFailingPartIsRethrownAfterEveryPartHasEnded) {
    const std::size_t before = ThreadsOfThisProcess();
    std::atomic<int> ended{0};
    EXPECT_THROW(RunParts(5,
                          [&](int part) {
                              if (part == 2) throw std::runtime_error("part 2");
                              std::this_thread::sleep_for(std::chrono::milliseconds(20));
                              ++ended;
                          }),
                 std::runtime_error);
    EXPECT_EQ(ended.load(), 4);
    EXPECT_EQ(ThreadsOfThisProcess(), before);
}

// The counters are atomic because bands run at once. Row counts of 1 and 2 fall below the three
// threads, yet every row must still be visited exactly once.
TEST(RunParts, BandsCoverEveryRowOnce) {
    const EffectThreadsScope three(3, 1);
    for (int rows : {1, 2, 3, 4, 10, 101}) {
        SCOPED_TRACE(rows);
        std::vector<std::atomic<int>> visits(static_cast<std::size_t>(rows));
        ParallelBands(rows, 1, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) ++visits[std::size_t(y)];
        });
        for (const auto& v : visits) EXPECT_EQ(v.load(), 1);
    }
}

}  // namespace
}  // namespace pa

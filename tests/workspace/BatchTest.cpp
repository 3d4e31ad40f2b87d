// Many photos through the batch engine: names, worker counts, byte-identity with the Save path,
// failures, existing outputs and cancelling, on real files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>

#include "Fixtures.h"
#include "effects/Parallel.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "files/JpegCodec.h"
#include "workspace/Batch.h"
#include "workspace/Catalogue.h"
#include "workspace/Replay.h"

namespace pa {
namespace {

namespace fs = std::filesystem;
using test::MakeGradient;

// 1 << 20 is 1048576 bytes, and it still fits an int before widening.
constexpr std::uint64_t kMiB = 1 << 20;

using test::Slurp;

// Lists only the folder's direct entries. The tests compare these sets to prove that no extra or
// temporary file was left behind.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Templates made in code that several workers may read at once; `onLoad` runs on every load.
class SharedTemplates : public TemplateSource {
  public:
    // The hook runs before the picture is built, so a test can act in the middle of a template
    // step. The size follows kind and variant: kind 1 with variant 2 gives a 7 by 5 gradient.
    TemplatePicture Load(int kind, int variant, std::string_view) const override {
        if (onLoad) onLoad();
        return {MakeGradient(5 + variant, 4 + kind % 3), 0};
    }
    // Empty unless a test sets it. Batch workers may call it at once, so hooks that touch shared
    // state take a lock.
    std::function<void()> onLoad;
};

// Pixel steps and a template step, none of them random, so every run gives the same bytes.
const std::vector<AppliedStep> kSteps = {
    {kSketchKind, {.variant = 3, .value = std::nullopt, .edgeColor = kDefaultEdgeColor}},
    {kPresetKind, {.variant = 2, .value = std::nullopt, .edgeColor = kDefaultEdgeColor}},
    {kColorKind, {.variant = 5, .value = std::nullopt, .edgeColor = kDefaultEdgeColor}},
    {kArtKind, {.variant = 7, .value = 50, .edgeColor = kDefaultEdgeColor}}};

// `in_` holds the photos and `out_` the outputs, each a temporary folder of its own.
class BatchTest : public ::testing::Test {
  protected:
    // A path whose extension reads as BMP gets BMP bytes, and every other name gets JPEG bytes,
    // including upper-case JPEG extensions.
    fs::path Photo(const std::string& name, const Bitmap24& picture) {
        const fs::path path = in_.Path() / name;
        test::WriteBytes(path, PictureFormatByExtension(path) == PictureFormat::Bmp ? EncodeBmp24(picture)
                                                                                    : EncodeJpeg(picture));
        return path;
    }
    // What Save writes for this photo with these steps: the replay, then the writer.
    std::string Saved(const fs::path& photo, PictureFormat format) {
        // std::get throws unless the read returned a picture, so only call this for photos that
        // load. The counter keeps the temporary names apart, and the file is removed so it never
        // shows up among a folder's names.
        auto loaded = ReadPictureFile(photo);
        const fs::path path = out_.Path() / ("expected" + std::to_string(expected_++));
        WritePictureFile(ReplaySteps(std::get<Bitmap24>(loaded), kSteps, templates_), path, format);
        std::string bytes = Slurp(path);
        fs::remove(path);
        return bytes;
    }
    BatchSummary Run(const std::vector<BatchJob>& jobs, ExistingOutputs existing, int workers,
                     PictureFormat format = PictureFormat::Jpeg, BatchObserver observer = {}) {
        // Builds the run with the fixture's steps and templates, then blocks in Wait until the
        // summary is ready.
        BatchRun run(jobs, kSteps, templates_, format, existing, workers, std::move(observer));
        return run.Wait();
    }

    test::TempDir in_, out_;
    SharedTemplates templates_;
    int expected_ = 0;
};

TEST(BatchNames, OutputIsThePhotosNameWithASuffix) {
    const struct {
        const char* name;
        fs::path photo;
        PictureFormat format;
        const char* output;
    } kCases[] = {
        {"jpeg to jpeg", "/photos/beach.jpg", PictureFormat::Jpeg, "beach_edited.jpg"},
        {"upper-case extension, bmp out", "/photos/IMG_0001.JPEG", PictureFormat::Bmp, "IMG_0001_edited.bmp"},
        {"spaces and non-ASCII letters", "/x/Été à Åre.bmp", PictureFormat::Jpeg, "Été à Åre_edited.jpg"},
        {"dots inside the name", "rel/a.b.c.jpg", PictureFormat::Jpeg, "a.b.c_edited.jpg"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Only the photo's file name counts, the folder is dropped, and just the last extension is
        // replaced: "a.b.c.jpg" becomes "a.b.c_edited.jpg".
        EXPECT_EQ(BatchOutputName(c.photo, c.format), fs::path(c.output));
    }
}

TEST_F(BatchTest, PlanNeverWritesOverAnOriginalOrAnotherOutput) {
    const Bitmap24 picture = MakeGradient(4, 3);
    fs::create_directories(in_.Path() / "a");
    // All three photos want "x_edited.jpg": the first keeps it, and the others get "-2" and "-3".
    const fs::path x1 = Photo("a/x.jpg", picture), x2 = Photo("x.JPG", picture), x3 = Photo("x.bmp", picture);
    // Photos inside the output folder: one is named like another's output.
    const fs::path y = out_.Path() / "y.jpg", yEdited = out_.Path() / "y_edited.jpg";
    test::WriteBytes(y, EncodeJpeg(picture));
    test::WriteBytes(yEdited, EncodeJpeg(picture));
    // A file that is not a photo already holds z's output name. z keeps that name, and the job is
    // flagged as existing.
    test::WriteBytes(out_.Path() / "z_edited.jpg", {1, 2, 3});
    const fs::path z = Photo("z.bmp", picture);

    const std::vector<BatchJob> jobs =
        PlanBatch({x1, x2, x3, x1, y, yEdited, z}, out_.Path(), PictureFormat::Jpeg);
    std::vector<std::string> outputs;
    std::vector<bool> exists;
    for (const BatchJob& j : jobs) {
        EXPECT_EQ(j.output.parent_path(), out_.Path());
        outputs.push_back(j.output.filename().string());
        exists.push_back(j.outputExists);
    }
    EXPECT_EQ(outputs, (std::vector<std::string>{"x_edited.jpg", "x_edited-2.jpg", "x_edited-3.jpg",
                                                 "y_edited-2.jpg", "y_edited_edited.jpg", "z_edited.jpg"}));
    // Only z's output was on disk at planning time.
    EXPECT_EQ(exists, (std::vector<bool>{false, false, false, false, false, true}));
}

// Photos are told apart by their exact path; only the output names are chosen without case.
TEST_F(BatchTest, PhotosDifferingOnlyInCaseAreTwoPhotos) {
    // Different sizes make the two outputs differ, so a mix-up shows in the bytes.
    const fs::path upper = Photo("IMG.jpg", MakeGradient(12, 9)),
                   lower = Photo("img.jpg", MakeGradient(9, 12));
    const fs::path again = in_.Path() / "." / "sub" / ".." / "IMG.jpg";  // the same file, named otherwise
    // Made before planning, so the path through "sub/.." leads to an existing file that is
    // IMG.jpg. Planned as a duplicate, it adds no job.
    fs::create_directories(in_.Path() / "sub");
    const std::vector<BatchJob> jobs =
        PlanBatch({upper, lower, again, lower}, out_.Path(), PictureFormat::Jpeg);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].photo, upper);
    EXPECT_EQ(jobs[1].photo, lower);
    EXPECT_EQ(jobs[0].output.filename(), "IMG_edited.jpg");
    // Output names are compared without case, so "img_edited.jpg" would clash with
    // "IMG_edited.jpg" and takes the "-2" suffix.
    EXPECT_EQ(jobs[1].output.filename(), "img_edited-2.jpg");  // not the same name on a case-blind disk
    const BatchSummary summary = Run(jobs, ExistingOutputs::Skip, 2);
    EXPECT_EQ(summary.written, 2u);
    EXPECT_EQ(Slurp(out_.Path() / "IMG_edited.jpg"), Saved(upper, PictureFormat::Jpeg));
    EXPECT_EQ(Slurp(out_.Path() / "img_edited-2.jpg"), Saved(lower, PictureFormat::Jpeg));
}

TEST(BatchWorkers, AsManyAsCoresPhotosAndMemoryAllow) {
    // 72 MiB is a little more than the 72,000,000 bytes of such a picture.
    const std::uint64_t photo = 72 * kMiB;  // 6000 x 4000 at 24 bits
    const struct {
        const char* name;
        int requested;
        std::size_t photos;
        std::uint64_t memory;
        int expected;
    } kCases[] = {
        {"as asked", 2, 20, 4096 * kMiB, 2},
        {"no more than photos", 8, 3, 4096 * kMiB, 3},
        {"no more than fit three pictures each", 8, 20, 7 * 3 * photo + kMiB, 7},
        {"one even when none fits", 4, 20, photo, 1},
        {"memory unknown", 3, 20, 0, 3},
        {"one photo", 4, 1, 4096 * kMiB, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BatchWorkerCount(c.requested, c.photos, photo, c.memory), c.expected);
    }
    // Zero asks for the processor count, here with enough photos and no memory bound to cut it.
    EXPECT_EQ(BatchWorkerCount(0, 1000, photo, 0), ProcessorCount());
}

// An address-space cap (ulimit -v) is memory the workers cannot pass, however much the machine has
// free: what is left under it bounds the budget. Measured in a child, whose cap ends with it.
TEST(BatchWorkers, AnAddressSpaceCapBoundsTheMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
#else
    constexpr std::uint64_t kHeadroom = 300 * kMiB;
    // Only the child lowers its address-space limit, so the test process keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        // The first field of statm is the process's total size in pages, so the cap leaves about
        // 300 MiB on top of what is already mapped.
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t cap = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + kHeadroom;
        const rlimit capped{cap, RLIM_INFINITY};
        // `_exit` ends the child without running the copied test state's cleanup. Exit code 3
        // marks a cap that could not be set, and the parent reads it as a failure.
        if (::setrlimit(RLIMIT_AS, &capped) != 0) ::_exit(3);
        const std::uint64_t available = AvailableMemory();
        // Two workers for 100 MiB pictures would need 600 MiB; under this cap only one fits.
        const int workers = BatchWorkerCount(2, 10, 100 * kMiB, available);
        ::_exit(available > 0 && available <= kHeadroom && workers == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A crash or signal in the child fails here, not as a wrong exit code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

TEST_F(BatchTest, LargestPictureComesFromTheHeaders) {
    const std::vector<BatchJob> jobs =
        PlanBatch({Photo("small.jpg", MakeGradient(30, 20)), Photo("wide.bmp", MakeGradient(90, 10)),
                   in_.Path() / "gone.jpg"},
                  out_.Path(), PictureFormat::Jpeg);
    // The wide BMP gives 90 × 10 × 3 = 2700 bytes, more than the JPEG's 1800. The missing file is
    // planned but adds nothing.
    EXPECT_EQ(LargestPictureBytes(jobs), 90u * 10u * 3u);
}

TEST_F(BatchTest, OutputsAreByteIdenticalToSaveAndOriginalsStayUntouched) {
    const std::vector<fs::path> photos = {
        Photo("first.jpg", MakeGradient(64, 48)), Photo("with space é.bmp", MakeGradient(33, 71)),
        Photo("Größe 3.JPEG", MakeGradient(50, 50)), Photo("d.bmp", MakeGradient(9, 5))};
    std::vector<std::string> originals;
    for (const fs::path& p : photos) originals.push_back(Slurp(p));

    for (const PictureFormat format : {PictureFormat::Jpeg, PictureFormat::Bmp}) {
        SCOPED_TRACE(format == PictureFormat::Jpeg ? "jpeg" : "bmp");
        const fs::path folder = out_.Path() / (format == PictureFormat::Jpeg ? "jpg" : "bmp");
        MakeOutputFolder(folder);
        const std::vector<BatchJob> jobs = PlanBatch(photos, folder, format);
        const BatchSummary summary = Run(jobs, ExistingOutputs::Skip, 2, format);
        EXPECT_EQ(summary.written, photos.size());
        EXPECT_TRUE(summary.failures.empty());
        EXPECT_FALSE(summary.cancelled);
        for (const BatchJob& job : jobs) {
            SCOPED_TRACE(job.photo.filename().string());
            // Each output must match, byte for byte, what the Save path writes after replaying the
            // same steps.
            EXPECT_EQ(Slurp(job.output), Saved(job.photo, format));
        }
        // One file per photo means the batch left no temporary files in the folder.
        EXPECT_EQ(NamesIn(folder).size(), photos.size());  // no temporary files left
    }
    // The originals are read again at the end and must be unchanged.
    for (std::size_t i = 0; i < photos.size(); ++i) EXPECT_EQ(Slurp(photos[i]), originals[i]);
}

TEST_F(BatchTest, FailingPhotosAreReportedAndTheRestWritten) {
    const fs::path good1 = Photo("good1.jpg", MakeGradient(20, 10));
    const std::string jpeg = Slurp(Photo("cut.jpg", MakeGradient(20, 10)));
    // The photo is written whole, then replaced by its first 200 bytes, which cuts it inside the
    // headers.
    test::WriteBytes(in_.Path() / "cut.jpg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 200));
    fs::create_directory(in_.Path() / "folder.jpg");  // opens, but cannot be read
    const std::string whole = Slurp(Photo("half.jpg", MakeGradient(200, 200)));
    test::WriteBytes(
        in_.Path() / "half.jpg",
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 3 / 4)));
    const fs::path good2 = Photo("good2.bmp", MakeGradient(8, 8));
    test::WriteBytes(in_.Path() / "notes.txt", {'h', 'i'});
    const std::vector<fs::path> photos = {good1,
                                          in_.Path() / "cut.jpg",
                                          in_.Path() / "folder.jpg",
                                          in_.Path() / "missing.jpg",
                                          in_.Path() / "notes.txt",
                                          in_.Path() / "half.jpg",
                                          good2};

    std::vector<PhotoResult> heard;
    const std::vector<BatchJob> jobs = PlanBatch(photos, out_.Path(), PictureFormat::Jpeg);
    const BatchSummary summary = Run(jobs, ExistingOutputs::Skip, 2, PictureFormat::Jpeg,
                                     {[&](const PhotoResult& r) { heard.push_back(r); }, {}});
    EXPECT_EQ(summary.written, 2u);
    // Failed photos are heard too, one result per photo.
    EXPECT_EQ(heard.size(), photos.size());
    ASSERT_EQ(summary.failures.size(), 5u);
    const struct {
        std::size_t job;
        std::string message;
    } kFailures[] = {
        {1, "JPEG error #59: Invalid JPEG file structure: missing SOS marker"},  // the number and the words
        {2, "Cannot open file \"" + (in_.Path() / "folder.jpg").string() + "\". Is a directory"},
        {3, "Picture does not exists!\r" + (in_.Path() / "missing.jpg").string()},
        {4, "Picture format must be bmp, jpeg or jpg!"},
        {5, kBatchDamaged},  // cut short inside its pixels: the editor would open what it could read
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(kFailures[i].message);
        EXPECT_EQ(summary.failures[i].job, kFailures[i].job);
        // rfind at position 0 tests for a prefix, so system text appended after the message may
        // differ.
        EXPECT_EQ(summary.failures[i].message.rfind(kFailures[i].message, 0), 0u)
            << summary.failures[i].message;
    }
    // Failed photos leave no output and no partial file.
    EXPECT_EQ(NamesIn(out_.Path()), (std::set<std::string>{"good1_edited.jpg", "good2_edited.jpg"}));
}

TEST_F(BatchTest, ExistingOutputsAreSkippedOrReplacedAsAnswered) {
    const fs::path a = Photo("a.jpg", MakeGradient(12, 9)), b = Photo("b.jpg", MakeGradient(9, 12));
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    const struct {
        const char* name;
        ExistingOutputs existing;
        std::size_t written, skipped;
        bool replaced;
    } kCases[] = {{"skip existing", ExistingOutputs::Skip, 1, 1, false},
                  {"replace all", ExistingOutputs::Replace, 2, 0, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = out_.Path() / c.name;
        // The output name is taken before planning, so the plan flags it.
        test::WriteBytes(folder / "a_edited.jpg", old);
        const std::vector<BatchJob> jobs = PlanBatch({a, b}, folder, PictureFormat::Jpeg);
        ASSERT_TRUE(jobs[0].outputExists);
        const BatchSummary summary = Run(jobs, c.existing, 2);
        EXPECT_EQ(summary.written, c.written);
        EXPECT_EQ(summary.skipped, c.skipped);
        // Skip leaves "old" in place, and Replace writes exactly what Save would.
        EXPECT_EQ(Slurp(folder / "a_edited.jpg"), c.replaced ? Saved(a, PictureFormat::Jpeg) : "old");
        EXPECT_EQ(Slurp(folder / "b_edited.jpg"), Saved(b, PictureFormat::Jpeg));
    }
}

// Another program (a second batch into the same folder) writes an output's name after planning:
// kept when the answer was to skip, replaced when it was to replace.
TEST_F(BatchTest, AFileAppearingAfterPlanningIsSkippedOrReplacedAsAnswered) {
    const fs::path a = Photo("a.jpg", MakeGradient(12, 9));
    const struct {
        const char* name;
        ExistingOutputs existing;
        std::size_t written, skipped;
        bool replaced;
    } kCases[] = {{"skip", ExistingOutputs::Skip, 0, 1, false},
                  {"replace", ExistingOutputs::Replace, 1, 0, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = out_.Path() / c.name;
        const std::vector<BatchJob> jobs = PlanBatch({a}, folder, PictureFormat::Jpeg);
        ASSERT_FALSE(jobs[0].outputExists);
        // The file appears after the plan but before the run, so the run itself must notice it.
        test::WriteBytes(folder / "a_edited.jpg", {'n', 'e', 'w'});  // another program, meanwhile
        const BatchSummary summary = Run(jobs, c.existing, 1);
        EXPECT_EQ(Slurp(folder / "a_edited.jpg"), c.replaced ? Saved(a, PictureFormat::Jpeg) : "new");
        EXPECT_EQ(summary.written, c.written);
        EXPECT_EQ(summary.skipped, c.skipped);
        // The streamed message is read only when the expectation fails, which is when `failures`
        // is not empty.
        EXPECT_TRUE(summary.failures.empty()) << summary.failures[0].message;
        // Whether skipped or replaced, no temporary file remains beside the output.
        EXPECT_EQ(NamesIn(folder).size(), 1u);
    }
}

TEST_F(BatchTest, CancelAfterAPhotoLeavesOnlyWholeFiles) {
    std::vector<fs::path> photos;
    for (const char* name : {"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"})
        photos.push_back(Photo(name, MakeGradient(40, 30)));
    const std::vector<BatchJob> jobs = PlanBatch(photos, out_.Path(), PictureFormat::Jpeg);
    BatchRun* running = nullptr;
    std::mutex started;
    // Locked before the run exists, so a callback that arrives before `running` is assigned blocks
    // instead of reading null.
    started.lock();  // the observer waits until `running` is set
    bool finished = false;
    BatchRun run(jobs, kSteps, templates_, PictureFormat::Jpeg, ExistingOutputs::Skip, 1,
                 {[&](const PhotoResult&) {
                      const std::lock_guard wait(started);
                      // With one worker, the first photo's result triggers the cancel, so photos 1
                      // to 5 never start.
                      running->Cancel();
                  },
                  [&] { finished = true; }});
    // Assigned before the unlock, so the observer sees the run once it gets the lock.
    running = &run;
    started.unlock();
    const BatchSummary summary = run.Wait();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.written, 1u);
    EXPECT_EQ(summary.Unfinished(), photos.size() - 1);
    // Only the first photo's output exists, and the next check proves it is whole.
    EXPECT_EQ(NamesIn(out_.Path()), (std::set<std::string>{"p0_edited.jpg"}));
    EXPECT_EQ(Slurp(out_.Path() / "p0_edited.jpg"), Saved(photos[0], PictureFormat::Jpeg));
}

TEST_F(BatchTest, CancelInsideAPhotoStopsAtItsNextStep) {
    const fs::path photo = Photo("only.bmp", MakeGradient(40, 30));
    const std::vector<BatchJob> jobs = PlanBatch({photo}, out_.Path(), PictureFormat::Bmp);
    std::atomic<BatchRun*> running{nullptr};
    std::vector<PhotoResult> heard;
    {
        std::mutex started;
        started.lock();
        // The hook fires while the Preset step loads its template. Cancelling there must stop the
        // photo before its remaining steps and before any output is written.
        templates_.onLoad = [&] {  // the Preset step, second of four, is under way
            const std::lock_guard wait(started);
            running.load()->Cancel();
        };
        BatchRun run(jobs, kSteps, templates_, PictureFormat::Bmp, ExistingOutputs::Skip, 1,
                     {[&](const PhotoResult& r) { heard.push_back(r); }, {}});
        running = &run;
        started.unlock();
        // The closing brace destroys the run before `heard` and the folder are checked.
        const BatchSummary summary = run.Wait();
        EXPECT_EQ(summary.written, 0u);
        EXPECT_EQ(summary.Unfinished(), 1u);
    }
    ASSERT_EQ(heard.size(), 1u);
    // A photo stopped mid-steps reports Cancelled, not a failure.
    EXPECT_EQ(heard[0].status, PhotoResult::Status::Cancelled);
    EXPECT_TRUE(NamesIn(out_.Path()).empty());
}

// On Linux, /proc/self/task has one entry per thread of the process.
std::size_t ThreadsOfThisProcess() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// Sets the program's effect threads for one test.
struct ProgramThreads {
    // Sets the effect thread count on construction and sets it to 0 on destruction, even when the
    // test fails.
    explicit ProgramThreads(int n) { SetEffectThreads(n); }
    ~ProgramThreads() { SetEffectThreads(0); }
};

TEST_F(BatchTest, SeveralPhotosRunOneThreadEachAndALonePhotoUsesEvery) {
    const ProgramThreads three(3);
    std::vector<fs::path> photos;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) photos.push_back(Photo(name, MakeGradient(9, 7)));
    std::mutex mutex;
    std::set<int> threads;  // what the steps were given, seen from inside the Preset step
    // Workers call this at once, so the set is locked. It records the thread count each step was
    // given.
    templates_.onLoad = [&] {
        const std::lock_guard lock(mutex);
        threads.insert(EffectThreads());
    };
    const fs::path two = out_.Path() / "two", one = out_.Path() / "one";
    MakeOutputFolder(two);
    MakeOutputFolder(one);
    ASSERT_EQ(
        Run(PlanBatch(photos, two, PictureFormat::Bmp), ExistingOutputs::Skip, 2, PictureFormat::Bmp).written,
        3u);
    // With two photos under way, each step gets one thread, though three were set.
    EXPECT_EQ(threads, std::set<int>{1}) << "two photos under way take the two cores already";
    threads.clear();
    ASSERT_EQ(
        Run(PlanBatch(photos, one, PictureFormat::Bmp), ExistingOutputs::Skip, 1, PictureFormat::Bmp).written,
        3u);
    // A photo processed alone gets all three threads.
    EXPECT_EQ(threads, std::set<int>{3}) << "one photo at a time has every core";
    // Outputs match across the two runs, so the thread count does not change the bytes.
    for (const fs::path& photo : photos)
        EXPECT_EQ(Slurp(two / BatchOutputName(photo, PictureFormat::Bmp)),
                  Slurp(one / BatchOutputName(photo, PictureFormat::Bmp)));
}

TEST_F(BatchTest, ACancelledPhotoStopsEveryThreadItStarted) {
    const ProgramThreads four(4);
    // Large enough for the steps to split it over the threads.
    const fs::path photo = Photo("big.bmp", MakeGradient(1200, 330));
    const std::vector<BatchJob> jobs = PlanBatch({photo}, out_.Path(), PictureFormat::Bmp);
    // Counted before the run exists and again after it is destroyed, so any thread the cancelled
    // photo left running would show.
    const std::size_t before = ThreadsOfThisProcess();
    {
        std::atomic<BatchRun*> running{nullptr};
        std::mutex started;
        started.lock();
        // The second step's template, read while the photo is under way on several threads.
        templates_.onLoad = [&] {
            const std::lock_guard wait(started);
            running.load()->Cancel();
        };
        BatchRun run(jobs, kSteps, templates_, PictureFormat::Bmp, ExistingOutputs::Skip, 1);
        running = &run;
        started.unlock();
        const BatchSummary summary = run.Wait();
        EXPECT_TRUE(summary.cancelled);
        EXPECT_EQ(summary.written, 0u);
    }
    // Destroying the run must leave no thread behind.
    EXPECT_EQ(ThreadsOfThisProcess(), before);
    EXPECT_TRUE(NamesIn(out_.Path()).empty());
}

TEST_F(BatchTest, PhotosInAFolderAreItsPicturesByName) {
    Photo("b.JPG", MakeGradient(2, 2));
    Photo("a.bmp", MakeGradient(2, 2));
    Photo("c.jpeg", MakeGradient(2, 2));
    test::WriteBytes(in_.Path() / "d.png", {1});
    // A folder named like a picture is no photo, and the file inside it is not listed either.
    fs::create_directory(in_.Path() / "sub.jpg");
    Photo("sub.jpg/e.jpg", MakeGradient(2, 2));
    std::vector<std::string> names;
    for (const fs::path& p : PhotosInFolder(in_.Path())) names.push_back(p.filename().string());
    // Only BMP and JPEG names, of any case, sorted by name; other files and subfolders are
    // dropped.
    EXPECT_EQ(names, (std::vector<std::string>{"a.bmp", "b.JPG", "c.jpeg"}));
}

TEST(BatchCommand, ShellQuoteGivesOneWordBackAsItWas) {
    const struct {
        const char* name;
        std::string word, quoted;
    } kCases[] = {
        {"safe as it is", "/home/a/photo-1_2.jpg", "/home/a/photo-1_2.jpg"},
        {"empty", "", "''"},
        {"blanks", "my photo.jpg", "'my photo.jpg'"},
        {"a quote", "it's", "'it'\\''s'"},
        {"shell signs", "$HOME `x` \"y\" *", "'$HOME `x` \"y\" *'"},
        {"UTF-8 stays", "caf\xc3\xa9", "'caf\xc3\xa9'"},
        {"a byte that is not UTF-8", "a\xff", "'a'\"$(printf '\\377')\"''"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShellQuote(c.word), c.quoted);
        // And a shell reads it back as the same bytes.
        const test::TempDir dir;
        const fs::path out = dir.Path() / "word";
        const std::string command = "printf '%s' " + ShellQuote(c.word) + " > " + ShellQuote(out.string());
        // The whole command is quoted again for `sh -c`, so quoting is tested nested as well as
        // alone.
        ASSERT_EQ(std::system(("sh -c " + ShellQuote(command)).c_str()), 0);
        std::ifstream in(out, std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        // The bytes the shell wrote must equal the word exactly.
        EXPECT_EQ(read.str(), c.word);
    }
}

TEST(BatchCommand, TheToolByItsNameOnlyWhenPathFindsIt) {
    const test::TempDir ours, other, empty;
    const fs::path tool = ours.Path() / "pellucidart-cli";
    test::WriteBytes(tool, {'#', '!'});
    // owner_all makes both files executable, so a PATH search can find them.
    fs::permissions(tool, fs::perms::owner_all);
    test::WriteBytes(other.Path() / "pellucidart-cli", {'#', '!'});
    fs::permissions(other.Path() / "pellucidart-cli", fs::perms::owner_all);
    const std::string mine = ours.Path().string(), theirs = other.Path().string(),
                      none = empty.Path().string();
    // The empty folder has no tool, so the search goes on to ours and finds this very file: the
    // bare name is enough.
    EXPECT_EQ(CommandName(tool, (none + ":" + mine).c_str()), "pellucidart-cli");
    EXPECT_EQ(CommandName(tool, none.c_str()), ShellQuote(tool.string()));
    // With no PATH at all, the full path is quoted.
    EXPECT_EQ(CommandName(tool, nullptr), ShellQuote(tool.string()));
    // Another program of the name comes first: the shell would run that one.
    EXPECT_EQ(CommandName(tool, (theirs + ":" + mine).c_str()), ShellQuote(tool.string()));
    // A step is written as kind, variant, stored value (with -1 for none) and edge colour. The app
    // folder and the photo contain blanks and are quoted, while the bare tool name is not.
    EXPECT_EQ(BatchCommandLine(
                  {{kSketchKind, {.variant = 4, .value = std::nullopt, .edgeColor = kDefaultEdgeColor}}},
                  {"pellucidart-cli", fs::path("/lib/x y"), fs::path("/p/a b.jpg")}),
              "pellucidart-cli batch --out edited --app-dir '/lib/x y' --step 3,4,-1,32768 '/p/a b.jpg'");
}

}  // namespace
}  // namespace pa

#pragma once
// Gives the steps of one edit to many photos. Each photo is loaded at full size, the steps are
// replayed on it by the loop Save uses, and the result is written into one output folder, all or
// nothing. Photos run in parallel, one per worker thread; nothing here knows of a window.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "History.h"
#include "effects/TemplateSource.h"
#include "files/PictureFile.h"

namespace pa {

// An output's name is the photo's name with this before the extension of the chosen type.
inline constexpr std::string_view kBatchSuffix = "_edited";

// A photo cut short or damaged is not given the steps: its failure says so.
inline constexpr const char* kBatchDamaged =
    "The picture file is incomplete or damaged; no output was made from it.";

struct BatchJob {
    std::filesystem::path photo;
    std::filesystem::path output;
    bool outputExists = false;  // a file was at `output` when the batch was planned
};

// The output file name of a photo: "<name>_edited.jpg" or ".bmp"; never a path.
std::filesystem::path BatchOutputName(const std::filesystem::path& photo, PictureFormat format);

// One job per distinct photo (the same file named twice counts once; names that differ only in
// letter case are two photos), in the order given, each writing into outDir. A name already given
// to an earlier photo of the batch, or naming one of the photos themselves, gets "-2", "-3"...
// so no output ever lands on an original or on another output, even on a case-blind disk.
std::vector<BatchJob> PlanBatch(const std::vector<std::filesystem::path>& photos,
                                const std::filesystem::path& outDir, PictureFormat format);

// The pictures directly inside a folder that the loader takes (.jpg, .jpeg, .bmp in any case),
// sorted by name; sub-folders are not entered. Nothing when the folder cannot be read.
std::vector<std::filesystem::path> PhotosInFolder(const std::filesystem::path& folder);

// The command that does the same from a script, with the steps as --step options; the photos go
// after it: "pellucidart-cli batch --out edited --step 3,3,-1,32768 ...".
std::string BatchCommandLine(const std::vector<AppliedStep>& steps);

// The same as a shell runs it when pasted anywhere: the program as given, `--app-dir` when the
// template library is elsewhere, and the photo at the end; each path quoted for a POSIX shell.
struct BatchCommandPlaces {
    std::string program;                          // a name found on PATH, or a full path
    std::optional<std::filesystem::path> appDir;  // the library the edit used, when not the program's
    std::optional<std::filesystem::path> photo;
};
std::string BatchCommandLine(const std::vector<AppliedStep>& steps, const BatchCommandPlaces& places);

// One word for a POSIX shell: left bare when it is safe so, else in single quotes; bytes that are
// not UTF-8 (which a clipboard cannot carry) are written as printf octal escapes.
std::string ShellQuote(const std::string& word);

// How to name `program` (the command-line tool's file) in a command: its bare file name when PATH
// leads to this very file, otherwise its full path.
std::string CommandName(const std::filesystem::path& program, const char* pathVariable);

// Makes the output folder (and its parents) when it is missing; throws PictureError when it cannot.
void MakeOutputFolder(const std::filesystem::path& outDir);

// What happens to an output whose file exists already: the user's one answer for the whole batch.
enum class ExistingOutputs { Replace, Skip };

// What a JPEG output keeps of its photo's metadata: everything (EXIF, XMP, IPTC and the colour
// profile), or the colour profile alone. A BMP output holds pixels only.
enum class OutputMetadata { Keep, ColourProfileOnly };

struct PhotoResult {
    enum class Status { Written, Skipped, Failed, Cancelled };
    std::size_t job = 0;  // index into the batch's jobs
    Status status = Status::Written;
    std::string message;  // why it failed, in the program's words
};

struct BatchSummary {
    std::size_t jobs = 0, written = 0, skipped = 0;
    std::vector<PhotoResult> failures;  // in job order
    bool cancelled = false;
    // Photos neither written, skipped nor failed: stopped by Cancel.
    std::size_t Unfinished() const { return jobs - written - skipped - failures.size(); }
};

// Processors this program may run on.
int ProcessorCount();
// Memory the system can give without swapping, within a container's limit and this process's
// address-space cap (ulimit -v), or 0 when unknown.
std::uint64_t AvailableMemory();
// The 24-bit size of the largest photo, by the sizes their headers declare (unreadable ones count 0).
std::uint64_t LargestPictureBytes(const std::vector<BatchJob>& jobs);

// How many workers to start: `requested` (every processor when 0 or less), no more than there are
// photos, and no more than fit in memory at about three times the largest photo's size each
// (memory 0: unknown, no limit). Always at least one.
int BatchWorkerCount(int requested, std::size_t photos, std::uint64_t largestPictureBytes,
                     std::uint64_t availableMemory);

// Told of every photo that was started, from the worker thread that did it, one call at a time.
// `finished` is told once, from the last worker, when no worker has work left.
struct BatchObserver {
    std::function<void(const PhotoResult&)> photo;
    std::function<void()> finished;
};

// One photo: load, replay, write. Throws the program's message for a failure, FileExistsError when
// the output must be kept and exists, and BatchCancelled when `stop` was raised meanwhile (checked
// between steps, so a photo stops within one step). Nothing is left at the output unless it is whole.
struct BatchCancelled {};
void RenderBatchPhoto(const BatchJob& job, std::span<const AppliedStep> steps,
                      const TemplateSource& templates, PictureFormat format, bool replace,
                      const std::atomic<bool>& stop, OutputMetadata metadata = OutputMetadata::Keep);

class BatchRun {
  public:
    // Starts `workers` threads at once. The templates must outlive the run.
    BatchRun(std::vector<BatchJob> jobs, std::vector<AppliedStep> steps, const TemplateSource& templates,
             PictureFormat format, ExistingOutputs existing, int workers, BatchObserver observer = {},
             OutputMetadata metadata = OutputMetadata::Keep);
    // Cancels what is left and waits for the workers.
    ~BatchRun();
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    // No new photo starts; photos under way stop at their next step and write nothing.
    void Cancel();
    // Waits for every worker, then sums up.
    BatchSummary Wait();
    int Workers() const { return int(threads_.size()); }
    const std::vector<BatchJob>& Jobs() const { return jobs_; }

  private:
    void Work(int workers);
    void Report(PhotoResult result);

    const std::vector<BatchJob> jobs_;
    const std::vector<AppliedStep> steps_;
    const TemplateSource& templates_;
    const PictureFormat format_;
    const ExistingOutputs existing_;
    const BatchObserver observer_;
    const OutputMetadata metadata_;

    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> next_{0};
    std::atomic<int> running_{0};
    std::mutex reportMutex_;
    std::vector<PhotoResult> results_;
    std::vector<std::thread> threads_;
};

}  // namespace pa

// batch: the same steps on many photos, one output each in one folder, as the editor's "Apply to
// Many Photos..." does. Progress goes to standard error: a bar on a terminal, one line per photo
// otherwise (a log). Ctrl+C stops the photos under way without leaving partial files.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>

#include "Command.h"
#include "Interrupts.h"
#include "files/TemplateFile.h"
#include "workspace/Batch.h"

namespace pa::cli {

namespace {

// A message on one line: the program's line breaks are single carriage returns.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// Counts the finished photos. On a terminal it redraws one bar in place; otherwise it writes one
// line per photo. It keeps a reference to the job list, so that list must outlive it; in Batch,
// `plan` is declared before `report`.
class ProgressReport {
  public:
    ProgressReport(const std::vector<BatchJob>& jobs, bool terminal) : jobs_(jobs), terminal_(terminal) {}

    void Photo(const PhotoResult& r) {
        // Cancelled photos are left uncounted, so done_ counts written, skipped and failed photos
        // only; the summary reports cancelled ones as not done.
        if (r.status == PhotoResult::Status::Cancelled) return;
        ++done_;
        if (terminal_) {
            Bar();
            return;
        }
        // r.job is used as an index into the job list given to the constructor.
        const BatchJob& job = jobs_[r.job];
        std::cerr << "[" << done_ << "/" << jobs_.size() << "] ";
        switch (r.status) {
            case PhotoResult::Status::Written:
                std::cerr << "written " << job.output.string();
                break;
            case PhotoResult::Status::Skipped:
                std::cerr << "skipped " << job.photo.string() << " (" << job.output.string() << " exists)";
                break;
            // Any status other than Written or Skipped lands here and is printed as a failure.
            default:
                std::cerr << "failed " << job.photo.string() << ": " << OneLine(r.message);
                break;
        }
        std::cerr << std::endl;
    }
    void Start() {
        if (terminal_) Bar();
    }
    void End() {
        // The bar is redrawn with '\r' and never ends its line, so End supplies the newline before
        // the summary is printed.
        if (terminal_) std::cerr << "\n";
    }

  private:
    void Bar() {
        constexpr std::size_t kWidth = 30;
        // The total is at least 1, so an empty plan never divides by zero. Example: 7 of 20 photos
        // gives 30*7/20 = 10 '#' and 20 '-'.
        const std::size_t total = std::max<std::size_t>(jobs_.size(), 1);
        const std::size_t filled = kWidth * done_ / total;
        // The leading '\r' returns to the start of the line, so each bar overwrites the last one;
        // the explicit flush is needed because no newline is written.
        std::cerr << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '-') << "] " << done_
                  << "/" << jobs_.size() << " photos" << std::flush;
    }

    const std::vector<BatchJob>& jobs_;
    const bool terminal_;
    std::size_t done_ = 0;
};

PictureFormat OutputType(const Arguments& a) {
    const std::string type = a.Option("--type").value_or("jpg");
    if (type == "jpg" || type == "jpeg") return PictureFormat::Jpeg;
    if (type == "bmp") return PictureFormat::Bmp;
    throw UsageError("--type must be jpg or bmp: " + type);
}

std::optional<ExistingOutputs> Existing(const Arguments& a) {
    const auto existing = a.Option("--existing");
    // No --existing gives nullopt rather than Skip, and Batch refuses to run if any output already
    // exists.
    if (!existing) return std::nullopt;
    if (*existing == "skip") return ExistingOutputs::Skip;
    if (*existing == "replace") return ExistingOutputs::Replace;
    throw UsageError("--existing must be skip or replace: " + *existing);
}

// IN may name a folder: its pictures, by name.
std::vector<std::filesystem::path> Photos(const Arguments& a) {
    std::vector<std::filesystem::path> photos;
    for (const std::string& in : a.Positionals()) {
        std::error_code error;
        // With an error_code, is_directory returns false instead of throwing, so an unreadable
        // path is passed on as a photo path.
        if (std::filesystem::is_directory(in, error)) {
            const auto inside = PhotosInFolder(in);
            // A folder with no pictures gets only a warning; the batch goes on with the other
            // inputs.
            if (inside.empty()) std::cerr << "no .jpg, .jpeg or .bmp pictures in " << in << "\n";
            photos.insert(photos.end(), inside.begin(), inside.end());
        } else {
            photos.emplace_back(in);
        }
    }
    return photos;
}

int Batch(const std::vector<std::string>& args) {
    const Arguments a(args, {"--out", "--type", "--jobs", "--step", "--existing", "--app-dir"},
                      Arguments::kOneOrMore, {"--strip-metadata"});
    const auto out = a.Option("--out");
    if (!out) throw UsageError("--out is required");
    const PictureFormat format = OutputType(a);
    const std::optional<ExistingOutputs> existing = Existing(a);
    // 0 means no --jobs was given, and it is passed as such to BatchWorkerCount.
    int jobs = 0;
    if (const auto text = a.Option("--jobs")) {
        jobs = ParseInt(*text, "--jobs");
        if (jobs < 1) throw UsageError("--jobs must be at least 1");
    }
    const std::vector<AppliedStep> steps = ParseSteps(a);

    MakeOutputFolder(*out);
    std::vector<BatchJob> plan = PlanBatch(Photos(a), *out, format);
    const auto present =
        std::count_if(plan.begin(), plan.end(), [](const BatchJob& j) { return j.outputExists; });
    // Without --existing, any existing output stops the batch before anything is written. Example:
    // with 3 present, the message reads "3 of the output files exist already (" followed by the
    // first such path.
    if (present > 0 && !existing) {
        const auto first =
            std::find_if(plan.begin(), plan.end(), [](const BatchJob& j) { return j.outputExists; });
        std::cerr << present << " of the output files " << (present == 1 ? "exists" : "exist") << " already ("
                  << first->output.string()
                  << "); nothing was written. Add --existing skip or --existing replace.\n";
        return 1;
    }
    // The worker count is derived from the requested jobs, the number of photos, the largest
    // picture and the available memory.
    const int workers = BatchWorkerCount(jobs, plan.size(), LargestPictureBytes(plan), AvailableMemory());

    const TemplateLibrary templates(AppDir(a));
    ProgressReport report(plan, ::isatty(STDERR_FILENO) == 1);
    // Set by BatchRun's second callback and polled by the loop below; it is atomic so it can be
    // set on another thread while the loop reads it.
    std::atomic<bool> finished{false};
    // Interrupts cancel the batch for as long as it runs.
    const InterruptScope interrupts;
    report.Start();
    // value_or(Skip) is reached only when no output existed at planning time.
    BatchRun run(plan, steps, templates, format, existing.value_or(ExistingOutputs::Skip), workers,
                 {[&report](const PhotoResult& r) { report.Photo(r); }, [&finished] { finished = true; }},
                 a.Flag("--strip-metadata") ? OutputMetadata::ColourProfileOnly : OutputMetadata::Keep);
    // The signal handler only notes the signal, so cancellation is issued from this loop, which
    // checks every 50 ms. The noted signal stays set, so Cancel may be called again on later
    // checks.
    while (!finished) {
        if (InterruptSignal() != 0) run.Cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const BatchSummary summary = run.Wait();
    report.End();

    std::cerr << summary.written << " written";
    if (summary.skipped) std::cerr << ", " << summary.skipped << " skipped (output exists)";
    if (!summary.failures.empty()) std::cerr << ", " << summary.failures.size() << " failed";
    // Unfinished counts the photos that were not done because the run was cancelled.
    if (summary.Unfinished()) std::cerr << ", " << summary.Unfinished() << " not done (cancelled)";
    std::cerr << "\n";
    if (!summary.failures.empty()) {
        std::cerr << "Failures:\n";
        for (const PhotoResult& f : summary.failures)
            std::cerr << "  " << run.Jobs()[f.job].photo.string() << ": " << OneLine(f.message) << "\n";
    }
    // Skipped photos still give exit status 0; any failure or unfinished photo gives 1.
    return summary.failures.empty() && summary.Unfinished() == 0 ? 0 : 1;
}

}  // namespace

extern const Command kBatchCommand{
    "batch",
    "--out DIR [--type jpg|bmp] [--jobs N] [--step KIND,VARIANT,VALUE,COLOR ...] "
    "[--existing skip|replace] [--strip-metadata] [--app-dir DIR] IN...",
    Batch};

}  // namespace pa::cli

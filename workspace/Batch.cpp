#include "Batch.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <new>
#include <set>
#include <system_error>

#include "Replay.h"
#include "effects/Parallel.h"
#include "files/PictureError.h"
#include "files/PictureSize.h"

namespace pa {

namespace {

constexpr std::uint64_t kMemoryPerPicture = 3;  // the photo, its scratch copies and the encoder's share

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Names compared as a case-blind file system would, so two outputs never share a name on any disk.
std::string NameKey(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path full =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    return Lowered((error ? path : full).string());
}

std::filesystem::path Numbered(const std::filesystem::path& name, int number) {
    if (number < 2) return name;
    return name.stem().string() + "-" + std::to_string(number) + name.extension().string();
}

std::string_view Extension(PictureFormat format) {
    return format == PictureFormat::Jpeg ? ".jpg" : ".bmp";
}

// A number from a text file such as /proc/meminfo or a cgroup file, after `key` when one is given.
std::optional<std::uint64_t> ReadNumber(const char* file, const std::string& key) {
    std::ifstream in(file);
    std::string word;
    while (in >> word) {
        if (!key.empty() && word != key) continue;
        std::string number = key.empty() ? word : std::string();
        if (!key.empty() && !(in >> number)) return std::nullopt;
        try {
            std::size_t used = 0;
            const std::uint64_t value = std::stoull(number, &used);
            if (used == number.size()) return value;
        } catch (const std::exception&) {
        }
        return std::nullopt;  // "max": no limit
    }
    return std::nullopt;
}

std::string FailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "Not enough memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unexpected error";
    }
}

}  // namespace

std::filesystem::path BatchOutputName(const std::filesystem::path& photo, PictureFormat format) {
    return photo.stem().string() + std::string(kBatchSuffix) + std::string(Extension(format));
}

std::vector<BatchJob> PlanBatch(const std::vector<std::filesystem::path>& photos,
                                const std::filesystem::path& outDir, PictureFormat format) {
    std::set<std::string> taken;  // the photos themselves, then every output given out
    for (const auto& photo : photos) taken.insert(NameKey(photo));
    std::set<std::string> planned;
    std::vector<BatchJob> jobs;
    for (const auto& photo : photos) {
        if (!planned.insert(NameKey(photo)).second) continue;  // the same photo twice
        const std::filesystem::path name = BatchOutputName(photo, format);
        std::filesystem::path output;
        for (int number = 1;; ++number) {
            output = outDir / Numbered(name, number);
            if (taken.insert(NameKey(output)).second) break;
        }
        std::error_code error;
        const bool exists = std::filesystem::exists(std::filesystem::symlink_status(output, error));
        jobs.push_back({photo, output, exists});
    }
    return jobs;
}

std::vector<std::filesystem::path> PhotosInFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> photos;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (PictureFormatByExtension(it->path()) && it->is_regular_file(error)) photos.push_back(it->path());
    std::sort(photos.begin(), photos.end());
    return photos;
}

std::string BatchCommandLine(const std::vector<AppliedStep>& steps) {
    std::string line = "pellucidart-cli batch --out edited";
    for (const AppliedStep& s : steps) line += " --step " + StepText(s);
    return line;
}

void MakeOutputFolder(const std::filesystem::path& outDir) {
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error || !std::filesystem::is_directory(outDir))
        throw PictureError("Cannot create folder \"" + outDir.string() + "\". " +
                           (error ? error.message() : std::string("Not a folder")));
}

int ProcessorCount() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

std::uint64_t AvailableMemory() {
    std::uint64_t available = ReadNumber("/proc/meminfo", "MemAvailable:").value_or(0) * 1024;
    // A container's own limit counts too.
    const auto limit = ReadNumber("/sys/fs/cgroup/memory.max", "");
    const auto used = ReadNumber("/sys/fs/cgroup/memory.current", "");
    if (limit && used) {
        const std::uint64_t left = *limit > *used ? *limit - *used : 0;
        available = available ? std::min(available, left) : left;
    }
    return available;
}

std::uint64_t LargestPictureBytes(const std::vector<BatchJob>& jobs) {
    std::uint64_t largest = 0;
    for (const BatchJob& job : jobs)
        if (const auto size = PeekPictureSize(job.photo))
            largest = std::max(largest, std::uint64_t(size->width) * std::uint64_t(size->height) * 3);
    return largest;
}

int BatchWorkerCount(int requested, std::size_t photos, std::uint64_t largestPictureBytes,
                     std::uint64_t availableMemory) {
    std::uint64_t workers = requested > 0 ? std::uint64_t(requested) : std::uint64_t(ProcessorCount());
    workers = std::min<std::uint64_t>(workers, photos);
    if (largestPictureBytes > 0 && availableMemory > 0)
        workers = std::min(workers, availableMemory / (kMemoryPerPicture * largestPictureBytes));
    return int(std::max<std::uint64_t>(workers, 1));
}

void RenderBatchPhoto(const BatchJob& job, std::span<const AppliedStep> steps,
                      const TemplateSource& templates, PictureFormat format, bool replace,
                      const std::atomic<bool>& stop) {
    const auto checkStop = [&stop](int, int) {
        if (stop.load(std::memory_order_relaxed)) throw BatchCancelled{};
    };
    std::string damaged;
    auto loaded = ReadPictureFile(job.photo, &damaged);
    if (const auto* refusal = std::get_if<LoadRefusal>(&loaded)) throw PictureError(refusal->message);
    // The editor shows what it could read of a damaged file; a batch writes no half-grey output.
    if (!damaged.empty()) throw PictureError(kBatchDamaged);
    checkStop(0, 0);
    // The same loop Save runs, so the output matches a Save of this photo with these steps.
    Bitmap24& result = std::get<Bitmap24>(loaded);
    ApplySteps(result, steps, templates, checkStop);
    checkStop(0, 0);
    if (replace)
        WritePictureFile(result, job.output, format);
    else
        WriteNewPictureFile(result, job.output, format);
}

BatchRun::BatchRun(std::vector<BatchJob> jobs, std::vector<AppliedStep> steps,
                   const TemplateSource& templates, PictureFormat format, ExistingOutputs existing,
                   int workers, BatchObserver observer)
    : jobs_(std::move(jobs)),
      steps_(std::move(steps)),
      templates_(templates),
      format_(format),
      existing_(existing),
      observer_(std::move(observer)) {
    workers = std::max(1, workers);
    running_ = workers;
    for (int i = 0; i < workers; ++i) {
        try {
            threads_.emplace_back([this, workers] { Work(workers); });
        } catch (const std::system_error&) {
            // Fewer threads than asked for: those started share the work, and may be done already.
            if (threads_.empty()) throw;
            if ((running_ -= workers - i) == 0 && observer_.finished) observer_.finished();
            break;
        }
    }
}

BatchRun::~BatchRun() {
    Cancel();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void BatchRun::Cancel() {
    stop_ = true;
}

BatchSummary BatchRun::Wait() {
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
    BatchSummary summary;
    summary.jobs = jobs_.size();
    summary.cancelled = stop_;
    std::vector<PhotoResult> results = results_;
    std::sort(results.begin(), results.end(), [](const auto& a, const auto& b) { return a.job < b.job; });
    for (PhotoResult& r : results) {
        switch (r.status) {
            case PhotoResult::Status::Written:
                ++summary.written;
                break;
            case PhotoResult::Status::Skipped:
                ++summary.skipped;
                break;
            case PhotoResult::Status::Failed:
                summary.failures.push_back(std::move(r));
                break;
            case PhotoResult::Status::Cancelled:
                break;
        }
    }
    return summary;
}

void BatchRun::Report(PhotoResult result) {
    const std::lock_guard lock(reportMutex_);
    results_.push_back(result);
    if (observer_.photo) observer_.photo(result);
}

void BatchRun::Work(int workers) {
    // With several photos under way the cores are taken one photo each; a photo's effects split it
    // over the cores only when it runs alone.
    std::optional<EffectThreadsScope> onePhotoPerCore;
    if (workers > 1) onePhotoPerCore.emplace(1);
    for (;;) {
        if (stop_) break;
        const std::size_t index = next_++;
        if (index >= jobs_.size()) break;
        const BatchJob& job = jobs_[index];
        PhotoResult result{index, PhotoResult::Status::Written, {}};
        if (job.outputExists && existing_ == ExistingOutputs::Skip) {
            result.status = PhotoResult::Status::Skipped;
        } else {
            try {
                RenderBatchPhoto(job, steps_, templates_, format_,
                                 job.outputExists && existing_ == ExistingOutputs::Replace, stop_);
            } catch (const BatchCancelled&) {
                result.status = PhotoResult::Status::Cancelled;
            } catch (const FileExistsError&) {
                // Another program wrote the name since the batch was planned: kept, as any existing file.
                if (existing_ == ExistingOutputs::Skip) {
                    result.status = PhotoResult::Status::Skipped;
                } else {
                    result.status = PhotoResult::Status::Failed;
                    result.message = FailureText(std::current_exception());
                }
            } catch (...) {
                result.status = PhotoResult::Status::Failed;
                result.message = FailureText(std::current_exception());
            }
        }
        Report(std::move(result));
    }
    if (--running_ == 0 && observer_.finished) observer_.finished();
}

}  // namespace pa

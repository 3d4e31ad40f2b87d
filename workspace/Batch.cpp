/*
 * Plans and runs a batch of photos through the same steps. PlanBatch drops repeated photos and
 * gives each a distinct output name, BatchWorkerCount sizes the pool from processors and free
 * memory, and BatchRun's threads claim jobs from the shared counter next_ until it passes the end
 * or Cancel is called. Each photo is decoded, changed and encoded together by RenderBatchPhoto,
 * and its PhotoResult goes through Report under a mutex; Wait joins the threads and sums the
 * results in job order. The remaining functions build a pasteable shell command line for the same
 * steps.
 */
#include "Batch.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <set>
#include <string_view>
#include <system_error>

#include "Replay.h"
#include "StreamSteps.h"
#include "effects/Parallel.h"
#include "files/PictureError.h"
#include "files/PictureSize.h"

namespace pa {

namespace {

// BatchWorkerCount budgets this many copies of the largest picture per worker.
constexpr std::uint64_t kMemoryPerPicture = 3;  // the photo, its scratch copies and the encoder's share

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The path with its links and dot folders resolved: one file, however it was named.
std::string PathKey(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path full =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    // On error the path is used as given.
    return (error ? path : full).string();
}

// Names compared as a case-blind file system would, so two outputs never share a name on any disk.
// Only for choosing output names: IMG.jpg and img.jpg are two photos.
std::string NameKey(const std::filesystem::path& path) {
    return Lowered(PathKey(path));
}

std::filesystem::path Numbered(const std::filesystem::path& name, int number) {
    // Number 1 keeps the name bare; 2 and up go before the extension, so name.jpg becomes
    // name-2.jpg.
    if (number < 2) return name;
    return name.stem().string() + "-" + std::to_string(number) + name.extension().string();
}

std::string_view Extension(PictureFormat format) {
    // Every format other than Jpeg gets .bmp.
    return format == PictureFormat::Jpeg ? ".jpg" : ".bmp";
}

// A number from a text file such as /proc/meminfo or a cgroup file, after `key` when one is given.
std::optional<std::uint64_t> ReadNumber(const char* file, const std::string& key) {
    std::ifstream in(file);
    std::string word;
    while (in >> word) {
        // With a key, words are skipped up to it and the next word is read; without one, the first
        // word is taken. A missing file has no words and gives nullopt.
        if (!key.empty() && word != key) continue;
        std::string number = key.empty() ? word : std::string();
        if (!key.empty() && !(in >> number)) return std::nullopt;
        try {
            std::size_t used = 0;
            const std::uint64_t value = std::stoull(number, &used);
            // Only a word that is wholly digits counts.
            if (used == number.size()) return value;
        } catch (const std::exception&) {
        }
        return std::nullopt;  // "max": no limit
    }
    return std::nullopt;
}

std::string FailureText(const std::exception_ptr& failure) {
    // Rethrowing lets the catch clauses pick the text by the exception's type.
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
    // The folder is dropped; PlanBatch joins the name to the output folder.
    return photo.stem().string() + std::string(kBatchSuffix) + std::string(Extension(format));
}

std::vector<BatchJob> PlanBatch(const std::vector<std::filesystem::path>& photos,
                                const std::filesystem::path& outDir, PictureFormat format) {
    // The photos' own names are taken first, so an output never replaces an input in the same
    // folder.
    std::set<std::string> taken;  // the photos themselves, then every output given out
    for (const auto& photo : photos) taken.insert(NameKey(photo));
    std::set<std::string> planned;
    std::vector<BatchJob> jobs;
    for (const auto& photo : photos) {
        // Compared with case, so IMG.jpg and img.jpg are both planned.
        if (!planned.insert(PathKey(photo)).second) continue;  // the same photo twice
        const std::filesystem::path name = BatchOutputName(photo, format);
        std::filesystem::path output;
        for (int number = 1;; ++number) {
            output = outDir / Numbered(name, number);
            // Counts up until the name is free case-blind: photos a.png and A.bmp both want an a…
            // output, and the second gets -2.
            if (taken.insert(NameKey(output)).second) break;
        }
        std::error_code error;
        // symlink_status counts a dangling link as an existing file; on error the status reads as
        // not found.
        const bool exists = std::filesystem::exists(std::filesystem::symlink_status(output, error));
        jobs.push_back({photo, output, exists});
    }
    return jobs;
}

std::vector<std::filesystem::path> PhotosInFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> photos;
    std::error_code error;
    // An error ends the listing with what was found; the extension is checked first, then that the
    // entry is a regular file.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (PictureFormatByExtension(it->path()) && it->is_regular_file(error)) photos.push_back(it->path());
    // Sorted so the batch runs in the same order on every listing.
    std::sort(photos.begin(), photos.end());
    return photos;
}

std::string BatchCommandLine(const std::vector<AppliedStep>& steps) {
    // The short form: a fixed program name, no app folder and no photo.
    std::string line = "pellucidart-cli batch --out edited";
    for (const AppliedStep& s : steps) line += " --step " + StepText(s);
    return line;
}

std::string BatchCommandLine(const std::vector<AppliedStep>& steps, const BatchCommandPlaces& places) {
    std::string line = places.program + " batch --out edited";
    // The folder and the photo are shell-quoted; the steps are appended as StepText writes them.
    if (places.appDir) line.append(" --app-dir ").append(ShellQuote(places.appDir->native()));
    for (const AppliedStep& s : steps) line.append(" --step ").append(StepText(s));
    if (places.photo) line.append(1, ' ').append(ShellQuote(places.photo->native()));
    return line;
}

namespace {

// The length of the UTF-8 sequence starting at `at`, or 0 when the bytes there are not one.
std::size_t Utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned minimum = 0;
    if (lead < 0x80) return 1;
    // The lead byte gives the length and the smallest code point that length may carry, so
    // overlong forms such as C0 80 (code 0 < 0x80) are refused.
    if ((lead & 0xE0) == 0xC0)
        length = 2, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, minimum = 0x10000;
    else
        return 0;
    if (at + length > text.size()) return 0;
    // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    unsigned code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    // Surrogates and code points beyond Unicode are refused too.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string ShellQuote(const std::string& word) {
    // Words made only of these characters go unquoted; an empty word is quoted as ''.
    const bool bare = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/._-+,:=@%", c);
    });
    if (bare) return word;
    std::string quoted = "'";
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t length = Utf8Length(word, i);
        if (length == 0) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(word[i]));
            // A byte that is not valid UTF-8 leaves the quotes and is produced by printf from its
            // octal escape, so 0xFF becomes \377.
            quoted += "'\"$(printf '" + std::string(octal) + "')\"'";
            ++i;
        } else if (word[i] == '\'') {
            // A quote closes the quoting, adds an escaped quote and reopens it.
            quoted += "'\\''";
            ++i;
        } else {
            quoted.append(word, i, length);
            i += length;
        }
    }
    return quoted + "'";
}

std::string CommandName(const std::filesystem::path& program, const char* pathVariable) {
    const std::string name = program.filename().native();
    if (pathVariable) {
        const std::string_view folders(pathVariable);
        for (std::size_t start = 0; start <= folders.size();) {
            std::size_t end = folders.find(':', start);
            if (end == std::string_view::npos) end = folders.size();
            // An empty entry is the current folder, which changes with where the command is pasted.
            if (end > start) {
                std::error_code error;
                const std::filesystem::path found =
                    std::filesystem::path(std::string(folders.substr(start, end - start))) / name;
                // The first executable of that name on PATH decides: the bare name only when it is
                // this very program, otherwise the full quoted path.
                if (std::filesystem::exists(found, error) && access(found.c_str(), X_OK) == 0)
                    return std::filesystem::equivalent(found, program, error) ? name
                                                                              : ShellQuote(program.native());
            }
            // A trailing ':' leaves start at size, so the empty last entry is still seen; start
            // past size ends the loop.
            start = end + 1;
        }
    }
    return ShellQuote(program.native());
}

void MakeOutputFolder(const std::filesystem::path& outDir) {
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    // create_directories can report no error while the path is a file, hence the second test.
    if (error || !std::filesystem::is_directory(outDir))
        throw PictureError("Cannot create folder \"" + outDir.string() + "\". " +
                           (error ? error.message() : std::string("Not a folder")));
}

int ProcessorCount() {
    cpu_set_t set;
    // The affinity mask counts only the CPUs this process may run on; hardware_concurrency may be
    // 0, hence the max.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

std::uint64_t AvailableMemory() {
    // MemAvailable is in kB; a missing line gives 0, meaning unknown.
    std::uint64_t available = ReadNumber("/proc/meminfo", "MemAvailable:").value_or(0) * 1024;
    // A limit already used up still leaves a known amount: one byte, so that one worker runs.
    const auto within = [&available](std::uint64_t limit, std::uint64_t used) {
        const std::uint64_t left = std::max<std::uint64_t>(limit > used ? limit - used : 0, 1);
        // An unknown amount is replaced by the limit; a known one takes the smaller.
        available = available ? std::min(available, left) : left;
    };
    // A container's own limit counts too.
    const auto limit = ReadNumber("/sys/fs/cgroup/memory.max", "");
    const auto used = ReadNumber("/sys/fs/cgroup/memory.current", "");
    // Both files must read as numbers; "max" gives none and adds no limit.
    if (limit && used) within(*limit, *used);
    // So does a cap on this process's address space (ulimit -v), against what it has mapped already.
    rlimit space{};
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) {
        const auto pages = ReadNumber("/proc/self/statm", "");
        const auto pageBytes = ::sysconf(_SC_PAGESIZE);
        // statm's first number is the pages mapped now.
        if (pages && pageBytes > 0) within(space.rlim_cur, *pages * std::uint64_t(pageBytes));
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
    // At least one worker, even when memory allows none.
    return int(std::max<std::uint64_t>(workers, 1));
}

void RenderBatchPhoto(const BatchJob& job, std::span<const AppliedStep> steps,
                      const TemplateSource& templates, PictureFormat format, bool replace,
                      const std::atomic<bool>& stop, OutputMetadata metadata) {
    const auto checkStop = [&stop](int, int) {
        // Thrown from inside the steps so a cancelled photo unwinds at once; the row counts are
        // ignored.
        if (stop.load(std::memory_order_relaxed)) throw BatchCancelled{};
    };
    auto opened = PictureFileReader::Open(job.photo);
    if (const auto* refusal = std::get_if<LoadRefusal>(&opened)) throw PictureError(refusal->message);
    PictureFileReader& reader = std::get<PictureFileReader>(opened);
    // ColourProfileOnly drops the camera data and keeps the rest.
    PictureMetadata carried = metadata == OutputMetadata::ColourProfileOnly ? WithoutCameraData(reader.Metadata())
                                                                              : std::move(reader.Metadata());
    checkStop(0, 0);
    // The same steps Save runs, so the output matches a Save of this photo with these steps; the
    // photo is decoded, changed and encoded at once where effects may use several threads.
    Bitmap24& result = reader.Picture();
    StreamSteps(
        result, steps, templates,
        [&](const RowCount& arrived) {
            // The editor shows what it could read of a damaged file; a batch writes no half-grey output.
            if (!reader.ReadRows(arrived).empty()) throw PictureError(kBatchDamaged);
        },
        [&](const RowCount& ready) {
            // Without replace the write goes to WriteNewPictureFile; Work treats a FileExistsError
            // as a name taken since planning.
            if (replace)
                WritePictureFile(result, job.output, format, &carried, ready);
            else
                WriteNewPictureFile(result, job.output, format, &carried, ready);
        },
        checkStop);
}

BatchRun::BatchRun(std::vector<BatchJob> jobs, std::vector<AppliedStep> steps,
                   const TemplateSource& templates, PictureFormat format, ExistingOutputs existing,
                   int workers, BatchObserver observer, OutputMetadata metadata)
    : jobs_(std::move(jobs)),
      steps_(std::move(steps)),
      templates_(templates),
      format_(format),
      existing_(existing),
      observer_(std::move(observer)),
      metadata_(metadata) {
    workers = std::max(1, workers);
    // Set before any thread starts, so a worker that finishes early cannot bring it to zero while
    // others are still to start.
    running_ = workers;
    for (int i = 0; i < workers; ++i) {
        try {
            threads_.emplace_back([this, workers] { Work(workers); });
        } catch (const std::system_error&) {
            // Fewer threads than asked for: those started share the work, and may be done already.
            if (threads_.empty()) throw;
            // Takes off the threads never started; if the started ones are already done, no worker
            // will call finished, so it is called here. Four asked with the third failing (i = 2)
            // leaves running_ at 2 less the finished.
            if ((running_ -= workers - i) == 0 && observer_.finished) observer_.finished();
            break;
        }
    }
}

BatchRun::~BatchRun() {
    // Stops and joins, so no worker outlives the jobs, steps or observer it uses.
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
    // True once Cancel was called, even if every photo had already been done.
    summary.cancelled = stop_;
    // A copy, sorted by job index, so failures are listed in planning order whatever order the
    // threads finished in.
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
    // The mutex also keeps observer_.photo calls from overlapping.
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
        // Checked before claiming a job, so after Cancel the unclaimed jobs report nothing and are
        // counted by neither written, skipped nor failures.
        if (stop_) break;
        const std::size_t index = next_++;
        if (index >= jobs_.size()) break;
        const BatchJob& job = jobs_[index];
        PhotoResult result{index, PhotoResult::Status::Written, {}};
        // A name that existed at planning is skipped without opening the photo.
        if (job.outputExists && existing_ == ExistingOutputs::Skip) {
            result.status = PhotoResult::Status::Skipped;
        } else {
            try {
                // Replace means replace, also a file another program wrote there since planning.
                RenderBatchPhoto(job, steps_, templates_, format_, existing_ == ExistingOutputs::Replace,
                                 stop_, metadata_);
            } catch (const BatchCancelled&) {
                result.status = PhotoResult::Status::Cancelled;
            } catch (const FileExistsError&) {
                // Another program wrote the name since the batch was planned: kept, as any existing file
                // the user did not ask to replace.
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
    // The last worker to leave calls finished, on its own thread.
    if (--running_ == 0 && observer_.finished) observer_.finished();
}

}  // namespace pa

#include "StreamSteps.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "ApplyEffect.h"
#include "Replay.h"
#include "effects/Parallel.h"

namespace pa {

namespace {

// Rows a worker takes at a time: about half a megabyte, so a run of steps over it stays in cache.
constexpr std::size_t kChunkBytes = 512 * 1024;

// Thrown where a failure elsewhere has ended the replay; that failure is the one reported.
struct Stopped {};

// The rows read and the rows final so far, and the first failure, shared by the three threads.
class Flow {
  public:
    explicit Flow(int height) : height_(height) {}
    void Arrive(int rows) { Tell(arrived_, rows); }
    void Finish(int rows) { Tell(finished_, rows); }
    void WaitArrived(int rows) { Wait(arrived_, rows); }
    void WaitFinished(int rows) { Wait(finished_, rows); }
    // Keeps the first failure and wakes every waiter, which then stops.
    void Fail(std::exception_ptr error) {
        const std::lock_guard lock(mutex_);
        if (!error_) error_ = error;
        arrived_.changed.notify_all();
        finished_.changed.notify_all();
    }
    void ThrowFailure() const {
        if (error_) std::rethrow_exception(error_);
    }
    // Runs work, keeping what it throws as the replay's failure.
    template <typename Work>
    void Guarded(Work work) {
        try {
            work();
        } catch (const Stopped&) {
        } catch (...) {
            Fail(std::current_exception());
        }
    }

  private:
    // A waiter that has to sleep sleeps until this many rows more than it needs are there, so a
    // reader that keeps up with the rows sleeps now and then rather than at every run of rows.
    static constexpr int kSlackRows = 64;

    struct Count {
        int rows = 0;
        int awaited = INT_MAX;  // the fewest rows a sleeping waiter waits for
        std::condition_variable changed;
    };
    void Tell(Count& count, int rows) {
        const std::lock_guard lock(mutex_);
        if (error_) throw Stopped{};
        if (rows <= count.rows) return;
        count.rows = rows;
        if (rows < count.awaited) return;
        count.awaited = INT_MAX;  // every waiter wakes; those still short wait again
        count.changed.notify_all();
    }
    void Wait(Count& count, int rows) {
        std::unique_lock lock(mutex_);
        const int enough = count.rows >= rows ? rows : std::min(height_, rows + kSlackRows);
        while (!error_ && count.rows < enough) {
            count.awaited = std::min(count.awaited, enough);
            count.changed.wait(lock);
        }
        if (error_) throw Stopped{};
    }

    const int height_;
    std::mutex mutex_;
    Count arrived_, finished_;
    std::exception_ptr error_;
};

// Runs the passes over the picture a chunk of rows at a time, chunks taken from the top by as many
// threads as effects may use. With waitArrival a chunk starts once its rows have arrived; with
// tellFinished the rows from the top whose chunks are all done are told final.
void RunChunks(Bitmap24& picture, std::span<const RowPass> passes, Flow& flow, bool waitArrival,
               bool tellFinished, const std::function<void()>& check) {
    const int height = picture.Height();
    const int threads = PartCount(height, picture.Width());
    // At least four chunks a thread, so that threads finishing at different times share the rows.
    const int rows = std::max(1, std::min(int(std::min<std::size_t>(kChunkBytes / picture.RowBytes(), 256)),
                                          height / (4 * threads)));
    const int chunks = (height + rows - 1) / rows;
    std::atomic<int> next{0};
    std::mutex doneMutex;
    std::vector<char> done(std::size_t(chunks), 0);
    int doneFromTop = 0;
    RunConcurrentParts(threads, [&](int part, int) {
        try {
            for (int chunk = next++; chunk < chunks; chunk = next++) {
                if (part == 0 && check) check();
                const int begin = chunk * rows, end = std::min(height, begin + rows);
                if (waitArrival) flow.WaitArrived(end);
                for (const RowPass& pass : passes)
                    if (pass) pass(picture, begin, end);
                if (!tellFinished) continue;
                int final = 0;
                {
                    const std::lock_guard lock(doneMutex);
                    done[std::size_t(chunk)] = 1;
                    while (doneFromTop < chunks && done[std::size_t(doneFromTop)]) ++doneFromTop;
                    final = std::min(height, doneFromTop * rows);
                }
                flow.Finish(final);
            }
        } catch (const Stopped&) {
            throw;
        } catch (...) {
            flow.Fail(std::current_exception());  // wakes the parts waiting for rows
            throw;
        }
    });
}

// The steps on the picture as its rows arrive: the opening run of row steps on rows as they come,
// the steps that need the whole picture once it is all there, then the closing run of row steps
// (with the pass of a step that reads the whole picture first) telling rows final as they are done.
void ReplayOnRows(Bitmap24& picture, std::span<const AppliedStep> steps, const TemplateSource& templates,
                  Flow& flow, const ProgressFn& progress) {
    const int n = int(steps.size()), width = picture.Width(), height = picture.Height();
    const auto reach = [&](int i) {
        const AppliedStep& s = steps[std::size_t(i)];
        return ReachOf(s.kind, s.values);
    };
    int lead = 0;
    while (lead < n && reach(lead) == StepReach::OwnRow) ++lead;
    int trail = n;
    while (trail > lead && reach(trail - 1) == StepReach::OwnRow) --trail;
    const bool readsFirst = trail > lead && reach(trail - 1) == StepReach::WholeThenOwnRow;
    const int middleEnd = readsFirst ? trail - 1 : trail;

    const auto passesOf = [&](int first, int end) {
        std::vector<RowPass> passes;
        for (int i = first; i < end; ++i) {
            const AppliedStep& s = steps[std::size_t(i)];
            passes.push_back(OwnRowPass(s.kind, s.values, width, height, templates));
        }
        return passes;
    };
    const auto told = [&](int done) {
        return [&progress, done, n] {
            if (progress) progress(done, n);
        };
    };

    if (progress) progress(0, n);
    const std::vector<RowPass> opening = passesOf(0, lead);
    RunChunks(picture, opening, flow, true, lead == n, told(0));
    if (lead == n) return;
    for (int i = lead; i < middleEnd; ++i) {
        if (progress && i > 0) progress(i, n);
        const AppliedStep& s = steps[std::size_t(i)];
        ApplyEffect(picture, s.kind, s.values, templates);
    }
    std::vector<RowPass> closing;
    if (readsFirst) {
        if (progress && middleEnd > 0) progress(middleEnd, n);
        const AppliedStep& s = steps[std::size_t(middleEnd)];
        closing.push_back(PassAfterReading(picture, s.kind, s.values));
    }
    for (RowPass& pass : passesOf(trail, n)) closing.push_back(std::move(pass));
    RunChunks(picture, closing, flow, false, true, told(middleEnd == n ? n - 1 : middleEnd));
}

}  // namespace

void StreamSteps(Bitmap24& picture, std::span<const AppliedStep> steps, const TemplateSource& templates,
                 const RowReader& read, const RowWriter& write, const ProgressFn& progress) {
    if (PartCount(picture.Height(), picture.Width()) <= 1) {
        read([](int) {});
        ApplySteps(picture, steps, templates, progress);
        write([](int) {});
        return;
    }
    Flow flow(picture.Height());
    {
        const std::jthread reader([&] {
            flow.Guarded([&] {
                // The last row arrives only once the reader has returned, so a reader that finds
                // the file damaged at its end still stops the writer before it completes the file.
                read([&](int rows) { flow.Arrive(std::min(rows, picture.Height() - 1)); });
                flow.Arrive(picture.Height());
            });
        });
        const std::jthread writer([&] { flow.Guarded([&] { write([&](int rows) { flow.WaitFinished(rows); }); }); });
        flow.Guarded([&] { ReplayOnRows(picture, steps, templates, flow, progress); });
    }
    flow.ThrowFailure();
}

}  // namespace pa

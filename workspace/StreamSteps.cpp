#include "StreamSteps.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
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

// How far each stage has come: counts[0] the rows read, counts[k + 1] the rows stage k has let go of,
// and after the last stage's count the writer's, which lags one row behind it until the calling
// thread has checked once more for a stop and lets the writer finish; and the first failure.
class Flow {
  public:
    Flow(int height, int stages) : height_(height), counts_(std::size_t(stages) + 2) {}
    // The count of rows the steps have finished, and the count the writer may take.
    int Produced() const { return int(counts_.size()) - 2; }
    int Written() const { return int(counts_.size()) - 1; }
    // Stage `count` - 1 (or the reader, for 0) lets go of the top `rows` rows.
    void Tell(int count, int rows) {
        const std::lock_guard lock(mutex_);
        if (error_) throw Stopped{};
        Raise(counts_[std::size_t(count)], rows);
        if (count == Produced()) Raise(counts_.back(), std::min(rows, height_ - 1));
    }
    // Returns once the top `rows` rows of the count are there.
    void Wait(int count, int rows) {
        Count& c = counts_[std::size_t(count)];
        std::unique_lock lock(mutex_);
        const int enough = c.rows >= rows ? rows : std::min(height_, rows + kSlackRows);
        while (!error_ && c.rows < enough) {
            c.awaited = std::min(c.awaited, enough);
            c.changed.wait(lock);
        }
        if (error_) throw Stopped{};
    }
    // The same, giving up after `time`: false while the rows are not all there.
    bool WaitAll(int count, std::chrono::milliseconds time) {
        Count& c = counts_[std::size_t(count)];
        std::unique_lock lock(mutex_);
        c.awaited = std::min(c.awaited, height_);
        c.changed.wait_for(lock, time, [&] { return error_ || c.rows >= height_; });
        if (error_) throw Stopped{};
        return c.rows >= height_;
    }
    // The writer may take the last row too, once every row is produced.
    void LetWriterFinish() { Tell(Written(), height_); }
    // Keeps the first failure and wakes every waiter, which then stops.
    void Fail(std::exception_ptr error) {
        const std::lock_guard lock(mutex_);
        if (!error_) error_ = error;
        for (Count& c : counts_) c.changed.notify_all();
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
    // stage that keeps up with the one before sleeps now and then rather than at every run of rows.
    static constexpr int kSlackRows = 64;

    struct Count {
        int rows = 0;
        int awaited = INT_MAX;  // the fewest rows a sleeping waiter waits for
        std::condition_variable changed;
    };
    static void Raise(Count& c, int rows) {
        if (rows <= c.rows) return;
        c.rows = rows;
        if (rows < c.awaited) return;
        c.awaited = INT_MAX;  // every waiter wakes; those still short wait again
        c.changed.notify_all();
    }
    const int height_;
    std::mutex mutex_;
    std::vector<Count> counts_;
    std::exception_ptr error_;
};

// Runs the passes over the picture a chunk of rows at a time, chunks taken from the top by as many
// threads as effects may use. A chunk starts once count `in` has its rows; count `in` + 1 is told
// the rows from the top whose chunks are all done.
void RunChunks(Bitmap24& picture, std::span<const RowPass> passes, Flow& flow, int in,
               const std::function<void()>& check) {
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
                flow.Wait(in, end);
                for (const RowPass& pass : passes)
                    if (pass) pass(picture, begin, end);
                int final = 0;
                {
                    const std::lock_guard lock(doneMutex);
                    done[std::size_t(chunk)] = 1;
                    while (doneFromTop < chunks && done[std::size_t(doneFromTop)]) ++doneFromTop;
                    final = std::min(height, doneFromTop * rows);
                }
                flow.Tell(in + 1, final);
            }
        } catch (const Stopped&) {
            throw;
        } catch (...) {
            flow.Fail(std::current_exception());  // wakes the parts waiting for rows
            throw;
        }
    });
}

// Steps [first, end) that run as one stage on their own thread: a run of row steps (opened by a
// step that reads the whole picture first, perhaps), one sweep from the top, or a whole step.
struct Stage {
    StepReach reach;
    int first, end;
};

std::vector<Stage> StagesOf(std::span<const AppliedStep> steps) {
    std::vector<Stage> stages;
    const int n = int(steps.size());
    for (int i = 0; i < n;) {
        const StepReach reach = ReachOf(steps[std::size_t(i)].kind, steps[std::size_t(i)].values);
        int end = i + 1;
        if (reach == StepReach::OwnRow || reach == StepReach::WholeThenOwnRow)
            while (end < n && ReachOf(steps[std::size_t(end)].kind, steps[std::size_t(end)].values) == StepReach::OwnRow)
                ++end;
        stages.push_back({reach, i, end});
        i = end;
    }
    return stages;
}

// Stage `index` of the replay: it reads rows as count `index` lets go of them and lets go of rows
// through count `index` + 1.
void RunStage(Bitmap24& picture, std::span<const AppliedStep> steps, const Stage& stage, int index,
              const TemplateSource& templates, Flow& flow, const std::function<void()>& check) {
    const int width = picture.Width(), height = picture.Height();
    const auto step = [&](int i) -> const AppliedStep& { return steps[std::size_t(i)]; };
    switch (stage.reach) {
        case StepReach::OwnRow:
        case StepReach::WholeThenOwnRow: {
            // Tables and templates are made when the first rows are due, so a stage far down the
            // chain does not hold its templates while those before it still hold theirs.
            std::vector<RowPass> passes;
            int i = stage.first;
            if (stage.reach == StepReach::WholeThenOwnRow) {
                flow.Wait(index, height);
                passes.push_back(PassAfterReading(picture, step(i).kind, step(i).values));
                ++i;
            } else {
                flow.Wait(index, 1);
            }
            for (; i < stage.end; ++i) passes.push_back(OwnRowPass(step(i).kind, step(i).values, width, height, templates));
            RunChunks(picture, passes, flow, index, check);
            return;
        }
        case StepReach::TopDown:
            ApplyTopDown(picture, step(stage.first).kind, step(stage.first).values,
                         {.waitFor = [&](int rows) { flow.Wait(index, rows); },
                          .letGo = [&](int rows) { flow.Tell(index + 1, rows); }});
            return;
        case StepReach::Neighbours:
            flow.Wait(index, height);
            ApplyEffect(picture, step(stage.first).kind, step(stage.first).values, templates);
            flow.Tell(index + 1, height);
            return;
    }
}

}  // namespace

void StreamSteps(Bitmap24& picture, std::span<const AppliedStep> steps, const TemplateSource& templates,
                 const RowReader& read, const RowWriter& write, const ProgressFn& progress) {
    const auto inTurn = [&] {
        read([](int) {});
        ApplySteps(picture, steps, templates, progress);
        write([](int) {});
    };
    if (PartCount(picture.Height(), picture.Width()) <= 1) return inTurn();

    // Each stage on its own thread a few rows behind the one before (the first on this one),
    // with the reader before them and the writer after, so that decoding, effects and encoding
    // overlap wherever a step lets them.
    const std::vector<Stage> stages = StagesOf(steps);
    const int n = int(steps.size()), height = picture.Height();
    Flow flow(height, int(stages.size()));
    std::vector<std::atomic<bool>> ended(stages.size());
    const auto runStage = [&](int k, const std::function<void()>& check) {
        flow.Guarded([&] {
            RunStage(picture, steps, stages[std::size_t(k)], k, templates, flow, check);
            ended[std::size_t(k)].store(true);
        });
    };
    // Steps done: those of the stages ended from the first on, never the last step.
    const auto tell = [&] {
        if (!progress) return;
        int done = 0;
        for (std::size_t k = 0; k < stages.size() && ended[k].load(); ++k) done = stages[k].end;
        progress(std::min(done, std::max(n - 1, 0)), n);
    };

    // Every thread is made before any starts work: where the system gives no more threads, the
    // replay runs in turn on this one instead of failing.
    std::atomic<int> go{0};  // 1: work; -1: give up
    std::vector<std::jthread> threads;
    const EffectThreadsSettings settings = CurrentEffectThreads();
    const auto start = [&](std::function<void()> work) {
        threads.emplace_back([&go, &settings, work = std::move(work)] {
            go.wait(0);
            if (go.load() != 1) return;
            const EffectThreadsScope scope(settings.threads, settings.minPartPixels);
            work();
        });
    };
    try {
        threads.reserve(stages.size() + 1);
        start([&] {
            flow.Guarded([&] {
                // The last row arrives only once the reader has returned, so a reader that finds
                // the file damaged at its end still stops the writer before it completes the file.
                read([&](int rows) { flow.Tell(0, std::min(rows, height - 1)); });
                flow.Tell(0, height);
            });
        });
        start([&] { flow.Guarded([&] { write([&](int rows) { flow.Wait(flow.Written(), rows); }); }); });
        for (int k = 1; k < int(stages.size()); ++k) start([&, k] { runStage(k, {}); });
    } catch (const std::system_error&) {
        go = -1;
        go.notify_all();
        threads.clear();
        return inTurn();
    }
    go = 1;
    go.notify_all();
    // From here on whatever throws goes through the flow, so every thread stops before the join.
    flow.Guarded([&] {
        if (progress) progress(0, n);
    });
    if (!stages.empty()) runStage(0, tell);
    // This thread tells progress (the window stays responsive, an interrupt is heard) until every
    // row is made; a stop asked for by then still keeps the writer from finishing its file.
    flow.Guarded([&] {
        while (!flow.WaitAll(flow.Produced(), std::chrono::milliseconds(50))) tell();
        tell();
        flow.LetWriterFinish();
    });
    threads.clear();  // joined: the reader and writer have returned, the stages ended
    flow.ThrowFailure();
}

}  // namespace pa

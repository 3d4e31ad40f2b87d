#pragma once
// How one effect call spreads a picture over the processor's cores. Each call starts its own
// threads and joins them before it returns, so no thread outlives the effect that needed it and
// nothing spins between calls. Every split here gives the same bytes as one thread: the work
// of a part never reads what another part writes, unless the caller orders it explicitly.
#include <cstdint>
#include <functional>
#include <string_view>

namespace pa {

// Threads an effect call may use on this thread: the thread's own setting (EffectThreadsScope),
// else the program's (SetEffectThreads), else PELLUCIDART_THREADS, else one per core.
int EffectThreads();
// The program-wide number; 0 goes back to PELLUCIDART_THREADS or one per core.
void SetEffectThreads(int threads);
// A thread count as PELLUCIDART_THREADS gives it: decimal digits only, 1 to kMaxEffectThreads
// (larger counts are capped). 0 for anything else, which leaves one thread per core.
inline constexpr int kMaxEffectThreads = 256;
int ParseThreadCount(std::string_view text);

// Pictures are split only into parts of at least this many pixels: below it, starting a
// thread costs more than it saves (a cell or the preview runs on the calling thread).
inline constexpr std::int64_t kMinPartPixels = 128 * 1024;

// Pins the threads of effect calls made on this thread while it lives, for a batch worker (one
// photo per core already) or a test comparing one thread with several. minPartPixels 1 splits
// even the smallest picture.
class EffectThreadsScope {
  public:
    explicit EffectThreadsScope(int threads, std::int64_t minPartPixels = kMinPartPixels);
    ~EffectThreadsScope();
    EffectThreadsScope(const EffectThreadsScope&) = delete;
    EffectThreadsScope& operator=(const EffectThreadsScope&) = delete;

  private:
    int oldThreads_;
    std::int64_t oldMinPixels_;
};

// The settings effect calls on this thread use, for a thread it starts to carry on its work.
struct EffectThreadsSettings {
    int threads;
    std::int64_t minPartPixels;
};
EffectThreadsSettings CurrentEffectThreads();

// How many parts `items` units of `pixelsPerItem` pixels each make on this thread: at most
// EffectThreads(), at most `items`, each part of at least the minimum part size.
int PartCount(int items, std::int64_t pixelsPerItem);

// Runs body(part, parts) for part 0..parts-1, each on its own thread at once (part 0 on the
// caller's), and returns when all have ended. All parts run concurrently, so parts may wait for
// one another; `parts` may come out lower than `wanted` when the system gives fewer threads. The
// first exception of any part is rethrown once every part has ended; a part that waits for
// another must therefore not wait for one that can throw.
void RunConcurrentParts(int wanted, const std::function<void(int part, int parts)>& body);

// Runs body(part) for every part 0..parts-1, on as many threads as the system gives (up to one
// each), for parts that never wait for one another.
void RunParts(int parts, const std::function<void(int part)>& body);

// The first item of part `part` when `items` are split evenly into `parts` contiguous parts.
inline int PartBegin(int items, int part, int parts) {
    return int(std::int64_t(items) * part / parts);
}

// Splits items 0..items-1 (rows, usually) into contiguous bands, one per part, and runs
// body(begin, end) on each.
void ParallelBands(int items, std::int64_t pixelsPerItem,
                   const std::function<void(int begin, int end)>& body);

}  // namespace pa

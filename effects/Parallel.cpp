/*
 * Chooses how many threads an effect call uses and runs its parts on fresh jthreads. The count
 * comes from the thread-local scope, then the program-wide atomic, then a default computed once.
 * PartCount caps it by items and minimum part size, and ParallelBands turns it into contiguous
 * bands.
 */
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

namespace pa {

namespace {

std::atomic<int> programThreads{0};
thread_local int scopeThreads = 0;
thread_local std::int64_t scopeMinPixels = kMinPartPixels;

int DefaultThreads() {
    // Computed once, on first use: later changes to the variable are not seen; a
    // hardware_concurrency of 0 becomes 1 through the clamp.
    static const int threads = [] {
        const char* text = std::getenv("PELLUCIDART_THREADS");
        const int set = text ? ParseThreadCount(text) : 0;
        return set > 0 ? set : std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxEffectThreads);
    }();
    return threads;
}

}  // namespace

int ParseThreadCount(std::string_view text) {
    // Empty text or more than nine characters gives 0; "0" also gives 0, which the callers treat
    // as unset.
    if (text.empty() || text.size() > 9) return 0;  // nine digits cannot overflow an int
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = 10 * n + (c - '0');
    }
    return std::min(n, kMaxEffectThreads);
}

int EffectThreads() {
    if (scopeThreads > 0) return scopeThreads;
    const int set = programThreads.load(std::memory_order_relaxed);
    return set > 0 ? set : DefaultThreads();
}

void SetEffectThreads(int threads) {
    // A negative value becomes 0, which returns to the default.
    programThreads = std::clamp(threads, 0, kMaxEffectThreads);
}

EffectThreadsScope::EffectThreadsScope(int threads, std::int64_t minPartPixels)
    : oldThreads_(scopeThreads), oldMinPixels_(scopeMinPixels) {
    scopeThreads = std::clamp(threads, 1, kMaxEffectThreads);
    scopeMinPixels = std::max<std::int64_t>(minPartPixels, 1);
}

EffectThreadsScope::~EffectThreadsScope() {
    scopeThreads = oldThreads_;
    scopeMinPixels = oldMinPixels_;
}

EffectThreadsSettings CurrentEffectThreads() {
    return {EffectThreads(), scopeMinPixels};
}

int PartCount(int items, std::int64_t pixelsPerItem) {
    if (items <= 1) return 1;
    const std::int64_t pixels = std::int64_t(items) * std::max<std::int64_t>(pixelsPerItem, 1);
    // Example: 1000 rows of 4000 pixels make 4,000,000 pixels, which at the default minimum of
    // 131072 allows 30 parts, before the caps by thread count and items.
    const std::int64_t bySize = std::max<std::int64_t>(pixels / scopeMinPixels, 1);
    return int(std::min<std::int64_t>({EffectThreads(), items, bySize}));
}

void RunConcurrentParts(int wanted, const std::function<void(int part, int parts)>& body) {
    if (wanted <= 1) {
        body(0, 1);
        return;
    }
    // The helpers wait until the caller knows how many threads it got, so every part sees the
    // same count, and parts that wait for a neighbour never wait for one that was not started.
    std::atomic<int> parts{0};
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(wanted));
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(std::size_t(wanted - 1));
        for (int part = 1; part < wanted; ++part) {
            try {
                helpers.emplace_back([&, part] {
                    // Waits while the count is still 0; the release store below pairs with this
                    // acquire load.
                    parts.wait(0, std::memory_order_acquire);
                    const int n = parts.load(std::memory_order_acquire);
                    if (part >= n) return;
                    try {
                        body(part, n);
                    } catch (...) {
                        // Each part writes only its own slot, so no lock is needed; after the
                        // join, the lowest-numbered part that failed is rethrown.
                        errors[std::size_t(part)] = std::current_exception();
                    }
                });
            } catch (...) {
                break;  // fewer threads: the parts are fewer and larger; those started must be told
            }
        }
        const int n = int(helpers.size()) + 1;
        parts.store(n, std::memory_order_release);
        parts.notify_all();
        try {
            body(0, n);
        } catch (...) {
            errors[0] = std::current_exception();
        }
    }  // the helpers are joined here
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

void RunParts(int parts, const std::function<void(int part)>& body) {
    RunConcurrentParts(parts, [&](int thread, int threads) {
        // Thread t takes parts t, t + threads and so on: 5 parts on 2 threads give thread 0 parts
        // 0, 2, 4 and thread 1 parts 1, 3.
        for (int part = thread; part < parts; part += threads) body(part);
    });
}

void ParallelBands(int items, std::int64_t pixelsPerItem,
                   const std::function<void(int begin, int end)>& body) {
    if (items <= 0) return;
    const int parts = PartCount(items, pixelsPerItem);
    RunParts(parts,
             [&](int part) { body(PartBegin(items, part, parts), PartBegin(items, part + 1, parts)); });
}

}  // namespace pa

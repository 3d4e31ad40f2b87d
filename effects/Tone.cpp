#include "Tone.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <vector>

#include "Cancel.h"
#include "Parallel.h"
#include "Pixels.h"

namespace pa {

namespace {

// Weights as the nearest extended values; every grey of the program is decided by these.
constexpr long double kRedWeight = 0.3L;
constexpr long double kGreenWeight = 0.59L;
constexpr long double kBlueWeight = 0.11L;

// The extended products for every byte value, so a tie costs two additions instead of three
// multiplications; each product is the one the rule forms, rounded to extended precision.
struct GreyProducts {
    std::array<long double, 256> red, green, blue;
    GreyProducts() {
        for (int v = 0; v < 256; ++v) {
            red[std::size_t(v)] = kRedWeight * v;
            green[std::size_t(v)] = kGreenWeight * v;
            blue[std::size_t(v)] = kBlueWeight * v;
        }
    }
    int Grey(int r, int g, int b) const {
        return int(RoundHalfEven((red[std::size_t(r)] + green[std::size_t(g)]) + blue[std::size_t(b)]));
    }
};

const GreyProducts& Products() {
    static const GreyProducts products;
    return products;
}

// 30 r + 59 g + 11 b is the grey sum times 100, exact in integers. Only where it ends in 50 is
// the real sum within reach of a half (off by under 1e-16 anywhere), so only there does the
// extended computation decide; elsewhere rounding n / 100 gives the same grey.
inline int FastGrey(int r, int g, int b, const GreyProducts& products) {
    const int n = 30 * r + 59 * g + 11 * b;
    const int whole = n / 100;
    const int rest = n - 100 * whole;
    if (rest == 50) [[unlikely]]
        return products.Grey(r, g, b);
    return whole + (rest > 50);
}

ByteTable MakeLevelsTable(int offset, double slope) {
    const long double k = slope;
    // c0 is rounded on its own before the pixels: contrast 0.5 gives 63.5 -> 64.
    const std::int64_t c0 = RoundHalfEven(static_cast<long double>(offset) + 127 - 127 * k);
    ByteTable table{};
    for (int p = 0; p < 256; ++p) {
        // A double times a byte and a small integer added stay exact in the 64-bit mantissa:
        // k = 0.3, p = 15 lands just below 93.5, where double arithmetic would reach 93.5.
        const std::int64_t v = RoundHalfEven(k * p + static_cast<long double>(c0));
        table[std::size_t(p)] = std::uint8_t(v > 255 ? 255 : (v < 0 ? 0 : v));
    }
    return table;
}

// Byte i of out from the same channel at byte offsets left and right of the two sample rows.
inline void AverageByte(std::uint8_t* out, const std::uint8_t* lower, const std::uint8_t* upper,
                        std::size_t i, std::size_t left, std::size_t right) {
    out[i] = std::uint8_t((lower[right] + upper[right] + lower[left] + upper[left]) >> 2);
}

// One row of a CornerAverage pass at distance s over columns [x0, x1). Columns [0, leftEnd) take
// column 0 as their left sample, [rightStart, width) the last column as their right sample; those
// between read both samples unclamped.
struct CornerPass {
    int width, s, leftEnd, rightStart;
    std::size_t channels, shift, last;
    CornerPass(int w, int distance, int pixelBytes)
        : width(w),
          s(distance),
          leftEnd(std::min(distance, w)),
          rightStart(std::max(leftEnd, w - distance)),
          channels(std::size_t(pixelBytes)),
          shift(channels * std::size_t(distance)),
          last(channels * std::size_t(w - 1)) {}

    // Plain pointers on purpose: on the first and last rows out is also a sample row, and reading
    // in byte order then sees the left pixels rewritten and the right ones not.
    void Row(std::uint8_t* out, const std::uint8_t* lower, const std::uint8_t* upper, int x0, int x1) const {
        LeftEdge(out, lower, upper, x0, x1);
        const std::size_t end = InteriorEnd(x1);
        for (std::size_t i = InteriorBegin(x0); i < end; ++i)
            out[i] = std::uint8_t(
                (lower[i + shift] + upper[i + shift] + lower[i - shift] + upper[i - shift]) >> 2);
        RightEdge(out, lower, upper, x0, x1);
    }
    // The same for a row that is neither of its sample rows: promised apart, the loop vectorises.
    void DistinctRow(std::uint8_t* __restrict out, const std::uint8_t* __restrict lower,
                     const std::uint8_t* __restrict upper, int x0, int x1) const {
        LeftEdge(out, lower, upper, x0, x1);
        const std::size_t end = InteriorEnd(x1);
        for (std::size_t i = InteriorBegin(x0); i < end; ++i)
            out[i] = std::uint8_t(
                (lower[i + shift] + upper[i + shift] + lower[i - shift] + upper[i - shift]) >> 2);
        RightEdge(out, lower, upper, x0, x1);
    }

    // Row y of the picture from its two sample rows, as one top-down sweep makes it.
    void RowOf(const PixelRows& picture, int y) const {
        const int height = picture.height;
        std::uint8_t* out = picture.Row(y);
        const std::uint8_t* lower = picture.Row(std::min(y + s, height - 1));
        const std::uint8_t* upper = picture.Row(std::max(y - s, 0));
        if (y == 0 || y == height - 1)
            Row(out, lower, upper, 0, width);
        else
            DistinctRow(out, lower, upper, 0, width);
    }

  private:
    std::size_t InteriorBegin(int x0) const { return channels * std::size_t(std::max(leftEnd, x0)); }
    std::size_t InteriorEnd(int x1) const { return channels * std::size_t(std::min(rightStart, x1)); }
    void LeftEdge(std::uint8_t* out, const std::uint8_t* lower, const std::uint8_t* upper, int x0,
                  int x1) const {
        for (int x = x0; x < std::min(leftEnd, x1); ++x) {
            const std::size_t i = channels * std::size_t(x);
            const std::size_t right = std::min(i + shift, last);
            for (std::size_t c = 0; c < channels; ++c) AverageByte(out, lower, upper, i + c, c, right + c);
        }
    }
    void RightEdge(std::uint8_t* out, const std::uint8_t* lower, const std::uint8_t* upper, int x0,
                   int x1) const {
        for (int x = std::max(rightStart, x0); x < x1; ++x) {
            const std::size_t i = channels * std::size_t(x);
            for (std::size_t c = 0; c < channels; ++c)
                AverageByte(out, lower, upper, i + c, i - shift + c, last + c);
        }
    }
};

PixelRows RowsOf(Bitmap24& picture) {
    return {picture.RowPtr(0), picture.Width(), picture.Height(), 3};
}

// One CornerAverage pass over rows that are not empty, top-down.
void Sweep(const PixelRows& picture, int distance) {
    // Beyond the larger side every index clamps alike; capping keeps y + s from overflowing.
    const CornerPass pass(picture.width, std::min(distance, std::max(picture.width, picture.height)),
                          picture.channels);
    for (int y = 0; y < picture.height; ++y) {
        RowCheckpoint(y);
        pass.RowOf(picture, y);
    }
}

}  // namespace

int GrayOf(int red, int green, int blue) {
    return FastGrey(red, green, blue, Products());
}

void GreyRows(const Bitmap24& picture, std::uint8_t* plane, int begin, int end) {
    const GreyProducts& products = Products();
    const std::size_t width = std::size_t(picture.Width());
    for (int y = begin; y < end; ++y) {
        RowCheckpoint(y);
        const std::uint8_t* p = picture.RowPtr(y);
        std::uint8_t* out = plane + std::size_t(y) * width;
        for (std::size_t x = 0; x < width; ++x, p += 3) out[x] = std::uint8_t(FastGrey(p[2], p[1], p[0], products));
    }
}

RowPass GreyPass() {
    return [&products = Products()](Bitmap24& picture, int begin, int end) {
        const std::size_t width = std::size_t(picture.Width());
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* p = picture.RowPtr(y);
            for (std::size_t x = 0; x < width; ++x, p += 3) {
                const std::uint8_t g = std::uint8_t(FastGrey(p[2], p[1], p[0], products));
                p[0] = g;
                p[1] = g;
                p[2] = g;
            }
        }
    };
}

void GrayScale(Bitmap24& picture) {
    RunRowPass(picture, GreyPass());
}

RowPass LevelsPass(int offset, double slope) {
    return [table = MakeLevelsTable(offset, slope)](Bitmap24& picture, int begin, int end) {
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            for (std::uint8_t& v : picture.Row(y)) v = table[v];
        }
    };
}

void LinearLevels(Bitmap24& picture, int offset, double slope) {
    RunRowPass(picture, LevelsPass(offset, slope));
}

void CornerAverage(Bitmap24& target, int distance) {
    if (!target.Empty() && distance >= 1) Sweep(RowsOf(target), distance);
}

namespace {
// The blur's passes at once; with a gate, behind and ahead of the work around them.
void GatedBlur(PixelRows picture, int passes, const RowGate* gate);
}  // namespace

void BlurPasses(Bitmap24& picture, int passes) {
    if (!picture.Empty()) BlurPasses(RowsOf(picture), passes);
}

void BlurPasses(PixelRows picture, int passes) {
    GatedBlur(picture, passes, nullptr);
}

void BlurPasses(Bitmap24& picture, int passes, const RowGate& gate) {
    BlurPasses(RowsOf(picture), passes, gate);
}

void BlurPasses(PixelRows rows, int passes, const RowGate& gate) {
    if (rows.width <= 0 || rows.height <= 0 || passes < 1) {
        gate.waitFor(std::max(rows.height, 0));
        gate.letGo(std::max(rows.height, 0));
        return;
    }
    GatedBlur(rows, passes, &gate);
}

namespace {

constexpr int kMaxGatedThreads = 4;

void GatedBlur(PixelRows picture, int passes, const RowGate* gate) {
    if (picture.width <= 0 || picture.height <= 0 || passes < 1) return;
    const int width = picture.width, height = picture.height;
    // One pass reads rows it has rewritten itself, so its rows stay in one top-down sweep; the
    // passes instead run at once, each a few rows behind the one before. Pass b may rewrite row
    // y once the pass a before it is done with row min(y + a, last): no row of pass a reads row y
    // after that one (row y + a reads it as its upper sample, clamped rows read their own), and
    // by then every row pass b reads of pass a's result is final. Pass a reads no row pass b has
    // rewritten, since those lie more than a rows above pass a's own. A pass waits only for the
    // one before, so the passes never wait in a circle, and a busy processor merely slows the
    // passes behind.
    // Behind a gate the passes mostly wait for rows, so each may have a thread of its own.
    const int threads = std::min(PartCount(height, width) > 1 && gate ? kMaxGatedThreads : PartCount(height, width), passes);
    if (threads <= 1 && !gate) {
        for (int s = passes; s >= 1; --s) Sweep(picture, s);
        return;
    }
    const int cap = std::max(width, height);
    const auto distanceOf = [&](int index) { return std::min(passes - index, cap); };  // pass 0 is the widest
    std::vector<std::atomic<int>> done(static_cast<std::size_t>(passes));  // the last row each pass has done
    for (auto& d : done) d.store(-1);
    // A pass wakes the one behind every so many rows (and at its last), and a pass that has to
    // wait sleeps until the one before is that far past what it needs: fewer wake-ups, same order.
    constexpr int kWakeRows = 16;
    // A stop asked for on the calling thread (part 0), or a gate that throws, ends every pass: each
    // marks itself done, so no pass waits for one that has stopped, and the caller throws once all
    // have ended.
    std::atomic<bool> stopped{false};
    std::exception_ptr gateError;  // written once, by the part whose gate threw, before `stopped`
    const int lastDistance = distanceOf(passes - 1);
    RunConcurrentParts(threads, [&](int part, int n) {
        int available = 0;  // rows the gate has let the first pass read
        for (int index = part; index < passes; index += n) {
            const CornerPass pass(width, distanceOf(index), picture.channels);
            std::atomic<int>& mine = done[std::size_t(index)];
            for (int y = 0; y < height; ++y) {
                if (part == 0 && (y & 127) == 0 && StopRequested()) stopped.store(true);
                try {
                    if (gate && index == 0 && std::min(height, y + distanceOf(0) + 1) > available) {
                        available = std::min(height, y + distanceOf(0) + 1 + kWakeRows);
                        gate->waitFor(available);
                    }
                    if (gate && index == passes - 1 && (y % kWakeRows == 0) && y >= lastDistance)
                        gate->letGo(y - lastDistance + 1);
                } catch (...) {
                    if (!stopped.exchange(true)) gateError = std::current_exception();
                }
                if (stopped.load(std::memory_order_relaxed)) {
                    for (int rest = index; rest < passes; rest += n) {
                        done[std::size_t(rest)].store(height - 1, std::memory_order_release);
                        done[std::size_t(rest)].notify_all();
                    }
                    return;
                }
                if (index > 0) {
                    std::atomic<int>& before = done[std::size_t(index - 1)];
                    const int needed = std::min(y + distanceOf(index - 1), height - 1);
                    int seen = before.load(std::memory_order_acquire);
                    if (seen < needed) {
                        const int enough = std::min(needed + kWakeRows, height - 1);
                        for (; seen < enough; seen = before.load(std::memory_order_acquire))
                            before.wait(seen, std::memory_order_acquire);
                    }
                }
                pass.RowOf(picture, y);
                mine.store(y, std::memory_order_release);
                if (y % kWakeRows == 0 || y == height - 1) mine.notify_all();
            }
        }
    });
    if (gateError) std::rethrow_exception(gateError);
    if (stopped.load()) throw RenderCancelled{};
    if (gate) gate->letGo(height);
}

}  // namespace

}  // namespace pa

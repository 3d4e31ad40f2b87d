#include "Tone.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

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
    std::size_t shift, last;
    CornerPass(int w, int distance)
        : width(w),
          s(distance),
          leftEnd(std::min(distance, w)),
          rightStart(std::max(leftEnd, w - distance)),
          shift(3 * std::size_t(distance)),
          last(3 * std::size_t(w - 1)) {}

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

  private:
    std::size_t InteriorBegin(int x0) const { return 3 * std::size_t(std::max(leftEnd, x0)); }
    std::size_t InteriorEnd(int x1) const { return 3 * std::size_t(std::min(rightStart, x1)); }
    void LeftEdge(std::uint8_t* out, const std::uint8_t* lower, const std::uint8_t* upper, int x0,
                  int x1) const {
        for (int x = x0; x < std::min(leftEnd, x1); ++x) {
            const std::size_t i = 3 * std::size_t(x);
            const std::size_t right = std::min(i + shift, last);
            for (std::size_t c = 0; c < 3; ++c) AverageByte(out, lower, upper, i + c, c, right + c);
        }
    }
    void RightEdge(std::uint8_t* out, const std::uint8_t* lower, const std::uint8_t* upper, int x0,
                   int x1) const {
        for (int x = std::max(rightStart, x0); x < x1; ++x) {
            const std::size_t i = 3 * std::size_t(x);
            for (std::size_t c = 0; c < 3; ++c)
                AverageByte(out, lower, upper, i + c, i - shift + c, last + c);
        }
    }
};

}  // namespace

int GrayOf(int red, int green, int blue) {
    return FastGrey(red, green, blue, Products());
}

void GrayScale(Bitmap24& picture) {
    if (picture.Empty()) return;
    const GreyProducts& products = Products();
    const std::size_t width = std::size_t(picture.Width());
    ParallelBands(picture.Height(), picture.Width(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* p = picture.RowPtr(y);
            for (std::size_t x = 0; x < width; ++x, p += 3) {
                const std::uint8_t g = std::uint8_t(FastGrey(p[2], p[1], p[0], products));
                p[0] = g;
                p[1] = g;
                p[2] = g;
            }
        }
    });
}

void LinearLevels(Bitmap24& picture, int offset, double slope) {
    if (picture.Empty()) return;
    const auto table = MakeLevelsTable(offset, slope);
    ParallelBands(picture.Height(), picture.Width(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            for (std::uint8_t& v : picture.Row(y)) v = table[v];
    });
}

void CornerAverage(Bitmap24& picture, int distance) {
    if (picture.Empty() || distance < 1) return;
    const int width = picture.Width(), height = picture.Height();
    // Beyond the larger side every index clamps alike; capping keeps y + s from overflowing.
    const CornerPass pass(width, std::min(distance, std::max(width, height)));
    const int s = pass.s;
    const auto sampleRows = [&](int y) {
        return std::pair{picture.RowPtr(std::min(y + s, height - 1)), picture.RowPtr(std::max(y - s, 0))};
    };
    // Column bands, each at least s columns wide so that a pixel reads only its own band and the
    // two beside it.
    const int parts = std::min(PartCount(width, height), width / s);
    if (parts <= 1 || height < 3) {
        for (int y = 0; y < height; ++y) {
            const auto [lower, upper] = sampleRows(y);
            if (y == 0 || y == height - 1)
                pass.Row(picture.RowPtr(y), lower, upper, 0, width);
            else
                pass.DistinctRow(picture.RowPtr(y), lower, upper, 0, width);
        }
        return;
    }
    // Row 0 and the last row are partly their own samples, so they run alone, first and last, as
    // in one top-down sweep. Every row between reads row y - s already rewritten (or row 0) and
    // row y + s not yet rewritten (or the last row). Within a band that order holds by itself;
    // across bands it holds when a band starts row y only after its neighbours have finished row
    // y - s: then the neighbours' row y - s is rewritten, and they rewrite row y + s (which
    // waits for this band's row y) only after this band has read it.
    {
        const auto [lower, upper] = sampleRows(0);
        pass.Row(picture.RowPtr(0), lower, upper, 0, width);
    }
    // The last row each band has done.
    std::vector<std::atomic<int>> finished(static_cast<std::size_t>(parts));
    for (auto& f : finished) f.store(0);
    RunConcurrentParts(parts, [&](int part, int n) {
        const int x0 = PartBegin(width, part, n), x1 = PartBegin(width, part + 1, n);
        const auto waitFor = [&](int neighbour, int row) {
            if (neighbour < 0 || neighbour >= n) return;
            std::atomic<int>& f = finished[std::size_t(neighbour)];
            for (int done = f.load(std::memory_order_acquire); done < row;
                 done = f.load(std::memory_order_acquire))
                f.wait(done, std::memory_order_acquire);
        };
        std::atomic<int>& mine = finished[std::size_t(part)];
        for (int y = 1; y < height - 1; ++y) {
            waitFor(part - 1, y - s);
            waitFor(part + 1, y - s);
            const auto [lower, upper] = sampleRows(y);
            pass.DistinctRow(picture.RowPtr(y), lower, upper, x0, x1);
            mine.store(y, std::memory_order_release);
            mine.notify_all();
        }
    });
    const auto [lower, upper] = sampleRows(height - 1);
    pass.Row(picture.RowPtr(height - 1), lower, upper, 0, width);
}

void BlurPasses(Bitmap24& picture, int passes) {
    for (int s = passes; s >= 1; --s) CornerAverage(picture, s);
}

}  // namespace pa

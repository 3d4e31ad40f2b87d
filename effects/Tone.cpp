#include "Tone.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Cancel.h"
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

}  // namespace

int GrayOf(int red, int green, int blue) {
    return FastGrey(red, green, blue, Products());
}

void GrayScale(Bitmap24& picture) {
    if (picture.Empty()) return;
    const GreyProducts& products = Products();
    const std::size_t width = std::size_t(picture.Width());
    for (int y = 0; y < picture.Height(); ++y) {
        RowCheckpoint(y);
        std::uint8_t* p = picture.RowPtr(y);
        for (std::size_t x = 0; x < width; ++x, p += 3) {
            const std::uint8_t g = std::uint8_t(FastGrey(p[2], p[1], p[0], products));
            p[0] = g;
            p[1] = g;
            p[2] = g;
        }
    }
}

void LinearLevels(Bitmap24& picture, int offset, double slope) {
    if (picture.Empty()) return;
    const auto table = MakeLevelsTable(offset, slope);
    for (int y = 0; y < picture.Height(); ++y) {
        RowCheckpoint(y);
        for (std::uint8_t& v : picture.Row(y)) v = table[v];
    }
}

void CornerAverage(Bitmap24& picture, int distance) {
    if (picture.Empty() || distance < 1) return;
    const int width = picture.Width(), height = picture.Height();
    // Beyond the larger side every index clamps alike; capping keeps y + s from overflowing.
    const int s = std::min(distance, std::max(width, height));
    // Columns [0, leftEnd) take column 0 as their left sample, [rightStart, width) the last column
    // as their right sample; those between read both samples unclamped.
    const int leftEnd = std::min(s, width);
    const int rightStart = std::max(leftEnd, width - s);
    const std::size_t shift = 3 * std::size_t(s);
    const std::size_t last = 3 * std::size_t(width - 1);
    for (int y = 0; y < height; ++y) {
        RowCheckpoint(y);
        // Plain pointers on purpose: on the first and last rows out is also a sample row, and
        // reading in byte order then sees the left pixels rewritten and the right ones not.
        std::uint8_t* out = picture.RowPtr(y);
        const std::uint8_t* lower = picture.RowPtr(std::min(y + s, height - 1));
        const std::uint8_t* upper = picture.RowPtr(std::max(y - s, 0));
        for (int x = 0; x < leftEnd; ++x) {
            const std::size_t i = 3 * std::size_t(x);
            const std::size_t right = std::min(i + shift, last);
            for (std::size_t c = 0; c < 3; ++c) AverageByte(out, lower, upper, i + c, c, right + c);
        }
        const std::size_t interiorEnd = 3 * std::size_t(rightStart);
        for (std::size_t i = 3 * std::size_t(leftEnd); i < interiorEnd; ++i)
            out[i] = std::uint8_t(
                (lower[i + shift] + upper[i + shift] + lower[i - shift] + upper[i - shift]) >> 2);
        for (int x = rightStart; x < width; ++x) {
            const std::size_t i = 3 * std::size_t(x);
            for (std::size_t c = 0; c < 3; ++c)
                AverageByte(out, lower, upper, i + c, i - shift + c, last + c);
        }
    }
}

void BlurPasses(Bitmap24& picture, int passes) {
    for (int s = passes; s >= 1; --s) CornerAverage(picture, s);
}

}  // namespace pa

#pragma once
// Pixel helpers every effect shares. Rules stated once here:
// - every real-to-integer conversion rounds half to even;
// - results that can leave 0..255 are clamped before they are stored;
// - pixels are visited from the top row down, left to right.
#include <array>
#include <cstdint>
#include <vector>

#include "Bitmap24.h"
#include "RowPass.h"

namespace pa {

// One colour: red in bits 0-7, green 8-15, blue 16-23.
using ColorValue = std::uint32_t;

constexpr std::uint8_t RedOf(ColorValue c) {
    return std::uint8_t(c & 0xFF);
}
constexpr std::uint8_t GreenOf(ColorValue c) {
    return std::uint8_t((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(ColorValue c) {
    return std::uint8_t((c >> 16) & 0xFF);
}
constexpr ColorValue MakeColor(int red, int green, int blue) {
    return ColorValue(red & 0xFF) | ColorValue(green & 0xFF) << 8 | ColorValue(blue & 0xFF) << 16;
}

constexpr int ClampInt(int value, int low, int high) {
    return value > high ? high : (value < low ? low : value);
}

// Nearest integer; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4, -63.5 -> -64).
std::int64_t RoundHalfEven(double x);
std::int64_t RoundHalfEven(long double x);

Bitmap24 CopyBitmap(const Bitmap24& source);

// Nearest-pixel resize of the whole source onto the whole destination, aspect not kept:
// destination column x takes source column floor(x * srcW / dstW), and likewise for rows.
Bitmap24 StretchNearest(const Bitmap24& source, int width, int height);

// One byte-to-byte table per channel.
using ByteTable = std::array<std::uint8_t, 256>;
// Replaces every blue, green and red value through its own channel's table.
void ApplyChannelTables(Bitmap24& picture, const ByteTable& blue, const ByteTable& green,
                        const ByteTable& red);
RowPass ChannelTablesPass(const ByteTable& blue, const ByteTable& green, const ByteTable& red);

// The source column (or row) each destination column (or row) takes under StretchNearest.
std::vector<int> NearestMap(int sourceSize, int destinationSize);

}  // namespace pa

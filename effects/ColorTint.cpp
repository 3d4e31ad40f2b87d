/*
 * Builds three 256-entry byte tables per tint, one per channel, each adding a quarter of that
 * channel's tint component, and applies them to every pixel as a row pass.
 */
#include "ColorTint.h"

#include <array>
#include <cstdint>

#include "Pixels.h"

namespace pa {

namespace {

struct Tint {
    int red, green, blue;
};

// Entries are red, green, blue; ColorTintPass hands the tables over as blue, green, red to match
// the pixel byte order.
constexpr std::array<Tint, 10> kTints{{{172, 255, 172},
                                       {185, 255, 85},
                                       {125, 204, 247},
                                       {26, 165, 240},
                                       {255, 172, 172},
                                       {255, 85, 85},
                                       {172, 172, 255},
                                       {85, 85, 255},
                                       {255, 172, 32},
                                       {20, 20, 185}}};

constexpr double kTintWeight = 0.25;

ByteTable MakeTintTable(int tint) {
    ByteTable table{};
    const double quarter = tint * kTintWeight;  // exact: a byte over four
    for (int c = 0; c < 256; ++c)
        table[std::size_t(c)] = std::uint8_t(ClampInt(int(RoundHalfEven(quarter + c)), 0, 255));
    return table;
}

}  // namespace

RowPass ColorTintPass(int variant) {
    if (variant < 0 || variant >= int(kTints.size())) return {};
    const Tint& tint = kTints[std::size_t(variant)];
    return ChannelTablesPass(MakeTintTable(tint.blue), MakeTintTable(tint.green), MakeTintTable(tint.red));
}

void ColorTint(Bitmap24& target, int variant) {
    RunRowPass(target, ColorTintPass(variant));
}

}  // namespace pa

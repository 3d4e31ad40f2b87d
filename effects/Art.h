#pragma once
// The Art family: ten unrelated filters, one per variant, six of them tuned by the level slider.
#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "Bitmap24.h"
#include "RowPass.h"

namespace pa {

// The slider a variant shows: its range, and the start position, which is also the parameter
// the variant uses while the slider is hidden, so a cell, its first preview and an untouched
// replay agree.
struct ArtSliderRange {
    int minimum, maximum, start;
};

// The slider of each variant, indexed by variant: only 2, 4, 5, 6, 7 and 8 have one.
inline constexpr std::array<std::optional<ArtSliderRange>, 10> kArtSliders{{
    std::nullopt,                   // 0 relief, lower left
    std::nullopt,                   // 1 relief, upper left
    ArtSliderRange{2, 50, 2},       // 2 scatter radius
    std::nullopt,                   // 3 equalize
    ArtSliderRange{1, 30, 2},       // 4 blur passes
    ArtSliderRange{2, 100, 5},      // 5 mosaic block size
    ArtSliderRange{1, 100, 20},     // 6 contrast, tenths: 20 is a slope of 2.0
    ArtSliderRange{-255, 255, 50},  // 7 brightness offset
    ArtSliderRange{1, 1555, 1},     // 8 saturation factor
    std::nullopt,                   // 9 inversion
}};

// The slider of variant 2, 4, 5, 6, 7 or 8; none for the others.
std::optional<ArtSliderRange> ArtSlider(int variant);

// Runs variant 0..9 (any other does nothing) with the slider position or stored value, or the
// variant's start position when value is absent. Variant 6 divides the value by 10 as a real
// number. Scatter takes its pattern from random, or from a generator seeded by the clock.
void ArtPic(Bitmap24& target, int variant, std::optional<int> value);
void ArtPic(Bitmap24& target, int variant, std::optional<int> value, std::mt19937& random);
// The variants that change each row from that row alone (6 to 9), as ArtPic runs them; none for
// the others.
std::optional<RowPass> ArtRowPass(int variant, std::optional<int> value);

// Grey relief against the lower-left neighbour: P(x, y) - P(x - 1, y + 1) + 128, clamped;
// column 0 and the bottom row stay grey.
void ReliefLowerLeft(Bitmap24& target);
// The same against the upper-left neighbour of the grey picture; column 0 and the top row stay grey.
void ReliefUpperLeft(Bitmap24& target);

// Either relief as one top-down sweep behind and ahead of other work on the rows: each row turns
// grey when first needed and is rewritten from its grey neighbour; the same bytes.
void GatedReliefLowerLeft(Bitmap24& target, const RowGate& gate);
void GatedReliefUpperLeft(Bitmap24& target, const RowGate& gate);

// R(n): a uniformly drawn integer from 0 to n - 1, the one draw Scatter makes.
inline std::int64_t RandomBelow(std::mt19937& random, std::int64_t n) {
    return std::uniform_int_distribution<std::int64_t>(0, n - 1)(random);
}

// Each pixel (x, y) takes the colour of (x + dx, y + dy), dy = r - R(2r + 1) drawn before
// dx = r - R(2r + 1), each clamped to the picture so that no pixel comes from outside.
void Scatter(Bitmap24& target, int radius, std::mt19937& random);
void Scatter(Bitmap24& target, int radius);

// Histogram equalisation of each channel: c -> round-half-even(255 * count(<= c) / pixels).
void Equalize(Bitmap24& target);
// The counting half of Equalize, over the whole picture; the pass maps the rows.
RowPass EqualizePass(const Bitmap24& picture);

// Blocks of size x size from the top-left corner, each the colour of its top-left pixel;
// a size of 1 or less leaves the picture unchanged.
void Mosaic(Bitmap24& target, int size);

// Scales each channel's distance from the pixel's mean by about factor / 256 (256 keeps the
// picture, 1 makes it grey).
void Saturation(Bitmap24& target, int factor);
RowPass SaturationPass(int factor);

}  // namespace pa

/*
 * Tests ColorTint, which adds a fixed amount per variant to each channel of every pixel and clamps
 * at 255. The expected values are worked out on single pixels through TintOne. Half-way sums round
 * to even, so variant 3's red amount of 6.5 adds 6 or 7 depending on the starting value.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Fixtures.h"
#include "effects/ColorTint.h"

namespace pa {
namespace {

using test::Bgr;
using test::MakeGradient;
using test::MakeUniform;
using test::PixelAt;
using test::SamePixels;
using test::SetPixel;

// Applies the tint `times` times to a 1x1 picture, so repeated passes each round on their own.
Bgr TintOne(Bgr in, int variant, int times = 1) {
    Bitmap24 picture(1, 1);
    SetPixel(picture, 0, 0, in);
    for (int i = 0; i < times; ++i) ColorTint(picture, variant);
    return PixelAt(picture, 0, 0);
}

// On black the result is exactly the amount each variant adds. White must stay white, since every
// sum clamps back to 255.
TEST(ColorTint, AddsTheRoundedQuarterOfEachTint) {
    // What each variant adds to black (red of variant 3: 6.5 goes to the even 6).
    const struct {
        const char* name;
        Bgr want;
    } kOnBlack[] = {{"0", {43, 64, 43}}, {"1", {21, 64, 46}}, {"2", {62, 51, 31}}, {"3", {60, 41, 6}},
                    {"4", {43, 43, 64}}, {"5", {21, 21, 64}}, {"6", {64, 43, 43}}, {"7", {64, 21, 21}},
                    {"8", {8, 43, 64}},  {"9", {46, 5, 5}}};
    for (int variant = 0; variant < 10; ++variant) {
        SCOPED_TRACE(kOnBlack[variant].name);
        const Bgr got = TintOne({0, 0, 0}, variant), want = kOnBlack[variant].want;
        EXPECT_EQ(got.b, want.b);
        EXPECT_EQ(got.g, want.g);
        EXPECT_EQ(got.r, want.r);
        const Bgr white = TintOne({255, 255, 255}, variant);
        // A total of 765 needs all three channels at 255.
        EXPECT_EQ(white.b + white.g + white.r, 3 * 255) << "white stays white";
    }
}

TEST(ColorTint, Variant3RedHalfGoesToEven) {
    const struct {
        const char* name;
        int red, want;
    } kCases[] = {{"2 + 6.5 = 8.5 to 8", 2, 8},  {"1 + 6.5 = 7.5 to 8", 1, 8},
                  {"100 even adds 6", 100, 106}, {"101 odd adds 7", 101, 108},
                  {"250 clamps", 250, 255},      {"248 + 6.5 = 254.5 to 254", 248, 254}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TintOne({0, 0, c.red}, 3).r, c.want);
    }
}

// Variant 9 adds 46 to blue and 5 to green and red, so 100 becomes 146, 105 and 105.
TEST(ColorTint, Variant9OnMidGrey) {
    const Bgr got = TintOne({100, 100, 100}, 9);
    EXPECT_EQ(got.r, 105);
    EXPECT_EQ(got.g, 105);
    EXPECT_EQ(got.b, 146);
}

// Two passes of variant 0 add 43 + 43 = 86 to red and blue and 64 + 64 = 128 to green.
TEST(ColorTint, TwiceAddsTwiceWithItsOwnRounding) {
    const Bgr black = TintOne({0, 0, 0}, 0, 2);
    EXPECT_EQ(black.r, 86);
    EXPECT_EQ(black.g, 128);
    EXPECT_EQ(black.b, 86);
    // Variant 3 red from 0: 6, then 6 + 6.5 = 12.5 to 12.
    EXPECT_EQ(TintOne({0, 0, 0}, 3, 2).r, 12);
    // Green of variant 0 clamps on the second pass: 200 -> 255 -> 255.
    EXPECT_EQ(TintOne({0, 200, 0}, 0, 2).g, 255);
}

// The expected picture adds variant 9's amounts, 46 to blue and 5 to green and red, each capped at
// 255.
TEST(ColorTint, EveryPixelOfAPictureIsTinted) {
    Bitmap24 picture = MakeGradient(7, 4);
    Bitmap24 expected = picture;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) {
            const Bgr p = PixelAt(expected, x, y);
            SetPixel(expected, x, y,
                     {std::min(p.b + 46, 255), std::min(p.g + 5, 255), std::min(p.r + 5, 255)});
        }
    ColorTint(picture, 9);
    EXPECT_TRUE(SamePixels(picture, expected));
}

// Variants -1 and 10 must leave a picture unchanged, and an empty picture must stay empty.
TEST(ColorTint, UnknownVariantsChangeNothing) {
    for (int variant : {-1, 10}) {
        SCOPED_TRACE(variant);
        Bitmap24 picture = MakeGradient(7, 4);
        ColorTint(picture, variant);
        EXPECT_TRUE(SamePixels(picture, MakeGradient(7, 4)));
    }
    Bitmap24 empty;
    ColorTint(empty, 0);
    EXPECT_TRUE(empty.Empty());
}

}  // namespace
}  // namespace pa

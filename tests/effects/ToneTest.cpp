/*
 * Tests the tone operations. GrayScale must match a rule computed in long double with rounding
 * half to even, and GrayOf must agree with it. LinearLevels maps each channel by a rounded line
 * and clamps to 0 to 255. CornerAverage is one in-place blur pass that reads pixels it has already
 * rewritten. BlurPasses runs passes at distances from n down to 1. A literal reference pass, which
 * clamps each index and reads the picture as it stands, defines what CornerAverage must produce.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Fixtures.h"
#include "effects/Pixels.h"
#include "effects/Tone.h"

namespace pa {
namespace {

using test::Bgr;
using test::MakeGradient;
using test::MakeUniform;
using test::PixelAt;
using test::SamePixels;
using test::SetPixel;

// The grey rule exactly as stated: extended constants, products and sums, red + green first.
int ExtendedGrey(int red, int green, int blue) {
    // The constants and products are long double and red plus green is added first, so
    // exact-looking ties such as 0.3 * 255 = 76.5 round as the rule states.
    return int(RoundHalfEven((0.3L * red + 0.59L * green) + 0.11L * blue));
}

// For example, red 255 gives 76.5, which rounds to 76, while blue 50 gives 5.5 and red 5 gives
// 1.5, which round up to 6 and 2.
TEST(GrayScale, RoundsTheExtendedSumHalfToEven) {
    const struct {
        const char* name;
        Bgr in;
        int want;
    } kCases[] = {{"pure red is exactly 76.5", {0, 0, 255}, 76},
                  {"blue 50 is exactly 5.5", {50, 0, 0}, 6},
                  {"pure green 150.45", {0, 255, 0}, 150},
                  {"pure blue 28.05", {255, 0, 0}, 28},
                  {"white stays", {255, 255, 255}, 255},
                  {"grey 10 stays", {10, 10, 10}, 10},
                  {"black stays", {0, 0, 0}, 0},
                  {"red 5 is 1.5", {0, 0, 5}, 2},
                  {"mixed 105.87", {17, 100, 150}, 106}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 picture(1, 1);
        SetPixel(picture, 0, 0, c.in);
        GrayScale(picture);
        const Bgr got = PixelAt(picture, 0, 0);
        EXPECT_EQ(got.b, c.want);
        EXPECT_EQ(got.g, c.want);
        EXPECT_EQ(got.r, c.want);
        EXPECT_EQ(ExtendedGrey(c.in.r, c.in.g, c.in.b), c.want) << "the rule itself";
    }
}

// Every colour once, in one 4096 x 4096 picture: the whole-byte shortcut must agree with the
// extended rule everywhere, ties included.
TEST(GrayScale, MatchesTheExtendedRuleForEveryColour) {
    // 4096 * 4096 is 2 to the 24th, one pixel per 24-bit colour. Blue is the low byte of x. Green
    // combines the low 4 bits of y with the top 4 bits of x. Red is y shifted down by 4.
    Bitmap24 picture(4096, 4096);
    for (int y = 0; y < 4096; ++y) {
        std::uint8_t* p = picture.RowPtr(y);
        for (int x = 0; x < 4096; ++x, p += 3) {
            p[0] = std::uint8_t(x & 255);
            p[1] = std::uint8_t(((y & 15) << 4) | (x >> 8));
            p[2] = std::uint8_t(y >> 4);
        }
    }
    GrayScale(picture);
    for (int y = 0; y < 4096; ++y) {
        const std::uint8_t* p = picture.RowPtr(y);
        for (int x = 0; x < 4096; ++x, p += 3) {
            const int red = y >> 4, green = ((y & 15) << 4) | (x >> 8), blue = x & 255;
            const int want = ExtendedGrey(red, green, blue);
            // FAIL stops at the first wrong pixel instead of listing millions.
            if (p[0] != want || p[1] != want || p[2] != want)
                FAIL() << "red " << red << " green " << green << " blue " << blue << " gave " << int(p[0])
                       << ", " << int(p[1]) << ", " << int(p[2]) << "; expected " << want;
        }
    }
}

TEST(GrayScale, GrayOfAgreesWithThePicture) {
    Bitmap24 picture = MakeGradient(7, 4);
    const Bitmap24 before = picture;
    GrayScale(picture);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) {
            const Bgr in = PixelAt(before, x, y);
            EXPECT_EQ(PixelAt(picture, x, y).g, GrayOf(in.r, in.g, in.b)) << x << "," << y;
        }
}

// The cases fit an intercept c0 = 127 * (1 - slope), rounded half to even, so 63.5 gives 64 at
// slope 0.5 and -317.5 gives -318 at slope 3.5. The output is slope * p + c0 rounded again, plus
// the offset, clamped to 0 to 255. Inversion thus maps p to 254 - p.
TEST(LinearLevels, MapsEachValueByTheRoundedLine) {
    const struct {
        const char* name;
        int offset;
        double slope;
        int p, want;
    } kCases[] = {
        {"inversion of 0 is 254", 0, -1.0, 0, 254},
        {"inversion of 100", 0, -1.0, 100, 154},
        {"inversion of 254", 0, -1.0, 254, 0},
        {"inversion of 255 clamps", 0, -1.0, 255, 0},
        {"contrast 2: 63 clamps", 0, 2.0, 63, 0},
        {"contrast 2: 64", 0, 2.0, 64, 1},
        {"contrast 2: 100", 0, 2.0, 100, 73},
        {"contrast 2: 191 clamps", 0, 2.0, 191, 255},
        {"contrast 2: 192 clamps", 0, 2.0, 192, 255},
        {"contrast 0.5: c0 63.5 to 64, 64.5 to even", 0, 0.5, 1, 64},
        {"contrast 0.5: 65.5 to even", 0, 0.5, 3, 66},
        {"contrast 0.3: just below 93.5 in extended", 0, 0.3, 15, 93},
        {"contrast 1.5: c0 -63.5 to -64, then 0.5 to even", 0, 1.5, 43, 0},
        {"contrast 1.5: 100", 0, 1.5, 100, 86},
        {"contrast 3.5: c0 -317.5 to -318", 0, 3.5, 100, 32},
        {"brightness 50: 200", 50, 1.0, 200, 250},
        {"brightness 50: 210 clamps", 50, 1.0, 210, 255},
        {"brightness -255 blacks white", -255, 1.0, 255, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 picture = MakeUniform(2, 1, std::uint8_t(c.p), std::uint8_t(c.p), std::uint8_t(c.p));
        LinearLevels(picture, c.offset, c.slope);
        EXPECT_TRUE(SamePixels(
            picture, MakeUniform(2, 1, std::uint8_t(c.want), std::uint8_t(c.want), std::uint8_t(c.want))));
    }
}

// Each channel follows 254 - c from its own value: 10 gives 244, 100 gives 154 and 250 gives 4.
TEST(LinearLevels, ChangesEachChannelFromItsOwnValue) {
    Bitmap24 picture(1, 1);
    SetPixel(picture, 0, 0, {10, 100, 250});
    LinearLevels(picture, 0, -1.0);
    const Bgr got = PixelAt(picture, 0, 0);
    EXPECT_EQ(got.b, 244);
    EXPECT_EQ(got.g, 154);
    EXPECT_EQ(got.r, 4);
}

// One pass of the blur literally: clamp every index, read the four samples from the picture as
// it is now, then write the pixel.
void ReferenceCornerAverage(Bitmap24& picture, int s) {
    const int w = picture.Width(), h = picture.Height();
    for (int y = 0; y < h; ++y) {
        const int lower = ClampInt(y + s, 0, h - 1), upper = ClampInt(y - s, 0, h - 1);
        for (int x = 0; x < w; ++x) {
            const int right = ClampInt(x + s, 0, w - 1), left = ClampInt(x - s, 0, w - 1);
            const Bgr a = PixelAt(picture, right, lower), b = PixelAt(picture, right, upper),
                      c = PixelAt(picture, left, lower), d = PixelAt(picture, left, upper);
            SetPixel(
                picture, x, y,
                {(a.b + b.b + c.b + d.b) >> 2, (a.g + b.g + c.g + d.g) >> 2, (a.r + b.r + c.r + d.r) >> 2});
        }
    }
}

// The distances reach and pass the width and height, up to 1 << 30, so every sample clamps to the
// border.
TEST(CornerAverage, FollowsTheInPlaceReadingOrder) {
    const struct {
        const char* name;
        int width, height, distance;
    } kCases[] = {{"one pixel", 1, 1, 1},           {"one row", 9, 1, 2},
                  {"one column", 1, 9, 2},          {"odd 7x4 at 1", 7, 4, 1},
                  {"odd 7x4 at 3", 7, 4, 3},        {"wider than tall at 5", 13, 4, 5},
                  {"taller at 5", 4, 13, 5},        {"distance past both", 6, 5, 30},
                  {"distance = width", 5, 9, 5},    {"distance = width - 1", 6, 9, 5},
                  {"wide interior at 2", 40, 7, 2}, {"huge distance", 3, 2, 1 << 30}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 picture = MakeGradient(c.width, c.height);
        Bitmap24 expected = picture;
        ReferenceCornerAverage(expected, c.distance);
        CornerAverage(picture, c.distance);
        EXPECT_TRUE(SamePixels(picture, expected));
    }
}

TEST(CornerAverage, ReadsRewrittenPixelsToTheLeftOnTheSameRow) {
    // One row at distance 1: both sample rows are the row itself. A pass over a copy would give
    // 50, 100, 70, 120.
    Bitmap24 picture(4, 1);
    const int in[] = {0, 100, 200, 40};
    for (int x = 0; x < 4; ++x) SetPixel(picture, x, 0, {in[x], in[x], in[x]});
    CornerAverage(picture, 1);
    // The values come from left samples already rewritten. At x = 2 the pass reads 125 from the
    // left and 40 from the right: (40 + 40 + 125 + 125) >> 2 = 82. At x = 3 it reads 82 from the
    // left: 244 >> 2 = 61.
    const int want[] = {50, 125, 82, 61};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(picture, x, 0).g, want[x]) << "column " << x;
}

TEST(CornerAverage, ReadsRewrittenRowsAbove) {
    // One column: row 1 reads row 0 rewritten, row 2 reads itself unwritten and row 1 rewritten.
    Bitmap24 picture(1, 3);
    const int in[] = {0, 100, 200};
    for (int y = 0; y < 3; ++y) SetPixel(picture, 0, y, {in[y], in[y], in[y]});
    CornerAverage(picture, 1);
    // Row 1 averages the rewritten 50 above with 200 below: (250 * 2) >> 2 = 125. Row 2 clamps its
    // lower sample to itself: (325 * 2) >> 2 = 162.
    const int want[] = {50, 125, 162};
    for (int y = 0; y < 3; ++y) EXPECT_EQ(PixelAt(picture, 0, y).r, want[y]) << "row " << y;
}

// On a uniform picture the four equal samples average back to themselves, and an empty picture
// must pass through without change.
TEST(CornerAverage, LeavesUniformAndEmptyPicturesAlone) {
    Bitmap24 uniform = MakeUniform(7, 4, 9, 99, 199);
    CornerAverage(uniform, 2);
    EXPECT_TRUE(SamePixels(uniform, MakeUniform(7, 4, 9, 99, 199)));
    Bitmap24 empty;
    CornerAverage(empty, 2);
    EXPECT_TRUE(empty.Empty());
}

// The reversed order is computed only to prove that the fixture can tell the two orders apart.
TEST(BlurPasses, RunsDistancesFromNDownToOne) {
    const Bitmap24 source = MakeGradient(11, 8);
    Bitmap24 expected = source;
    for (int s : {3, 2, 1}) ReferenceCornerAverage(expected, s);
    Bitmap24 reversed = source;
    for (int s : {1, 2, 3}) ReferenceCornerAverage(reversed, s);
    ASSERT_FALSE(SamePixels(reversed, expected)) << "the fixture must tell the orders apart";

    Bitmap24 picture = source;
    BlurPasses(picture, 3);
    EXPECT_TRUE(SamePixels(picture, expected));
}

// A pass count of zero or less leaves the picture unchanged.
TEST(BlurPasses, DoesNothingBelowOnePass) {
    for (int n : {0, -1}) {
        SCOPED_TRACE(n);
        Bitmap24 picture = MakeGradient(7, 4);
        BlurPasses(picture, n);
        EXPECT_TRUE(SamePixels(picture, MakeGradient(7, 4)));
    }
}

// Thirty passes on a 61 x 37 picture check a long chain of distances against the reference.
TEST(BlurPasses, ThirtyPassesMatchTheReference) {
    Bitmap24 picture = MakeGradient(61, 37);
    Bitmap24 expected = picture;
    for (int s = 30; s >= 1; --s) ReferenceCornerAverage(expected, s);
    BlurPasses(picture, 30);
    EXPECT_TRUE(SamePixels(picture, expected));
}

}  // namespace
}  // namespace pa

/*
 * Tests the art effects. It checks ArtSlider's slider range for each variant, and how ArtPic maps
 * a variant number and an optional value to a filter. It also checks each filter (relief, scatter,
 * equalize, mosaic, saturation) against a reference built here or against pixel values worked out
 * by hand. Most tests are tables whose rows run under SCOPED_TRACE, so a failure names its case.
 * Scatter tests seed two std::mt19937 generators alike, so the filter and the reference draw the
 * same numbers in the same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <tuple>
#include <utility>

#include "Fixtures.h"
#include "effects/Art.h"
#include "effects/Pixels.h"
#include "effects/Tone.h"

namespace pa {
namespace {

using test::Bgr;
using test::MakeGradient;
using test::MakeGrey;
using test::MakeUniform;
using test::PixelAt;
using test::SamePixels;
using test::SetPixel;

// Blue and green name the pixel's own column and row, so a moved pixel tells where it came from.
Bitmap24 MakeLabelled(int width, int height) {
    Bitmap24 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(picture, x, y, {x, y, 99});
    return picture;
}

// Both reliefs, equalize, inversion and numbers outside 0..9 must give an empty optional. Every
// other variant gives its minimum, maximum and start.
TEST(ArtSlider, RangesAndStartsPerVariant) {
    const struct {
        const char* name;
        int variant;
        bool has;
        ArtSliderRange want;
    } kCases[] = {{"relief lower left", 0, false, {}},   {"relief upper left", 1, false, {}},
                  {"scatter", 2, true, {2, 50, 2}},      {"equalize", 3, false, {}},
                  {"blur", 4, true, {1, 30, 2}},         {"mosaic", 5, true, {2, 100, 5}},
                  {"contrast", 6, true, {1, 100, 20}},   {"brightness", 7, true, {-255, 255, 50}},
                  {"saturation", 8, true, {1, 1555, 1}}, {"inversion", 9, false, {}},
                  {"below the table", -1, false, {}},    {"above the table", 10, false, {}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto got = ArtSlider(c.variant);
        ASSERT_EQ(got.has_value(), c.has);
        // Rows without a slider stop here, since their want range is default-constructed and is
        // not compared.
        if (!got) continue;
        EXPECT_EQ(got->minimum, c.want.minimum);
        EXPECT_EQ(got->maximum, c.want.maximum);
        EXPECT_EQ(got->start, c.want.start);
    }
}

// Each row runs ArtPic on one gradient and the named filter directly on an identical gradient;
// matching pixels show which filter the variant picks and how its value is mapped. For contrast,
// value 35 becomes the factor 3.5, and a missing value falls back to the slider start, 20, giving
// 2.0.
TEST(ArtPic, EachVariantRunsItsFilterWithItsParameter) {
    using Filter = std::function<void(Bitmap24&)>;
    const struct {
        const char* name;
        int variant;
        std::optional<int> value;
        Filter filter;
    } kCases[] = {
        {"relief lower left", 0, std::nullopt, ReliefLowerLeft},
        {"relief upper left ignores a value", 1, 7, ReliefUpperLeft},
        {"equalize", 3, std::nullopt, Equalize},
        {"blur default 2", 4, std::nullopt, [](Bitmap24& b) { BlurPasses(b, 2); }},
        {"blur 7", 4, 7, [](Bitmap24& b) { BlurPasses(b, 7); }},
        {"mosaic default 5", 5, std::nullopt, [](Bitmap24& b) { Mosaic(b, 5); }},
        {"mosaic 3", 5, 3, [](Bitmap24& b) { Mosaic(b, 3); }},
        {"contrast default 2.0", 6, std::nullopt, [](Bitmap24& b) { LinearLevels(b, 0, 2.0); }},
        {"contrast 35 is 3.5", 6, 35, [](Bitmap24& b) { LinearLevels(b, 0, 3.5); }},
        {"contrast 3 is the double nearest 0.3", 6, 3, [](Bitmap24& b) { LinearLevels(b, 0, 0.3); }},
        {"brightness default 50", 7, std::nullopt, [](Bitmap24& b) { LinearLevels(b, 50, 1.0); }},
        {"brightness -40", 7, -40, [](Bitmap24& b) { LinearLevels(b, -40, 1.0); }},
        {"saturation default 1", 8, std::nullopt, [](Bitmap24& b) { Saturation(b, 1); }},
        {"saturation 700", 8, 700, [](Bitmap24& b) { Saturation(b, 700); }},
        {"inversion", 9, std::nullopt, [](Bitmap24& b) { LinearLevels(b, 0, -1.0); }},
        {"inversion whatever the value", 9, 35, [](Bitmap24& b) { LinearLevels(b, 0, -1.0); }},
        {"variant 10 does nothing", 10, 5, [](Bitmap24&) {}},
        {"variant -1 does nothing", -1, std::nullopt, [](Bitmap24&) {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Two separately built gradients of the same size, so each side is filtered on its own
        // copy.
        Bitmap24 picture = MakeGradient(23, 17), expected = MakeGradient(23, 17);
        ArtPic(picture, c.variant, c.value);
        c.filter(expected);
        EXPECT_TRUE(SamePixels(picture, expected));
    }
}

// Both generators start from seed 42. If ArtPic drew an extra number before scattering, or used
// another radius, the pictures would differ. A missing value must use the slider start, 2.
TEST(ArtPic, ScatterTakesTheRadiusAndTheGivenGenerator) {
    const struct {
        const char* name;
        std::optional<int> value;
        int radius;
    } kCases[] = {{"default 2", std::nullopt, 2}, {"radius 9", 9, 9}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::mt19937 a(42), b(42);
        Bitmap24 picture = MakeGradient(23, 17), expected = MakeGradient(23, 17);
        ArtPic(picture, 2, c.value, a);
        Scatter(expected, c.radius, b);
        EXPECT_TRUE(SamePixels(picture, expected));
    }
}

// The expected outputs pin exact rounding. With the default contrast, 63 and 192 land on 0 and 255
// at the two clamps. Inversion maps 0 to 254 but 255 to 0.
TEST(ArtPic, ContrastAndBrightnessAndInversionValues) {
    const struct {
        const char* name;
        int variant;
        std::optional<int> value;
        int in, want;
    } kCases[] = {{"contrast default: 100", 6, std::nullopt, 100, 73},
                  {"contrast default: 63", 6, std::nullopt, 63, 0},
                  {"contrast default: 192", 6, std::nullopt, 192, 255},
                  {"contrast 15: c0 -64, 43 gives 0.5 to 0", 6, 15, 43, 0},
                  {"brightness -255 blacks white", 7, -255, 255, 0},
                  {"brightness default adds 50", 7, std::nullopt, 100, 150},
                  {"inversion of 0", 9, std::nullopt, 0, 254},
                  {"inversion of 255", 9, std::nullopt, 255, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A 2x2 picture of one grey value, so every pixel and channel must come out the same.
        Bitmap24 picture = MakeGrey(2, 2, c.in);
        ArtPic(picture, c.variant, c.value);
        EXPECT_TRUE(SamePixels(picture, MakeGrey(2, 2, c.want)));
    }
}

// The reliefs from a grey copy that nothing rewrites: P(x, y) - P(x - 1, y + dy) + 128.
Bitmap24 ReferenceRelief(const Bitmap24& source, int dy) {
    // Only the grey copy is read, so each output uses neighbours no earlier step has changed.
    // Column 0, and the row whose neighbour row falls outside, keep their plain grey.
    Bitmap24 grey = source;
    GrayScale(grey);
    Bitmap24 out = grey;
    for (int y = 0; y < grey.Height(); ++y)
        for (int x = 1; x < grey.Width(); ++x) {
            // With dy = 1 the bottom row has no neighbour row; with dy = -1 the top row has none.
            if (y + dy < 0 || y + dy >= grey.Height()) continue;
            // Green alone stands for the grey, since the uniform test expects equal channels after
            // GrayScale. For example, 200 against 100 gives 200 - 100 + 128 = 228.
            const int v = ClampInt(PixelAt(grey, x, y).g - PixelAt(grey, x - 1, y + dy).g + 128, 0, 255);
            SetPixel(out, x, y, {v, v, v});
        }
    return out;
}

// A 1-pixel-wide picture has no left neighbours, and a 1-row picture has no neighbour rows, so
// both must come out as the plain grey picture.
TEST(Relief, ComparesWithTheUnchangedGreyNeighbour) {
    const struct {
        const char* name;
        void (*filter)(Bitmap24&);
        int dy;
    } kCases[] = {{"lower left", ReliefLowerLeft, 1}, {"upper left", ReliefUpperLeft, -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        for (auto [w, h] : {std::pair{7, 4}, std::pair{1, 5}, std::pair{6, 1}, std::pair{31, 19}}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h);
            const Bitmap24 source = MakeGradient(w, h);
            Bitmap24 picture = source;
            c.filter(picture);
            EXPECT_TRUE(SamePixels(picture, ReferenceRelief(source, c.dy)));
        }
    }
}

TEST(Relief, UniformBecomes128ExceptTheKeptEdges) {
    // Grey of (blue 50, green 60, red 70) is 5.5 + 35.4 + 21 = 61.9 -> 62.
    const struct {
        const char* name;
        void (*filter)(Bitmap24&);
        int keptRow;
    } kCases[] = {{"lower left keeps the bottom row", ReliefLowerLeft, 3},
                  {"upper left keeps the top row", ReliefUpperLeft, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 picture = MakeUniform(7, 4, 50, 60, 70);
        c.filter(picture);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 7; ++x) {
                // Inside, 62 - 62 + 128 = 128. Column 0 and the row without a neighbour keep the
                // grey 62.
                const int want = (x == 0 || y == c.keptRow) ? 62 : 128;
                const Bgr got = PixelAt(picture, x, y);
                ASSERT_TRUE(got.b == want && got.g == want && got.r == want)
                    << x << "," << y << ": " << got.g;
            }
    }
}

// Each row sets the pixel at (px, py) to grey p and its diagonal neighbour at (nx, ny) to n. 0 -
// 255 + 128 clamps to 0, 255 - 0 + 128 clamps to 255, and 200 - 100 + 128 gives 228.
TEST(Relief, DifferencesClampAtBothEnds) {
    const struct {
        const char* name;
        void (*filter)(Bitmap24&);
        int px, py, nx, ny, p, n, want;
    } kCases[] = {{"lower left: 0 against 255", ReliefLowerLeft, 1, 0, 0, 1, 0, 255, 0},
                  {"lower left: 255 against 0", ReliefLowerLeft, 1, 0, 0, 1, 255, 0, 255},
                  {"upper left: 0 against 255", ReliefUpperLeft, 1, 1, 0, 0, 0, 255, 0},
                  {"upper left: 255 against 0", ReliefUpperLeft, 1, 1, 0, 0, 255, 0, 255},
                  {"upper left: 200 against 100", ReliefUpperLeft, 1, 1, 0, 0, 200, 100, 228}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 picture = MakeGrey(2, 2, 128);
        SetPixel(picture, c.px, c.py, {c.p, c.p, c.p});
        SetPixel(picture, c.nx, c.ny, {c.n, c.n, c.n});
        c.filter(picture);
        // Red is enough to check, because the relief output is grey.
        EXPECT_EQ(PixelAt(picture, c.px, c.py).r, c.want);
    }
}

// Scatter as stated, drawing from the same generator in the same order.
Bitmap24 ReferenceScatter(const Bitmap24& source, int r, std::mt19937& random) {
    // For each pixel, dy is drawn first and then dx, each as r minus a draw below 2r + 1, so in
    // -r..r. Each offset is then clamped so the source pixel lies inside the picture. All reads
    // come from the untouched source.
    Bitmap24 out = source;
    const int w = source.Width(), h = source.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dy = r - int(RandomBelow(random, 2 * r + 1));
            // Clamping instead of redrawing keeps exactly two draws per pixel, so both generators
            // stay in step. At y = 0 with r = 2, offsets -2 and -1 both become 0.
            if (dy < -y)
                dy = -y;
            else if (dy > h - 1 - y)
                dy = h - 1 - y;
            int dx = r - int(RandomBelow(random, 2 * r + 1));
            if (dx < -x)
                dx = -x;
            else if (dx > w - 1 - x)
                dx = w - 1 - x;
            SetPixel(out, x, y, PixelAt(source, x + dx, y + dy));
        }
    return out;
}

// Labelled sources make each moved pixel show its origin, so matching the reference pins both the
// draw order and the clamping. Radius 9 on a 5x3 picture clamps nearly every draw.
TEST(Scatter, DrawsTheRowOffsetFirstAndClampsToTheBorder) {
    const struct {
        const char* name;
        int width, height, radius;
    } kCases[] = {{"odd picture, radius 2", 7, 4, 2},
                  {"radius past the picture", 5, 3, 9},
                  {"one row", 12, 1, 3},
                  {"wide, radius 50", 120, 60, 50}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::mt19937 a(2007), b(2007);
        const Bitmap24 source = MakeLabelled(c.width, c.height);
        Bitmap24 picture = source;
        Scatter(picture, c.radius, a);
        EXPECT_TRUE(SamePixels(picture, ReferenceScatter(source, c.radius, b)));
    }
}

// With radius 2, no pixel may move more than 2 either way. Pixels at least 2 from every border are
// never clamped, so all 5 x 5 = 25 offsets should appear among them.
TEST(Scatter, TakesEveryOffsetWithinTheRadiusAndNoneBeyond) {
    std::mt19937 random(5);
    Bitmap24 picture = MakeLabelled(64, 64);
    Scatter(picture, 2, random);
    std::set<std::pair<int, int>> inner;
    int topRowFromRow0 = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Bgr p = PixelAt(picture, x, y);
            ASSERT_LE(std::abs(p.b - x), 2) << x << "," << y;
            ASSERT_LE(std::abs(p.g - y), 2) << x << "," << y;
            if (x >= 2 && x < 62 && y >= 2 && y < 62) inner.insert({p.b - x, p.g - y});
            // Counts row-0 pixels whose source is also row 0.
            if (y == 0 && p.g == 0) ++topRowFromRow0;
        }
    EXPECT_EQ(inner.size(), 25u);
    // At row 0, dy = 0 with probability 3/5 (offsets -2, -1 and 0 all stop there).
    EXPECT_GT(topRowFromRow0, 64 * 3 / 5 - 16);
    EXPECT_LT(topRowFromRow0, 64 * 3 / 5 + 16);
}

// In a 1x1 picture every offset clamps to 0. Radius 0 draws below 1, so every offset is already 0.
TEST(Scatter, KeepsOnePixelAndRadiusZero) {
    std::mt19937 random(1);
    Bitmap24 one = MakeGrey(1, 1, 77);
    Scatter(one, 2, random);
    EXPECT_TRUE(SamePixels(one, MakeGrey(1, 1, 77)));
    Bitmap24 picture = MakeGradient(7, 4);
    Scatter(picture, 0, random);
    EXPECT_TRUE(SamePixels(picture, MakeGradient(7, 4)));
}

// Equal seeds must give equal patterns, showing that Scatter draws only from the generator passed
// in.
TEST(Scatter, SameSeedSamePatternOtherSeedOther) {
    std::mt19937 a(3), b(3), c(4);
    Bitmap24 first = MakeLabelled(20, 20), second = MakeLabelled(20, 20), third = MakeLabelled(20, 20);
    Scatter(first, 3, a);
    Scatter(second, 3, b);
    Scatter(third, 3, c);
    EXPECT_TRUE(SamePixels(first, second));
    EXPECT_FALSE(SamePixels(first, third));
}

// Each value maps to 255 times its cumulative count over the total, rounded half to even: 255 / 2
// = 127.5 gives 128, 255 / 6 = 42.5 gives 42, and 255 * 3 / 4 = 191.25 gives 191. The highest
// value reaches the full count and so gives 255.
TEST(Equalize, SpreadsTheCumulativeCountOver255) {
    const struct {
        const char* name;
        int low, lowCount, high, highCount, wantLow, wantHigh;
    } kCases[] = {{"two pixels: 127.5 to even 128", 10, 1, 200, 1, 128, 255},
                  {"one of six: 42.5 to even 42", 10, 1, 200, 5, 42, 255},
                  {"three of four: 191.25", 30, 3, 31, 1, 191, 255}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // One row holding lowCount pixels at low, then highCount pixels at high.
        Bitmap24 picture(c.lowCount + c.highCount, 1);
        for (int x = 0; x < picture.Width(); ++x) {
            const int v = x < c.lowCount ? c.low : c.high;
            SetPixel(picture, x, 0, {v, v, v});
        }
        Equalize(picture);
        EXPECT_EQ(PixelAt(picture, 0, 0).g, c.wantLow);
        EXPECT_EQ(PixelAt(picture, picture.Width() - 1, 0).g, c.wantHigh);
    }
}

// Blue and green each form a two-pixel histogram, so they give 128 and 255 in opposite order. Red
// is 5 at both pixels, so its single value holds the full count and maps to 255.
TEST(Equalize, EachChannelHasItsOwnHistogram) {
    Bitmap24 picture(2, 1);
    SetPixel(picture, 0, 0, {10, 200, 5});
    SetPixel(picture, 1, 0, {200, 10, 5});
    Equalize(picture);
    const Bgr a = PixelAt(picture, 0, 0), b = PixelAt(picture, 1, 0);
    EXPECT_EQ(std::tie(a.b, a.g, a.r), std::make_tuple(128, 255, 255));
    EXPECT_EQ(std::tie(b.b, b.g, b.r), std::make_tuple(255, 128, 255));
}

TEST(Equalize, CountsBeyond31BitsOfProduct) {
    // 8,499,000 of 9,000,000 pixels at 10: 255 * 8,499,000 overflows 32 bits; 240.805 -> 241.
    Bitmap24 picture = MakeGrey(3000, 3000, 200);
    // The first 2833 rows of 3000 pixels make 8,499,000 pixels at 10; the rest stay at 200.
    for (int y = 0; y < 2833; ++y) std::fill_n(picture.RowPtr(y), picture.RowBytes(), std::uint8_t(10));
    Equalize(picture);
    EXPECT_EQ(PixelAt(picture, 0, 0).r, 241);
    EXPECT_EQ(PixelAt(picture, 2999, 2999).r, 255);
}

// Each expected pixel is copied from (x - x % size, y - y % size), the top-left corner of its
// block. With size 5, a width of 12 gives blocks starting at 0, 5 and 10, the last one 2 wide.
TEST(Mosaic, FillsBlocksFromTheirTopLeftPixel) {
    const struct {
        const char* name;
        int width, height, size;
    } kCases[] = {{"5 on 12x12: blocks of 5, 5 and 2", 12, 12, 5},
                  {"3 on odd 7x4", 7, 4, 3},
                  {"size past the picture", 7, 4, 100},
                  {"size 2 on one column", 1, 9, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Bitmap24 source = MakeGradient(c.width, c.height);
        Bitmap24 expected = source;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                SetPixel(expected, x, y, PixelAt(source, x - x % c.size, y - y % c.size));
        Bitmap24 picture = source;
        Mosaic(picture, c.size);
        EXPECT_TRUE(SamePixels(picture, expected));
    }
}

// Size 1 makes each pixel its own block; sizes 0 and -3 must also leave the picture unchanged.
TEST(Mosaic, SizeOneOrLessChangesNothing) {
    for (int size : {1, 0, -3}) {
        SCOPED_TRACE(size);
        Bitmap24 picture = MakeGradient(7, 4);
        Mosaic(picture, size);
        EXPECT_TRUE(SamePixels(picture, MakeGradient(7, 4)));
    }
}

TEST(Saturation, ScalesTheDistanceFromTheMean) {
    const struct {
        const char* name;
        int factor;
        Bgr in, want;
    } kCases[] = {{"1 greys to the truncated mean", 1, {31, 20, 10}, {20, 20, 20}},
                  {"512 doubles the distance", 512, {0, 50, 100}, {0, 50, 150}},
                  {"128 halves it, truncating", 128, {0, 50, 101}, {25, 50, 75}},
                  {"1555 clamps", 1555, {0, 100, 200}, {0, 100, 255}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 picture(1, 1);
        SetPixel(picture, 0, 0, c.in);
        Saturation(picture, c.factor);
        const Bgr got = PixelAt(picture, 0, 0);
        EXPECT_EQ(got.b, c.want.b);
        EXPECT_EQ(got.g, c.want.g);
        EXPECT_EQ(got.r, c.want.r);
    }
}

// 256 / 256 is 1, so each channel keeps its distance from the mean.
TEST(Saturation, Factor256KeepsThePicture) {
    Bitmap24 picture = MakeGradient(16, 16);
    Saturation(picture, 256);
    EXPECT_TRUE(SamePixels(picture, MakeGradient(16, 16)));
}

// Every variant 0..9 runs on a default-constructed picture, which must stay empty.
TEST(ArtFilters, LeaveEmptyPicturesEmpty) {
    for (int variant = 0; variant < 10; ++variant) {
        SCOPED_TRACE(variant);
        Bitmap24 empty;
        ArtPic(empty, variant, std::nullopt);
        EXPECT_TRUE(empty.Empty());
    }
}

}  // namespace
}  // namespace pa

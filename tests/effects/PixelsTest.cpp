/*
 * Tests the basic helpers that the effects build on. They include rounding halves to the even
 * neighbour for double and long double, integer clamping, and the ColorValue layout, where red is
 * the low byte. Stretching is by nearest neighbour, taking floor(x * source size / target size) on
 * each axis. The file also covers exact copying and the refusal of picture sizes that are too
 * large or negative.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "effects/Pixels.h"

namespace pa {
namespace {

using test::MakeGradient;
using test::PixelAt;

// The negative cases show that halves go to the even neighbour on both sides of zero: -0.5 gives 0
// and -63.5 gives -64.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        const char* name;
        double in;
        long long want;
    } kCases[] = {{"2.5 to even", 2.5, 2},       {"3.5 to even", 3.5, 4},
                  {"-63.5 to even", -63.5, -64}, {"0.5 to zero", 0.5, 0},
                  {"above half", 2.5000001, 3},  {"below half", 2.4999999, 2},
                  {"negative", -1.2, -1},        {"whole", 7.0, 7},
                  {"-0.5 to zero", -0.5, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoundHalfEven(c.in), c.want);
        // The long double overload must agree on every case.
        EXPECT_EQ(RoundHalfEven(static_cast<long double>(c.in)), c.want);
    }
}

TEST(ClampInt, KeepsValuesWithinBounds) {
    EXPECT_EQ(ClampInt(300, 0, 255), 255);
    EXPECT_EQ(ClampInt(-4, 0, 255), 0);
    EXPECT_EQ(ClampInt(17, 0, 255), 17);
}

TEST(ColorValue, RedIsTheLowByte) {
    const ColorValue c = 0x302010;
    EXPECT_EQ(RedOf(c), 0x10);
    EXPECT_EQ(GreenOf(c), 0x20);
    EXPECT_EQ(BlueOf(c), 0x30);
    EXPECT_EQ(MakeColor(0x10, 0x20, 0x30), c);
}

TEST(StretchNearest, OnePixelFillsAnySize) {
    Bitmap24 one(1, 1);
    test::SetPixel(one, 0, 0, {1, 2, 3});
    const Bitmap24 big = StretchNearest(one, 7, 4);
    EXPECT_TRUE(test::SamePixels(big, test::MakeUniform(7, 4, 1, 2, 3)));
}

// With a 300 to 150 ratio, floor(x * 300 / 150) = 2x, so each kept pixel comes from the even row
// and column. Rows are sampled every 7 and columns every 3.
TEST(StretchNearest, HalvingKeepsEverySecondRowAndColumn) {
    const Bitmap24 source = MakeGradient(300, 300);
    const Bitmap24 half = StretchNearest(source, 150, 150);
    ASSERT_EQ(half.Width(), 150);
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 150; x += 3) {
            const auto got = PixelAt(half, x, y), want = PixelAt(source, 2 * x, 2 * y);
            ASSERT_EQ(std::tie(got.b, got.g, got.r), std::tie(want.b, want.g, want.r)) << x << "," << y;
        }
}

TEST(StretchNearest, UsesFloorOfScaledIndex) {
    // 3 columns onto 7: floor(x * 3 / 7) = 0 0 0 1 1 2 2; rows 5 onto 2: 0, 2.
    const Bitmap24 source = MakeGradient(3, 5);
    const Bitmap24 out = StretchNearest(source, 7, 2);
    const int columns[] = {0, 0, 0, 1, 1, 2, 2};
    const int rows[] = {0, 2};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 7; ++x) {
            const auto got = PixelAt(out, x, y), want = PixelAt(source, columns[x], rows[y]);
            EXPECT_EQ(std::tie(got.b, got.g, got.r), std::tie(want.b, want.g, want.r)) << x << "," << y;
        }
}

// A zero width or height yields an empty picture, and copying an empty picture stays empty.
TEST(StretchNearest, EmptySizesGiveEmptyPictures) {
    EXPECT_TRUE(StretchNearest(MakeGradient(4, 4), 0, 5).Empty());
    EXPECT_TRUE(StretchNearest(MakeGradient(4, 4), 5, 0).Empty());
    EXPECT_TRUE(CopyBitmap(Bitmap24()).Empty());
}

TEST(CopyBitmap, IsExact) {
    const Bitmap24 source = MakeGradient(7, 4);
    EXPECT_TRUE(test::SamePixels(CopyBitmap(source), source));
}

// Both a size too large to allocate and a negative width report std::bad_alloc rather than
// yielding a picture.
TEST(Bitmap24, RefusesSizesBeyondTheLimit) {
    EXPECT_THROW(Bitmap24(65000, 65000), std::bad_alloc);
    EXPECT_THROW(Bitmap24(-1, 5), std::bad_alloc);
}

}  // namespace
}  // namespace pa

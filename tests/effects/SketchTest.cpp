/*
 * Tests the sketch effects and the blends they are built from. ColorDodge divides the base by the
 * inverted blend, and GradientMap runs each channel linearly from a dark colour to a light one.
 * SketchBase turns the picture grey if asked, builds a blend of 254 minus each channel with a
 * floor of 0, blurs it with CornerAverage at distances 3, 2 and 1, and dodges the picture with it.
 * SketchPic variants 0 to 8 are the grey base followed by a gradient map, variant 9 is the colour
 * base, and any other variant leaves the picture as it was.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "effects/Pixels.h"
#include "effects/Sketch.h"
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

// Both pictures are a single grey pixel, so the red channel stands for all three.
int DodgeOne(int base, int blend) {
    Bitmap24 b = MakeGrey(1, 1, base);
    ColorDodge(b, MakeGrey(1, 1, blend));
    return PixelAt(b, 0, 0).r;
}

// Each case is base * 255 / (255 - blend), rounded half to even and clamped, with blend 255 always
// giving 255. For example, 1 * 255 / 2 = 127.5 gives 128, 3 * 255 / 10 = 76.5 gives 76, and 200 *
// 255 / 155 = 329.03 clamps to 255.
TEST(ColorDodge, DividesByTheInvertedBlend) {
    const struct {
        const char* name;
        int base, blend, want;
    } kCases[] = {{"127.5 to even", 1, 253, 128},    {"329.03 clamps", 200, 100, 255},
                  {"blend 255 with 0", 0, 255, 255}, {"blend 255 with 77", 77, 255, 255},
                  {"blend 0 keeps", 77, 0, 77},      {"black stays", 0, 254, 0},
                  {"128 over 126", 128, 126, 253},   {"100 over 154: 252.48", 100, 154, 252},
                  {"1 over 251: 63.75", 1, 251, 64}, {"3 over 245: 76.5 to even", 3, 245, 76}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DodgeOne(c.base, c.blend), c.want);
    }
}

// Rows carry the base value and columns the blend value, so one call covers all 65536 pairs
// against the rule computed in double.
TEST(ColorDodge, EveryPairFollowsTheRule) {
    Bitmap24 base(256, 256), blend(256, 256);
    for (int b = 0; b < 256; ++b)
        for (int d = 0; d < 256; ++d) {
            SetPixel(base, d, b, {b, b, b});
            SetPixel(blend, d, b, {d, d, d});
        }
    Bitmap24 expected(256, 256);
    for (int b = 0; b < 256; ++b)
        for (int d = 0; d < 256; ++d) {
            const int v = d == 255 ? 255 : ClampInt(int(RoundHalfEven(b * 255.0 / (255 - d))), 0, 255);
            SetPixel(expected, d, b, {v, v, v});
        }
    ColorDodge(base, blend);
    EXPECT_TRUE(SamePixels(base, expected));
}

// The blend has only 2 of the 4 rows. The covered rows dodge with 255 and turn white, while the
// rows beyond keep their gradient values.
TEST(ColorDodge, RowsBeyondTheBlendStay) {
    Bitmap24 whitened = MakeGradient(5, 4);
    ColorDodge(whitened, MakeGrey(5, 2, 255));
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(PixelAt(whitened, x, 1).g, 255) << x;
        EXPECT_EQ(PixelAt(whitened, x, 2).g, PixelAt(MakeGradient(5, 4), x, 2).g) << x;
    }
}

// The colours are given as red, green, blue, while want is blue, green, red. Each channel runs
// dark + c / 255 * (light - dark). For example, at 51 red is 10 + 0.2 * 190 = 48, and at 128 it is
// 10 + 95.37, which gives 105.
TEST(GradientMap, RunsEachChannelFromDarkToLight) {
    const struct {
        const char* name;
        int c;
        Bgr want;
    } kCases[] = {{"black is dark", 0, {30, 20, 10}}, {"0.2 exactly", 51, {34, 36, 48}},
                  {"100", 100, {38, 51, 85}},         {"128", 128, {40, 60, 105}},
                  {"200", 200, {46, 83, 159}},        {"white is light", 255, {50, 100, 200}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 picture = MakeGrey(1, 1, c.c);
        GradientMap(picture, {10, 20, 30}, {200, 100, 50});
        const Bgr got = PixelAt(picture, 0, 0);
        EXPECT_EQ(got.b, c.want.b);
        EXPECT_EQ(got.g, c.want.g);
        EXPECT_EQ(got.r, c.want.r);
    }
}

TEST(GradientMap, BlackToWhiteIsTheIdentity) {
    Bitmap24 picture = MakeGradient(16, 16);
    GradientMap(picture, {0, 0, 0}, {255, 255, 255});
    EXPECT_TRUE(SamePixels(picture, MakeGradient(16, 16)));
}

// Black gives a uniform blend of 254, and the dodge 0 * 255 / 1 gives 0, the dark colour. White
// gives a blend clamped to 0, and the dodge gives 255, the light colour.
TEST(SketchPic, BlackBecomesDarkAndWhiteBecomesLight) {
    const struct {
        const char* name;
        Bgr dark, light;
    } kVariants[] = {{"0", {0, 0, 0}, {255, 255, 255}},     {"1", {0, 0, 255}, {255, 255, 255}},
                     {"2", {0, 255, 0}, {255, 255, 255}},   {"3", {255, 0, 0}, {255, 255, 255}},
                     {"4", {255, 0, 255}, {255, 255, 255}}, {"5", {155, 0, 0}, {155, 255, 255}},
                     {"6", {0, 0, 155}, {255, 255, 155}},   {"7", {0, 155, 0}, {255, 155, 255}},
                     {"8", {155, 0, 0}, {155, 255, 155}},   {"9 colour drawing", {0, 0, 0}, {255, 255, 255}}};
    for (int variant = 0; variant < 10; ++variant) {
        const auto& v = kVariants[variant];
        SCOPED_TRACE(v.name);
        Bitmap24 black = MakeGrey(3, 2, 0), white = MakeGrey(3, 2, 255);
        SketchPic(black, variant);
        SketchPic(white, variant);
        EXPECT_TRUE(SamePixels(black, MakeUniform(3, 2, std::uint8_t(v.dark.b), std::uint8_t(v.dark.g),
                                                  std::uint8_t(v.dark.r))));
        EXPECT_TRUE(SamePixels(white, MakeUniform(3, 2, std::uint8_t(v.light.b), std::uint8_t(v.light.g),
                                                  std::uint8_t(v.light.r))));
    }
}

// On a uniform picture the blur changes nothing, so the blend stays 254 - c. For example, 128
// dodges with 126, giving 128 * 255 / 129. A value of 254 dodges with 0 and stays 254.
TEST(SketchPic, UniformGreysDodgeToNearWhite) {
    const struct {
        const char* name;
        int width, height, in, want;
    } kCases[] = {{"128: 128 * 255 / 129 = 253.02", 6, 5, 128, 253},
                  {"254 stays", 4, 3, 254, 254},
                  {"one pixel of 100: 252.48", 1, 1, 100, 252}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 picture = MakeGrey(c.width, c.height, c.in);
        SketchPic(picture, 0);
        EXPECT_TRUE(SamePixels(picture, MakeGrey(c.width, c.height, c.want)));
    }
}

// Variant 5 has blue 155 at both the dark and the light end, so every pixel's blue is 155 whatever
// its value.
TEST(SketchPic, Variant5KeepsBlueAt155) {
    Bitmap24 picture = MakeGradient(13, 9);
    SketchPic(picture, 5);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(PixelAt(picture, x, y).b, 155) << x << "," << y;
}

TEST(SketchPic, Variant9DodgesEachChannelOnItsOwn) {
    // Uniform: each channel c dodges with 254 - c, giving c * 255 / (c + 1).
    Bitmap24 picture = MakeUniform(4, 3, 50, 100, 200);
    SketchPic(picture, 9);
    // Each channel works out as 50 * 255 / 51 = 250, 100 * 255 / 101 = 252.48 giving 252, and 200
    // * 255 / 201 = 253.73 giving 254.
    EXPECT_TRUE(SamePixels(picture, MakeUniform(4, 3, 250, 252, 254)));
}

// The expected picture is built step by step: grey or not, the inverted blend, three blur passes,
// then the dodge. Variant 0 must equal the grey base and variant 9 the colour base.
TEST(SketchBase, GreyThenInvertedBlurredDodge) {
    for (bool grey : {true, false}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        Bitmap24 expected = MakeGradient(13, 9);
        if (grey) GrayScale(expected);
        Bitmap24 blend = CopyBitmap(expected);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x) {
                const Bgr p = PixelAt(blend, x, y);
                SetPixel(blend, x, y,
                         {std::max(254 - p.b, 0), std::max(254 - p.g, 0), std::max(254 - p.r, 0)});
            }
        // The distances run 3, 2, 1, the order BlurPasses(blend, 3) uses.
        for (int s : {3, 2, 1}) CornerAverage(blend, s);
        ColorDodge(expected, blend);

        Bitmap24 picture = MakeGradient(13, 9);
        SketchBase(picture, grey);
        EXPECT_TRUE(SamePixels(picture, expected));
        Bitmap24 viaVariant = MakeGradient(13, 9);
        SketchPic(viaVariant, grey ? 0 : 9);
        EXPECT_TRUE(SamePixels(viaVariant, expected)) << "variant 0 maps black to white onto itself";
    }
}

// Every grey variant must equal the grey base followed by GradientMap with that variant's dark and
// light colours.
TEST(SketchPic, EveryGreyVariantIsTheDrawingThenItsGradient) {
    // White, black and everything between, so the dodge and gradient tables are read throughout.
    Bitmap24 input = MakeGradient(29, 23);
    // The exact white and black pixels guarantee that both ends of the range occur.
    SetPixel(input, 4, 4, {255, 255, 255});
    SetPixel(input, 20, 11, {0, 0, 0});
    SetPixel(input, 28, 22, {255, 255, 255});
    const struct {
        int variant;
        RgbTriple dark, light;
    } kCases[] = {{0, {0, 0, 0}, {255, 255, 255}},     {1, {255, 0, 0}, {255, 255, 255}},
                  {2, {0, 255, 0}, {255, 255, 255}},   {3, {0, 0, 255}, {255, 255, 255}},
                  {4, {255, 0, 255}, {255, 255, 255}}, {5, {0, 0, 155}, {255, 255, 155}},
                  {6, {155, 0, 0}, {155, 255, 255}},   {7, {0, 155, 0}, {255, 155, 255}},
                  {8, {0, 0, 155}, {155, 255, 155}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.variant);
        Bitmap24 expected = input;
        SketchBase(expected, true);
        GradientMap(expected, c.dark, c.light);
        Bitmap24 picture = input;
        SketchPic(picture, c.variant);
        EXPECT_TRUE(SamePixels(picture, expected));
    }
}

// Variants just outside 0 to 9 on either side leave every pixel unchanged.
TEST(SketchPic, UnknownVariantsChangeNothing) {
    for (int variant : {-1, 10}) {
        SCOPED_TRACE(variant);
        Bitmap24 picture = MakeGradient(7, 4);
        SketchPic(picture, variant);
        EXPECT_TRUE(SamePixels(picture, MakeGradient(7, 4)));
    }
}

}  // namespace
}  // namespace pa

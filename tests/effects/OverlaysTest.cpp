/*
 * Tests the four template overlays, PresetPic, Texture, Edge and Frame. Each one looks up a
 * picture in a TemplateSource by number, variant and suffix string, then blends it into the target
 * in place. FakeTemplates serves as the source: a test Puts bitmaps under keys and the overlay
 * reads them back, with Frame taking its frame under the empty suffix and its mask under "m".
 * Single-pixel cases pin the arithmetic, and full sweeps tie the integer formulas to their
 * real-valued rules. Further tests check template stretching, the std::runtime_error with the
 * target unchanged when a template is missing, and a fresh load on every call.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "effects/Overlays.h"

namespace pa {
namespace {

using test::Bgr;
using test::FakeTemplates;
using test::MakeUniform;
using test::PixelAt;
using test::SamePixels;

// One pixel of picture value p under one template pixel q, all channels alike.
int BlendOne(void (*run)(Bitmap24&, const TemplateSource&), int p, int q) {
    // Both runners ask for number 1, variant 0, so this one key answers them. The 1 x 1 template
    // matches the 1 x 1 target, so no stretching is involved. All channels carry the same value,
    // which is why returning blue alone is enough.
    FakeTemplates templates;
    templates.Put(1, 0, "", MakeUniform(1, 1, std::uint8_t(q), std::uint8_t(q), std::uint8_t(q)));
    Bitmap24 target = MakeUniform(1, 1, std::uint8_t(p), std::uint8_t(p), std::uint8_t(p));
    run(target, templates);
    return PixelAt(target, 0, 0).b;
}

// The wanted values below fit p * p / 255 + q / 2, rounded half to even and clamped to 255. For
// example, 128 * 128 / 255 = 64.25 gives 64, and 255 + 127.5 = 382.5 clamps to 255.
void RunPreset(Bitmap24& t, const TemplateSource& s) {
    PresetPic(t, 1, 0.5, 0, s);
}
// Texture takes no weight, only the number and the variant.
void RunTexture(Bitmap24& t, const TemplateSource& s) {
    Texture(t, 1, 0, s);
}

TEST(PresetPic, DarkensAndAddsHalfTheTemplate) {
    const struct {
        const char* name;
        int p, q, want;
    } kCases[] = {{"0.5 to even", 0, 1, 0},         {"1.5 to even", 0, 3, 2},
                  {"half of white", 0, 255, 128},   {"darkened", 128, 0, 64},
                  {"382.5 clamped", 255, 255, 255}, {"white on black", 255, 0, 255}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlendOne(RunPreset, c.p, c.q), c.want);
    }
}

// Each case is p * q / 255 rounded. For example, 100 * 100 / 255 = 39.2 gives 39, and 255 * 128 /
// 255 = 128.
TEST(Texture, MultipliesByTheTemplate) {
    const struct {
        const char* name;
        int p, q, want;
    } kCases[] = {{"white keeps", 77, 255, 77},
                  {"black blacks", 200, 0, 0},
                  {"half", 255, 128, 128},
                  {"100 by 100", 100, 100, 39}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlendOne(RunTexture, c.p, c.q), c.want);
    }
}

// Row p of the target holds value p and column q of the template holds q, so all 65536 pairs are
// met once. Because the template has the target's size, no stretching is involved. The formula
// equals floor(p * q / 255 + 0.5). Since 255 is odd, p * q / 255 never ends in exactly .5, so
// there is no tie to round. For example, p = q = 100 gives (20000 + 255) / 510 = 39.
TEST(Texture, EqualsTheIntegerFormulaForEveryPair) {
    FakeTemplates templates;
    Bitmap24 overlay(256, 256), target(256, 256);
    for (int p = 0; p < 256; ++p)
        for (int q = 0; q < 256; ++q) {
            test::SetPixel(target, q, p, {p, p, p});
            test::SetPixel(overlay, q, p, {q, q, q});
        }
    templates.Put(10, 4, "", overlay);
    Texture(target, 10, 4, templates);
    for (int p = 0; p < 256; ++p)
        for (int q = 0; q < 256; ++q)
            ASSERT_EQ(PixelAt(target, q, p).r, (2 * p * q + 255) / 510) << p << "," << q;
}

// The colour 0x0000FF is red 255, since red is the low byte of a ColorValue. The half case fits
// the MaskBlends rule with the mask value weighting the picture: blue is (2 * 255 * 128 + 255) /
// 510 = 128.
TEST(Edge, PaintsTheColourWhereTheMaskIsDark) {
    const struct {
        const char* name;
        int maskRed;
        Bgr picture, want;
    } kCases[] = {{"black mask paints", 0, {10, 20, 30}, {0, 0, 255}},
                  {"white mask keeps", 255, {10, 20, 30}, {10, 20, 30}},
                  {"half mask mixes", 128, {255, 255, 255}, {128, 128, 255}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FakeTemplates templates;
        // Only the mask's red channel counts: green and blue are deliberately different.
        templates.Put(11, 2, "", MakeUniform(1, 1, 0, 99, std::uint8_t(c.maskRed)));
        Bitmap24 target(1, 1);
        test::SetPixel(target, 0, 0, c.picture);
        Edge(target, 11, 2, 0x0000FF, templates);
        const Bgr got = PixelAt(target, 0, 0);
        // std::tie compares all three channels in one expectation.
        EXPECT_EQ(std::tie(got.b, got.g, got.r), std::tie(c.want.b, c.want.g, c.want.r));
    }
}

// The mask value weights the frame and 255 minus it weights the picture. For the 51 case, (2 * 255
// * 51 + 255) / 510 = 51.5 floors to 51.
TEST(Frame, ShowsTheFrameWhereTheMaskIsBright) {
    const struct {
        const char* name;
        int maskRed;
        Bgr picture, frame, want;
    } kCases[] = {{"white mask shows frame", 255, {1, 2, 3}, {40, 50, 60}, {40, 50, 60}},
                  {"black mask keeps picture", 0, {1, 2, 3}, {40, 50, 60}, {1, 2, 3}},
                  {"mask 51 over white frame", 51, {0, 0, 0}, {255, 255, 255}, {51, 51, 51}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FakeTemplates templates;
        // The mask and the frame share number 12 and variant 3 and differ only in the suffix, "m"
        // against "".
        templates.Put(12, 3, "m", MakeUniform(1, 1, 7, 7, std::uint8_t(c.maskRed)));
        Bitmap24 frame(1, 1), target(1, 1);
        test::SetPixel(frame, 0, 0, c.frame);
        test::SetPixel(target, 0, 0, c.picture);
        templates.Put(12, 3, "", frame);
        Frame(target, 12, 3, templates);
        const Bgr got = PixelAt(target, 0, 0);
        EXPECT_EQ(std::tie(got.b, got.g, got.r), std::tie(c.want.b, c.want.g, c.want.r));
    }
}

// The mask blends are computed in integers; they must agree with the real-valued rule
// (weight m / 255 as a double) for every mask value, picture value and colour.
TEST(MaskBlends, IntegerPathEqualsTheRealRuleEverywhere) {
    // Mask values 0 and 255 are left out; the loop covers the other 254 values against all 65536
    // picture and colour pairs. The integer side rounds halves up and the real side rounds them to
    // even. Both still agree because 2 * (a * m + (255 - m) * b) is even while 255 times an odd
    // number is odd, so an exact half never occurs.
    for (int m = 1; m < 255; ++m) {
        const double t = m / 255.0;
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                // The ASSERT also requires that double rounding error in a * t never pushes a
                // value across a rounding boundary.
                const auto real = RoundHalfEven(a * t + (1 - t) * b);
                ASSERT_EQ(real, (2 * (a * m + (255 - m) * b) + 255) / 510) << m << " " << a << " " << b;
            }
    }
}

TEST(Overlays, StretchTheTemplateToTheTarget) {
    // A 2 x 2 template over 4 x 4 and 3 x 3 targets: each quadrant / nearest cell takes its own colour.
    Bitmap24 overlay(2, 2);
    test::SetPixel(overlay, 0, 0, {255, 0, 0});
    test::SetPixel(overlay, 1, 0, {0, 255, 0});
    test::SetPixel(overlay, 0, 1, {0, 0, 255});
    test::SetPixel(overlay, 1, 1, {255, 255, 255});
    FakeTemplates templates;
    templates.Put(10, 0, "", overlay);
    // A size of 4 doubles each cell and a size of 3 exercises uneven nearest cells. A size of 150
    // takes a large enlargement.
    for (int size : {4, 3, 150}) {
        SCOPED_TRACE(size);
        // A white target under Texture yields the template value itself, since (2 * 255 * q + 255)
        // / 510 = q. The result can therefore be compared with the stretched template directly.
        Bitmap24 target = MakeUniform(size, size, 255, 255, 255);
        Texture(target, 10, 0, templates);
        EXPECT_TRUE(SamePixels(target, StretchNearest(overlay, size, size)));
    }
}

// Number 12 has only its mask, so Frame fails on the frame picture. Numbers 5, 10 and 11 have
// nothing at all. Every overlay must throw and leave every pixel as it was.
TEST(Overlays, MissingTemplateLeavesTheTargetUntouched) {
    const Bitmap24 original = test::MakeGradient(7, 4);
    FakeTemplates templates;
    templates.Put(12, 0, "m", MakeUniform(2, 2, 0, 0, 255));  // mask present, frame picture missing
    const struct {
        const char* name;
        void (*run)(Bitmap24&, const TemplateSource&);
    } kCases[] = {{"preset", [](Bitmap24& t, const TemplateSource& s) { PresetPic(t, 5, 0.5, 0, s); }},
                  {"texture", [](Bitmap24& t, const TemplateSource& s) { Texture(t, 10, 0, s); }},
                  {"edge", [](Bitmap24& t, const TemplateSource& s) { Edge(t, 11, 0, 0x008000, s); }},
                  {"frame", [](Bitmap24& t, const TemplateSource& s) { Frame(t, 12, 0, s); }}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 target = original;
        EXPECT_THROW(c.run(target, templates), std::runtime_error);
        EXPECT_TRUE(SamePixels(target, original));
    }
}

// The fake counts its loads. Two calls must give two loads and identical pixels, so nothing is
// kept from one call to the next.
TEST(Overlays, ReadTheTemplateAfreshOnEveryCall) {
    FakeTemplates templates;
    // A 3 x 3 template is stretched onto the 5 x 5 gradient.
    templates.Put(6, 1, "", MakeUniform(3, 3, 200, 100, 50));
    Bitmap24 a = test::MakeGradient(5, 5), b = a;
    PresetPic(a, 6, 0.5, 1, templates);
    PresetPic(b, 6, 0.5, 1, templates);
    EXPECT_EQ(templates.loads, 2);
    EXPECT_TRUE(SamePixels(a, b));
}

}  // namespace
}  // namespace pa

/*
 * Checks the single entry point that applies a stored effect step to a picture. Most tests run
 * ApplyEffect on a gradient and compare the result with a copy that the expected pixel routine
 * rendered directly. FakeTemplates counts its loads, so a test can prove that no template was
 * read. The cases fix how the Art family turns a stored value into a routine argument: contrast is
 * read in tenths, brightness and saturation pass through unchanged, variant 9 ignores the value,
 * and a missing value falls back to the slider's start value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include "Fixtures.h"
#include "effects/Art.h"
#include "effects/ColorTint.h"
#include "effects/Sketch.h"
#include "effects/Tone.h"
#include "workspace/ApplyEffect.h"

namespace pa {
namespace {

using test::FakeTemplates;
using test::MakeGradient;
using test::SamePixels;

using Render = std::function<void(Bitmap24&)>;

// The pixel families never read a template: an empty library must do, and stay unread.
TEST(ApplyEffect, PixelFamiliesRenderTheirStepAtAnySize) {
    // One row per step: the kind number and variant go to ApplyEffect, and `want` is the routine
    // that must give the same pixels. Kinds 2, 3 and 4 pair with the ColorTint, SketchPic and Art
    // routines in the rows.
    const struct {
        const char* name;
        EffectKind kind;
        // `value` is -1 in rows whose expected routine takes no stored value, such as Color,
        // Sketch, relief and equalize.
        int variant, value;
        Render want;
    } kCases[] = {
        {"Color 3", 2, 3, -1, [](Bitmap24& b) { ColorTint(b, 3); }},
        {"Color 9", 2, 9, -1, [](Bitmap24& b) { ColorTint(b, 9); }},
        {"Sketch 0", 3, 0, -1, [](Bitmap24& b) { SketchPic(b, 0); }},
        {"Sketch 9 colour", 3, 9, -1, [](Bitmap24& b) { SketchPic(b, 9); }},
        {"Art 0 relief", 4, 0, -1, [](Bitmap24& b) { ReliefLowerLeft(b); }},
        {"Art 3 equalize", 4, 3, -1, [](Bitmap24& b) { Equalize(b); }},
        {"Art 4 blur, stored 6", 4, 4, 6, [](Bitmap24& b) { BlurPasses(b, 6); }},
        {"Art 5 mosaic, stored 3", 4, 5, 3, [](Bitmap24& b) { Mosaic(b, 3); }},
        {"Art 6 stored 35 replays with 3.5", 4, 6, 35, [](Bitmap24& b) { LinearLevels(b, 0, 3.5); }},
        {"Art 7 stored -40", 4, 7, -40, [](Bitmap24& b) { LinearLevels(b, -40, 1.0); }},
        {"Art 8 stored 900", 4, 8, 900, [](Bitmap24& b) { Saturation(b, 900); }},
        {"Art 9 stored -1", 4, 9, -1, [](Bitmap24& b) { LinearLevels(b, 0, -1.0); }},
        {"Art 9 stored 0", 4, 9, 0, [](Bitmap24& b) { LinearLevels(b, 0, -1.0); }},
        {"Art 9 stored 35", 4, 9, 35, [](Bitmap24& b) { LinearLevels(b, 0, -1.0); }},
    };
    // The three variant-9 rows store -1, 0 and 35 but all expect slope -1.0, so that variant must
    // ignore whatever value was stored.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A tiny picture and a larger one catch size-dependent routines such as blur and mosaic
        // that are right at only one size.
        for (auto size : {std::pair{7, 4}, std::pair{150, 150}}) {
            // A fresh library for each size, so `loads` counts only this call.
            FakeTemplates templates;
            // The expected copy is taken before ApplyEffect, so both start from the same pixels.
            Bitmap24 picture = MakeGradient(size.first, size.second), expected = picture;
            ApplyEffect(picture, c.kind,
                        {.variant = c.variant, .value = c.value, .edgeColor = kDefaultEdgeColor}, templates);
            c.want(expected);
            EXPECT_TRUE(SamePixels(picture, expected));
            EXPECT_EQ(templates.loads, 0);
        }
    }
}

TEST(ApplyEffect, ContrastStoredValueIsARealTenth) {
    // 3.5 must differ from the whole-number slopes either side, or the case above proves nothing.
    Bitmap24 real = MakeGradient(16, 16), three = real, four = real;
    FakeTemplates templates;
    // Stored 35 under variant 6 must give slope 3.5, which neither slope 3.0 nor slope 4.0
    // reproduces.
    ApplyEffect(real, 4, {.variant = 6, .value = 35, .edgeColor = kDefaultEdgeColor}, templates);
    LinearLevels(three, 0, 3.0);
    LinearLevels(four, 0, 4.0);
    EXPECT_FALSE(SamePixels(real, three));
    EXPECT_FALSE(SamePixels(real, four));
}

TEST(ApplyEffect, ScatterStepStaysWithinTheStoredRadius) {
    // Each pixel stores its own x in blue and y in green, so after the scatter each pixel's
    // channels show where it came from.
    Bitmap24 picture(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) test::SetPixel(picture, x, y, {x, y, 0});
    FakeTemplates templates;
    ApplyEffect(picture, 4, {.variant = 2, .value = 3, .edgeColor = kDefaultEdgeColor}, templates);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const test::Bgr p = test::PixelAt(picture, x, y);
            // ASSERT stops at the first stray pixel instead of reporting up to 1200 of them;
            // neither channel may move more than the stored radius of 3.
            ASSERT_LE(std::abs(p.b - x), 3) << x << "," << y;
            ASSERT_LE(std::abs(p.g - y), 3) << x << "," << y;
        }
}

TEST(ApplyEffect, KindsOutsideTheFamiliesLeaveThePicture) {
    // None of these kinds has a family in the catalogue. Variant 6 with value 35 would be a
    // contrast step under Art, so an unchanged picture shows the kind alone was ignored.
    for (EffectKind kind : {kBaseKind, kNoKind, 16}) {
        SCOPED_TRACE(kind);
        FakeTemplates templates;
        Bitmap24 picture = MakeGradient(7, 4);
        ApplyEffect(picture, kind, {.variant = 6, .value = 35, .edgeColor = kDefaultEdgeColor}, templates);
        EXPECT_TRUE(SamePixels(picture, MakeGradient(7, 4)));
        EXPECT_EQ(templates.loads, 0);
    }
}

// A missing value takes the slider's start: contrast starts at 20, which gives slope 2.0,
// brightness at 50, blur at 2 and mosaic at 5. A slider value of 15 for contrast gives slope 1.5.
TEST(ApplyEffect, ArtTakesTheSliderOrItsStartValue) {
    const struct {
        const char* name;
        int variant;
        std::optional<int> parameter;
        Render want;
    } kCases[] = {
        {"contrast cell: slider hidden", 6, std::nullopt, [](Bitmap24& b) { LinearLevels(b, 0, 2.0); }},
        {"contrast slider at 15", 6, 15, [](Bitmap24& b) { LinearLevels(b, 0, 1.5); }},
        {"brightness cell", 7, std::nullopt, [](Bitmap24& b) { LinearLevels(b, 50, 1.0); }},
        {"blur cell", 4, std::nullopt, [](Bitmap24& b) { BlurPasses(b, 2); }},
        {"mosaic cell", 5, std::nullopt, [](Bitmap24& b) { Mosaic(b, 5); }},
        {"saturation slider at 300", 8, 300, [](Bitmap24& b) { Saturation(b, 300); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FakeTemplates templates;
        Bitmap24 picture = MakeGradient(9, 6), expected = picture;
        ApplyEffect(picture, 4, {.variant = c.variant, .value = c.parameter, .edgeColor = kDefaultEdgeColor},
                    templates);
        c.want(expected);
        EXPECT_TRUE(SamePixels(picture, expected));
    }
}

}  // namespace
}  // namespace pa

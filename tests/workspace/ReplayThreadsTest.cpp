// A replay gives the same bytes on one thread and on several, for every family and variant.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "effects/Parallel.h"
#include "workspace/Catalogue.h"
#include "workspace/Replay.h"

namespace pa {
namespace {

using test::MakeNoise;
using test::SamePixels;

// Every template of the library as a small picture of its own odd size.
test::FakeTemplates Library() {
    test::FakeTemplates templates;
    for (const Family& family : kFamilies)
        for (int variant = 0; variant < family.templateCount; ++variant) {
            const std::uint32_t seed = std::uint32_t(family.kind * 16 + variant);
            templates.Put(family.kind, variant, "", MakeNoise(5 + variant, 3 + family.kind % 4, seed));
            if (family.frameMasks)
                templates.Put(family.kind, variant, "m", MakeNoise(7, 9 + variant, seed + 999));
        }
    return templates;
}

Bitmap24 Replayed(const Bitmap24& opened, const std::vector<AppliedStep>& steps,
                  const TemplateSource& templates, int threads) {
    const EffectThreadsScope scope(threads, 1);  // split even this small picture
    return ReplaySteps(opened, steps, templates);
}

TEST(ReplayThreads, EveryFamilyAndVariantGivesTheSameBytesOnAnyNumberOfThreads) {
    const test::FakeTemplates templates = Library();
    const Bitmap24 opened = MakeNoise(41, 27, 3);
    for (const Family& family : kFamilies)
        for (int variant = 0; variant < kVariantCount; ++variant) {
            if (family.kind == kArtKind && variant == 2) continue;  // Scatter draws from the clock
            SCOPED_TRACE(std::string(family.name) + " " + std::to_string(variant));
            const std::optional<ArtSliderRange> slider = ParameterSlider(family.kind, variant);
            const std::vector<AppliedStep> steps = {
                {family.kind,
                 {.variant = variant,
                  .value = slider ? std::optional(slider->maximum) : std::nullopt,
                  .edgeColor = 0x2050A0}}};
            const Bitmap24 one = Replayed(opened, steps, templates, 1);
            for (int threads : {2, 3, 5}) {
                SCOPED_TRACE(std::to_string(threads) + " threads");
                EXPECT_TRUE(SamePixels(Replayed(opened, steps, templates, threads), one));
            }
        }
}

TEST(ReplayThreads, TenMixedStepsGiveTheSameBytesOnAnyNumberOfThreads) {
    const test::FakeTemplates templates = Library();
    const Bitmap24 opened = MakeNoise(53, 31, 4);
    const auto step = [](EffectKind kind, int variant, std::optional<int> value) {
        return AppliedStep{kind, {.variant = variant, .value = value, .edgeColor = 0}};
    };
    const std::vector<AppliedStep> steps = {
        step(kColorKind, 3, {}), step(kArtKind, 7, 50),  step(kArtKind, 6, 20),  step(kPresetKind, 0, {}),
        step(kArtKind, 4, 2),    step(kArtKind, 3, {}),  step(kArtKind, 8, 700), step(kTextureKind, 0, {}),
        step(kArtKind, 9, {}),   step(kFrameKind, 0, {})};
    const Bitmap24 one = Replayed(opened, steps, templates, 1);
    for (int threads : {2, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        EXPECT_TRUE(SamePixels(Replayed(opened, steps, templates, threads), one));
    }
}

}  // namespace
}  // namespace pa

// A replay gives the same bytes on one thread and on several, for every family and variant.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FamilySteps.h"
#include "Fixtures.h"
#include "effects/Parallel.h"
#include "workspace/Catalogue.h"
#include "workspace/Replay.h"

namespace pa {
namespace {

using test::MakeNoise;
using test::SamePixels;

// The picture is replayed with the effect thread count set to threads only for the lifetime of
// scope.
Bitmap24 Replayed(const Bitmap24& opened, const std::vector<AppliedStep>& steps,
                  const TemplateSource& templates, int threads) {
    const EffectThreadsScope scope(threads, 1);  // split even this small picture
    return ReplaySteps(opened, steps, templates);
}

// Each family and variant from EveryFamilyStep is a one-step replay, compared byte for byte with
// its one-thread result. With 27 rows, 2, 3 and 5 threads split the picture unevenly.
TEST(ReplayThreads, EveryFamilyAndVariantGivesTheSameBytesOnAnyNumberOfThreads) {
    const test::FakeTemplates templates = test::NoiseLibrary();
    const Bitmap24 opened = MakeNoise(41, 27, 3);
    for (const auto& [name, step] : test::EveryFamilyStep()) {
        SCOPED_TRACE(name);
        const std::vector<AppliedStep> steps = {step};
        const Bitmap24 one = Replayed(opened, steps, templates, 1);
        // Odd and prime thread counts give bands of differing heights, so a step that read across
        // a band edge wrongly would differ from the one-thread bytes.
        for (int threads : {2, 3, 5}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            EXPECT_TRUE(SamePixels(Replayed(opened, steps, templates, threads), one));
        }
    }
}

// Ten steps in a chain, so a difference from one step carries into all later ones. The chain mixes
// colour, art, preset, texture and frame kinds, some of them with slider values.
TEST(ReplayThreads, TenMixedStepsGiveTheSameBytesOnAnyNumberOfThreads) {
    const test::FakeTemplates templates = test::NoiseLibrary();
    const Bitmap24 opened = MakeNoise(53, 31, 4);
    const auto step = [](EffectKind kind, int variant, std::optional<int> value) {
        return AppliedStep{kind, {.variant = variant, .value = value, .edgeColor = 0}};
    };
    const std::vector<AppliedStep> steps = {
        step(kColorKind, 3, {}), step(kArtKind, 7, 50),  step(kArtKind, 6, 20),  step(kPresetKind, 0, {}),
        step(kArtKind, 4, 2),    step(kArtKind, 3, {}),  step(kArtKind, 8, 700), step(kTextureKind, 0, {}),
        step(kArtKind, 9, {}),   step(kFrameKind, 0, {})};
    const Bitmap24 one = Replayed(opened, steps, templates, 1);
    // Each thread count is compared with the same one-thread result computed once above.
    for (int threads : {2, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        EXPECT_TRUE(SamePixels(Replayed(opened, steps, templates, threads), one));
    }
}

}  // namespace
}  // namespace pa

#pragma once
// What the replay tests run: a template for every family's variant as a small noise picture of its
// own odd size, and every family and variant as a step.
#include <string>
#include <utility>
#include <vector>

#include "Fixtures.h"
#include "workspace/Catalogue.h"
#include "workspace/History.h"

namespace pa::test {

inline FakeTemplates NoiseLibrary() {
    FakeTemplates templates;
    for (const Family& family : kFamilies)
        for (int variant = 0; variant < family.templateCount; ++variant) {
            const std::uint32_t seed = std::uint32_t(family.kind * 16 + variant);
            templates.Put(family.kind, variant, "", MakeNoise(5 + variant, 3 + family.kind % 4, seed));
            if (family.frameMasks) templates.Put(family.kind, variant, "m", MakeNoise(7, 9 + variant, seed + 999));
        }
    return templates;
}

// Named "Family variant"; sliders at their maximum; Scatter left out, since it draws from the clock.
inline std::vector<std::pair<std::string, AppliedStep>> EveryFamilyStep() {
    std::vector<std::pair<std::string, AppliedStep>> steps;
    for (const Family& family : kFamilies)
        for (int variant = 0; variant < kVariantCount; ++variant) {
            if (family.kind == kArtKind && variant == 2) continue;
            const std::optional<ArtSliderRange> slider = ParameterSlider(family.kind, variant);
            steps.push_back({std::string(family.name) + " " + std::to_string(variant),
                             {family.kind,
                              {.variant = variant,
                               .value = slider ? std::optional(slider->maximum) : std::nullopt,
                               .edgeColor = 0x2050A0}}});
        }
    return steps;
}

}  // namespace pa::test

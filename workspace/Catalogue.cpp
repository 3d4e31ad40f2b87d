#include "Catalogue.h"

namespace pa {

const Family* FindFamily(EffectKind kind) {
    for (const Family& f : kFamilies)
        if (f.kind == kind) return &f;
    return nullptr;
}

std::optional<SliderRange> ParameterSlider(EffectKind kind, int variant) {
    // Art's ranges; the start is also the value the cells use, so a cell and its first preview agree.
    static constexpr std::array<std::optional<SliderRange>, 10> kArtSliders{{
        std::nullopt,
        std::nullopt,
        SliderRange{2, 50, 2},       // scatter radius
        std::nullopt,
        SliderRange{1, 30, 2},       // blur passes
        SliderRange{2, 100, 5},      // mosaic block size
        SliderRange{1, 100, 20},     // contrast in tenths
        SliderRange{-255, 255, 50},  // brightness offset
        SliderRange{1, 1555, 1},     // saturation factor
        std::nullopt,
    }};
    if (kind != kArtKind || variant < 0 || variant >= int(kArtSliders.size())) return std::nullopt;
    return kArtSliders[std::size_t(variant)];
}

}  // namespace pa

#include "Catalogue.h"

namespace pa {

const Family* FindFamily(EffectKind kind) {
    for (const Family& f : kFamilies)
        if (f.kind == kind) return &f;
    return nullptr;
}

std::optional<ArtSliderRange> ParameterSlider(EffectKind kind, int variant) {
    if (kind != kArtKind) return std::nullopt;
    return ArtSlider(variant);
}

}  // namespace pa

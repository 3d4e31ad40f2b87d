/*
 * Finds a family by scanning kFamilies in order, then derives a family's template folder and a
 * variant's slider from the record found.
 */
#include "Catalogue.h"

namespace pa {

const Family* FindFamily(EffectKind kind) {
    for (const Family& f : kFamilies)
        if (f.kind == kind) return &f;
    return nullptr;
}

std::string TemplateFolder(const Family& family) {
    return std::to_string(family.kind);
}

std::optional<ArtSliderRange> ParameterSlider(EffectKind kind, int variant) {
    const Family* family = FindFamily(kind);
    // A kind with no family, a negative variant or one past the slider list yields no slider;
    // every family but Art has an empty list.
    if (!family || variant < 0 || std::size_t(variant) >= family->sliders.size()) return std::nullopt;
    return family->sliders[std::size_t(variant)];
}

}  // namespace pa

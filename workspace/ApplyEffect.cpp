#include "ApplyEffect.h"

#include "effects/Overlays.h"

namespace pa {

void RenderVariant(Bitmap24& picture, EffectKind kind, int variant, ColorValue edgeColor,
                   std::optional<int> parameter, const TemplateSource& templates) {
    (void)parameter;  // used by the pixel families
    switch (kind) {
        case 1: case 5: case 6: case 7: case 8: case 9: case 13: case 14: case 15:
            PresetPic(picture, kind, kPresetStrength, variant, templates);
            break;
        case 10:
            Texture(picture, kind, variant, templates);
            break;
        case 11:
            Edge(picture, kind, variant, edgeColor, templates);
            break;
        case 12:
            Frame(picture, kind, variant, templates);
            break;
        default:  // the base record and unknown kinds render nothing
            break;
    }
}

void ApplyEffect(Bitmap24& picture, EffectKind kind, ColorValue edgeColor, int value, int variant,
                 const TemplateSource& templates) {
    RenderVariant(picture, kind, variant, edgeColor, value, templates);
}

}  // namespace pa

#include "ApplyEffect.h"

#include "effects/Art.h"
#include "effects/ColorTint.h"
#include "effects/Overlays.h"
#include "effects/Sketch.h"

namespace pa {

void RenderVariant(Bitmap24& picture, EffectKind kind, int variant, ColorValue edgeColor,
                   std::optional<int> parameter, const TemplateSource& templates) {
    switch (kind) {
        case 1:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 13:
        case 14:
        case 15:
            PresetPic(picture, kind, kPresetStrength, variant, templates);
            break;
        case 2:
            ColorTint(picture, variant);
            break;
        case 3:
            SketchPic(picture, variant);
            break;
        case 4:
            ArtPic(picture, variant, parameter);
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

#include "ApplyEffect.h"

#include "Catalogue.h"
#include "effects/Art.h"
#include "effects/ColorTint.h"
#include "effects/Overlays.h"
#include "effects/Sketch.h"

namespace pa {

void ApplyEffect(Bitmap24& picture, EffectKind kind, const StepValues& step,
                 const TemplateSource& templates) {
    const Family* family = FindFamily(kind);
    if (!family) return;  // the base record; an unknown kind is never drawn as another family
    switch (family->renderer) {
        case Renderer::Preset:
            PresetPic(picture, kind, kPresetStrength, step.variant, templates);
            break;
        case Renderer::ColorTint:
            ColorTint(picture, step.variant);
            break;
        case Renderer::Sketch:
            SketchPic(picture, step.variant);
            break;
        case Renderer::Art:
            ArtPic(picture, step.variant, step.value);
            break;
        case Renderer::Texture:
            Texture(picture, kind, step.variant, templates);
            break;
        case Renderer::Edge:
            Edge(picture, kind, step.variant, step.edgeColor, templates);
            break;
        case Renderer::Frame:
            Frame(picture, kind, step.variant, templates);
            break;
    }
}

}  // namespace pa

/*
 * Renders one effect step through its family's renderer, found by FindFamily, in four ways: whole
 * (ApplyEffect), as a row pass (OwnRowPass), as a gated sweep from the top (ApplyTopDown), or as a
 * pass made after reading the whole picture (PassAfterReading). ReachOf tells callers which of the
 * last three fits a step, and each of those throws logic_error for a step of another reach, so
 * ReachOf and these switches must change together.
 */
#include "ApplyEffect.h"

#include <stdexcept>
#include <utility>

#include "Catalogue.h"
#include "effects/Art.h"
#include "effects/ColorTint.h"
#include "effects/Overlays.h"
#include "effects/Sketch.h"
#include "effects/Tone.h"

namespace pa {

void ApplyEffect(Bitmap24& picture, EffectKind kind, const StepValues& step,
                 const TemplateSource& templates) {
    const Family* family = FindFamily(kind);
    if (!family) return;  // the base record; an unknown kind is never drawn as another family
    switch (family->renderer) {
        case Renderer::Preset:
            // Presets always render at the fixed kPresetStrength.
            PresetPic(picture, kind, kPresetStrength, step.variant, templates);
            break;
        case Renderer::ColorTint:
            ColorTint(picture, step.variant);
            break;
        case Renderer::Sketch:
            SketchPic(picture, step.variant);
            break;
        case Renderer::Art:
            // The optional slider value is passed on as is.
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

StepReach ReachOf(EffectKind kind, const StepValues& step) {
    const Family* family = FindFamily(kind);
    if (!family) return StepReach::OwnRow;
    switch (family->renderer) {
        case Renderer::Sketch:
            return StepReach::TopDown;
        case Renderer::Art:
            // Variant 3 needs PassAfterReading; variants 0, 1 and 4 need ApplyTopDown.
            if (step.variant == 3) return StepReach::WholeThenOwnRow;
            if (step.variant == 0 || step.variant == 1 || step.variant == 4) return StepReach::TopDown;
            // The other Art variants are OwnRow exactly when ArtRowPass offers a pass for this
            // value, otherwise they run whole.
            return ArtRowPass(step.variant, step.value) ? StepReach::OwnRow : StepReach::Neighbours;
        default:
            return StepReach::OwnRow;
    }
}

RowPass OwnRowPass(EffectKind kind, const StepValues& step, int width, int height, const TemplateSource& templates) {
    const Family* family = FindFamily(kind);
    // Kinds outside the table, and an empty picture, get the empty pass that renders nothing.
    if (!family || width <= 0 || height <= 0) return {};
    switch (family->renderer) {
        case Renderer::Preset:
            return PresetPass(width, height, kind, kPresetStrength, step.variant, templates);
        case Renderer::ColorTint:
            return ColorTintPass(step.variant);
        case Renderer::Art:
            // An Art variant without a row pass falls through to the throw.
            if (auto pass = ArtRowPass(step.variant, step.value)) return std::move(*pass);
            break;
        case Renderer::Texture:
            return TexturePass(width, height, kind, step.variant, templates);
        case Renderer::Edge:
            return EdgePass(width, height, kind, step.variant, step.edgeColor, templates);
        case Renderer::Frame:
            return FramePass(width, height, kind, step.variant, templates);
        case Renderer::Sketch:
            break;
    }
    // Reached for Sketch and for Art without a row pass, the cases ReachOf does not call OwnRow.
    throw std::logic_error("a step that reads more than its own row asked for as a row pass");
}

void ApplyTopDown(Bitmap24& picture, EffectKind kind, const StepValues& step, const RowGate& gate) {
    const Family* family = FindFamily(kind);
    if (family && family->renderer == Renderer::Sketch) return GatedSketch(picture, step.variant, gate);
    if (family && family->renderer == Renderer::Art) switch (step.variant) {
            case 0:
                return GatedReliefLowerLeft(picture, gate);
            case 1:
                return GatedReliefUpperLeft(picture, gate);
            case 4:
                // Without a slider value the blur uses variant 4's start position.
                return BlurPasses(picture, step.value.value_or(ArtSlider(4)->start), gate);
            default:
                break;
        }
    throw std::logic_error("a step that is not one sweep from the top asked for as one");
}

RowPass PassAfterReading(const Bitmap24& picture, EffectKind kind, const StepValues& step) {
    const Family* family = FindFamily(kind);
    // Only Art's variant 3 reads the whole picture first.
    if (family && family->renderer == Renderer::Art && step.variant == 3) return EqualizePass(picture);
    throw std::logic_error("a step that does not read the whole picture first asked for its pass");
}

}  // namespace pa

#pragma once
// Renders one effect step onto a picture of any size: cells, the preview and the full-size replay
// all go through here, so a step looks the same at every size.
#include <optional>

#include "effects/Bitmap24.h"
#include "effects/Pixels.h"
#include "effects/RowPass.h"
#include "effects/TemplateSource.h"

namespace pa {

using EffectKind = int;

inline constexpr EffectKind kNoKind = -1;   // no family chosen yet
inline constexpr EffectKind kBaseKind = 0;  // the history's base record: renders nothing
inline constexpr double kPresetStrength = 0.5;
inline constexpr ColorValue kDefaultEdgeColor = 0x008000;

// What a step renders with besides its family. One struct, so that the three values cannot be
// passed in the wrong order; build it with designated initialisers.
struct StepValues {
    int variant = 0;           // the cell, 0..9
    std::optional<int> value;  // the slider position; none while the slider is hidden
    ColorValue edgeColor = kDefaultEdgeColor;
};

// Renders a variant of family kind 1..15 as a cell, the preview or an applied step does: Art takes
// `value`, or its variant's start position when there is none; Edge takes the colour. The base
// record and kinds outside the family table render nothing. Throws when a template cannot be read
// (target untouched).
void ApplyEffect(Bitmap24& picture, EffectKind kind, const StepValues& step, const TemplateSource& templates);

// How a step's rows depend on the picture, for work that runs on rows as they come.
enum class StepReach {
    OwnRow,            // each row from that row alone: the tint, the overlays, Art's levels, saturation
                       // and inversion, and the steps that render nothing
    WholeThenOwnRow,   // reads the whole picture first, then each row from its own: equalisation
    TopDown,           // one sweep from the top, reading rows near its own: Sketch, relief and the blur
    Neighbours,        // the rest (scatter, mosaic): run whole by ApplyEffect
};
StepReach ReachOf(EffectKind kind, const StepValues& step);

// The pass of an OwnRow step for a picture of width x height, templates read (and a missing one
// thrown) here. Empty when the step renders nothing.
RowPass OwnRowPass(EffectKind kind, const StepValues& step, int width, int height, const TemplateSource& templates);
// A TopDown step as its sweep behind and ahead of other work on the rows (see RowGate).
void ApplyTopDown(Bitmap24& picture, EffectKind kind, const StepValues& step, const RowGate& gate);
// The pass of a WholeThenOwnRow step, made from the whole picture as it stands.
RowPass PassAfterReading(const Bitmap24& picture, EffectKind kind, const StepValues& step);

}  // namespace pa

#pragma once
// Renders one effect step onto a picture of any size: cells, the preview and the full-size replay
// all go through here, so a step looks the same at every size.
#include <optional>

#include "effects/Bitmap24.h"
#include "effects/Pixels.h"
#include "effects/TemplateSource.h"

namespace pa {

using EffectKind = int;

inline constexpr EffectKind kNoKind = -1;   // no family chosen yet
inline constexpr EffectKind kBaseKind = 0;  // the history's base record: renders nothing
inline constexpr double kPresetStrength = 0.5;
inline constexpr ColorValue kDefaultEdgeColor = 0x008000;

// Renders variant 0..9 of family kind 1..15 as an applied step does: Art takes the stored value.
// Kinds outside 1..15 render nothing. Throws when a template cannot be read (target untouched).
void ApplyEffect(Bitmap24& picture, EffectKind kind, ColorValue edgeColor, int value, int variant,
                 const TemplateSource& templates);

// The same with the parameter a cell or a preview uses: Art takes `parameter` when a slider is
// visible, its own default otherwise.
void RenderVariant(Bitmap24& picture, EffectKind kind, int variant, ColorValue edgeColor,
                   std::optional<int> parameter, const TemplateSource& templates);

}  // namespace pa

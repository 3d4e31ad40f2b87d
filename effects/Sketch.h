#pragma once
// The Sketch family: a pencil drawing made by dodging the picture with an inverted, blurred copy
// of itself, so flat areas go almost white and edges stay dark.
#include <cstdint>

#include "Bitmap24.h"
#include "RowPass.h"

namespace pa {

struct RgbTriple {
    std::uint8_t red, green, blue;
};

// Variants 0..8 draw in grey and map the drawing from the variant's dark colour to its light one;
// variant 9 draws each colour channel on its own. Any other variant leaves the picture unchanged.
void SketchPic(Bitmap24& target, int variant);
// The same in two halves: the blurred copy is made from the whole picture here, and the pass then
// draws the rows. Empty for a variant that changes nothing.
RowPass SketchPass(const Bitmap24& picture, int variant);
// The same as one top-down sweep behind and ahead of other work on the rows (see RowGate).
void GatedSketch(Bitmap24& picture, int variant, const RowGate& gate);

// The drawing: optionally grey first, then dodge with a copy inverted (254 - p) and blurred
// with passes at distances 3, 2, 1.
void SketchBase(Bitmap24& target, bool grey);

// Each channel b of base becomes 255 where the blend's d is 255, else
// round-half-even(b * 255 / (255 - d)) clamped. Only the part both pictures cover changes.
void ColorDodge(Bitmap24& base, const Bitmap24& blend);

// Each channel c becomes round-half-even(L * t + (1 - t) * D) with t = c / 255, D and L the
// channel's values in dark and light.
void GradientMap(Bitmap24& target, RgbTriple dark, RgbTriple light);

}  // namespace pa

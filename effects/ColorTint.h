#pragma once
// The Color family: adds a quarter of one of ten tint colours to every pixel.
#include "Bitmap24.h"
#include "RowPass.h"

namespace pa {

// Variant 0..9 (any other leaves the picture as it is). Each channel becomes
// round-half-even(tint / 4 + c), clamped; variant 3's red quarter is 6.5, so it adds 6 to an
// even red and 7 to an odd one.
void ColorTint(Bitmap24& target, int variant);
RowPass ColorTintPass(int variant);

}  // namespace pa

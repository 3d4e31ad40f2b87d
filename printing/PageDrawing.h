#pragma once
// The preview's small drawing of the page: white paper with a black outline and the picture
// stretched nearest-pixel into its rectangle, clipped by the paper.
#include "PageLayout.h"
#include "effects/Bitmap24.h"

namespace pa {

// A `frame`-sized drawing. The outline runs along the first and last row and column; the picture
// (when the rectangle has a positive size) goes over it, column x of the rectangle taking picture
// column floor(x * pictureWidth / rect.width) as StretchNearest does, and likewise for rows.
Bitmap24 DrawPage(IntSize frame, const Bitmap24& picture, IntRect pictureRect);
// The paper and its outline alone: what stays shown when a box does not parse.
Bitmap24 DrawEmptyPage(IntSize frame);

}  // namespace pa

#pragma once
// Tone and blur helpers shared by the Sketch and Art effects. Each changes the picture in place,
// rows from the top, columns from the left; an empty picture is left as it is.
#include "Bitmap24.h"
#include "RowPass.h"

namespace pa {

// Every channel becomes round-half-even(0.3 red + 0.59 green + 0.11 blue), the sum taken in
// extended precision in that order: exact halves such as pure red (76.5 -> 76) go to even.
void GrayScale(Bitmap24& picture);
RowPass GreyPass();

// The grey value GrayScale gives one pixel.
int GrayOf(int red, int green, int blue);
// The grey GrayScale gives each pixel of rows [begin, end), one byte a pixel, into the rows of a
// plane as wide as the picture.
void GreyRows(const Bitmap24& picture, std::uint8_t* plane, int begin, int end);

// Every channel p becomes round-half-even(k * p + c0), clamped to 0..255, where
// c0 = round-half-even(offset + 127 - 127 * k): brightness (k = 1), contrast about 127 (offset 0)
// and inversion (offset 0, k = -1 gives 254 - p). k * p + c0 is exact in extended precision.
void LinearLevels(Bitmap24& picture, int offset, double slope);
RowPass LevelsPass(int offset, double slope);

// One blur pass at distance s >= 1, in place: each pixel becomes the truncated mean of the four
// pixels s rows and s columns away on the diagonals, indices clamped to the picture. Rows above
// are read as already rewritten, and on the clamped first and last rows so are the pixels to the
// left in the same row.
void CornerAverage(Bitmap24& picture, int distance);

// CornerAverage at distances passes, passes - 1, ..., 1; nothing when passes < 1.
void BlurPasses(Bitmap24& picture, int passes);

// Rows of `channels` bytes a pixel, one row after another: a picture (3) or one channel of it (1).
// The blur treats every channel on its own, so a picture whose channels are all equal blurs to the
// same bytes as its single channel does.
struct PixelRows {
    std::uint8_t* data;
    int width, height, channels;
    std::uint8_t* Row(int y) const { return data + std::size_t(y) * std::size_t(width) * std::size_t(channels); }
};
void BlurPasses(PixelRows rows, int passes);
// The same behind and ahead of other work on the rows: the first pass waits for the rows it reads,
// and rows are let go of once the last pass has done the row below them.
void BlurPasses(Bitmap24& picture, int passes, const RowGate& gate);
void BlurPasses(PixelRows rows, int passes, const RowGate& gate);

}  // namespace pa

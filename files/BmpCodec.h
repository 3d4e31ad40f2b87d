#pragma once
// Windows BMP files in memory. Any standard BMP (core/info headers and later versions, 1/4/8/16/24/32
// bits, palettes, RLE4/RLE8, bit fields, bottom-up or top-down) is read as 24-bit pixels; malformed
// data throws PictureError(kBitmapNotValid) and nothing is read or written outside the buffers.
#include <cstdint>
#include <span>
#include <vector>

#include "FileIO.h"
#include "effects/Bitmap24.h"

namespace pa {

Bitmap24 DecodeBmp(std::span<const std::uint8_t> file);

// 24-bit BMP: 14-byte file header, 40-byte info header, bottom-up rows padded with zeros to 4 bytes.
// The headers and then the rows go to the sink a batch at a time, so no second copy of a large
// picture is held.
void EncodeBmp24(const Bitmap24& picture, const ByteSink& sink);
std::vector<std::uint8_t> EncodeBmp24(const Bitmap24& picture);

}  // namespace pa

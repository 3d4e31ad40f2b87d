#pragma once
// JPEG files in memory through libjpeg. Errors throw JpegError with libjpeg's message code; the
// library never prints or exits.
#include <cstdint>
#include <span>
#include <vector>

#include "FileIO.h"
#include "effects/Bitmap24.h"

namespace pa {

// Full scale, accurate integer IDCT, fancy upsampling. Greyscale files go through the one-pass
// quantiser to 236 grey levels (default dithering). Sizes beyond kMaxPixels are refused before any
// pixel memory is taken; a progressive file with an absurd number of scans is stopped. A file cut
// short or damaged in its data still decodes (libjpeg fills what is missing); `warnings`, when
// given, receives how many such faults libjpeg reported.
Bitmap24 DecodeJpeg(std::span<const std::uint8_t> file, int* warnings = nullptr);

// Baseline JFIF after jpeg_set_defaults, quality 90 (or as given), RGB input. The encoded bytes go
// to the sink in pieces as they are made, so no second copy of a large picture is held.
void EncodeJpeg(const Bitmap24& picture, const ByteSink& sink, int quality = 90);
std::vector<std::uint8_t> EncodeJpeg(const Bitmap24& picture, int quality = 90);

}  // namespace pa

// Any bytes given to the BMP reader either decode or throw PictureError. A decoded picture must
// survive the 24-bit writer and reader unchanged.
#include <cstddef>
#include <cstdint>

#include "FuzzMemoryCap.h"
#include "files/BmpCodec.h"
#include "files/PictureError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::MemoryCap cap;
    pa::Bitmap24 picture;
    try {
        picture = pa::DecodeBmp({data, size});
    } catch (const pa::PictureError&) {
        return 0;
    }
    if (picture.Empty()) __builtin_trap();
    // Large pictures (tiny RLE files can describe them) would only slow the search.
    if (picture.SizeBytes() <= 3'000'000 && pa::DecodeBmp(pa::EncodeBmp24(picture)) != picture)
        __builtin_trap();
    return 0;
}

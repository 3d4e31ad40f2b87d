// Any bytes given to the JPEG reader either decode or throw PictureError (JpegError included). Read
// as a photo: the metadata segments are parsed and the picture turned as they say.
#include <cstddef>
#include <cstdint>

#include "FuzzMemoryCap.h"
#include "files/JpegCodec.h"
#include "files/PictureError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::MemoryCap cap;
    try {
        const pa::Bitmap24 picture = pa::DecodeJpegPhoto({data, size}).picture;
        if (picture.Empty()) __builtin_trap();
    } catch (const pa::PictureError&) {
    }
    return 0;
}

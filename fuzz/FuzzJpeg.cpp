// Any bytes given to the JPEG reader either decode or throw PictureError (JpegError included). Read
// as a photo: the metadata segments are parsed and the picture turned as they say. Read again row by
// row, the reader tells rows from the top in order, never past the picture, ending at its height,
// and gives the same picture.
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
        pa::JpegRowReader reader({data, size}, true);
        pa::Bitmap24 rows = pa::Bitmap24::Uninitialized(reader.Width(), reader.Height());
        int told = 0;
        reader.ReadRows(rows, [&](int count) {
            if (count <= told || count > rows.Height()) __builtin_trap();
            told = count;
        });
        if (told != rows.Height() || !(rows == picture)) __builtin_trap();
    } catch (const pa::PictureError&) {
    }
    return 0;
}

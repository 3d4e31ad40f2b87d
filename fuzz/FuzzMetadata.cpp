// Any bytes as a photo's EXIF, XMP, IPTC and ICC blocks are parsed or left out, never thrown out of
// the reader, and whatever is kept can be written into a saved file.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzMemoryCap.h"
#include "files/PictureMetadata.h"

namespace {

std::vector<std::uint8_t> Named(std::string_view name, const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> payload(name.begin(), name.end());
    payload.insert(payload.end(), data, data + size);
    return payload;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One JPEG segment is the most a block can be.
    if (size > 65500) return 0;
    const fuzz::MemoryCap cap;
    const pa::JpegSegment segments[] = {
        {0xE1, Named({"Exif\0\0", 6}, data, size)},
        {0xE1, Named({"http://ns.adobe.com/xap/1.0/\0", 29}, data, size)},
        {0xED, Named({"Photoshop 3.0\0", 14}, data, size)},
    };
    const pa::PictureMetadata metadata =
        pa::ParseJpegMetadata(segments, std::vector<std::uint8_t>(data, data + size));
    if (metadata.orientation < 1 || metadata.orientation > 8) __builtin_trap();
    for (const pa::JpegSegment& s : pa::MetadataSegments(metadata, 7, 4))
        if (s.payload.size() > 65533) __builtin_trap();
    return 0;
}

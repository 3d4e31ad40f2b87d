#pragma once
// What a photo carries beside its pixels: the camera's EXIF, the XMP packet, IPTC data and the
// colour profile. A picture read from a JPEG file comes with it, so that the edited picture can be
// written back with it. Only blocks that parsed are kept; the effects never see any of it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pa {

struct PictureMetadata {
    std::vector<std::uint8_t> exif;  // the TIFF structure of the APP1 "Exif" segment, as stored
    std::string xmp;                 // the XMP packet
    std::vector<std::uint8_t> iptc;  // IPTC datasets (IIM), without the Photoshop wrapping
    std::vector<std::uint8_t> icc;   // the ICC colour profile, byte for byte
    // The EXIF orientation as read (1 to 8); the pixels that come with it are already upright.
    int orientation = 1;

    bool Empty() const { return exif.empty() && xmp.empty() && iptc.empty() && icc.empty(); }
    bool operator==(const PictureMetadata&) const = default;
};

// The colour profile alone: what a saved file keeps when the camera information is left out (the
// profile is part of the colours).
PictureMetadata WithoutCameraData(const PictureMetadata& metadata);

// One APP segment of a JPEG file: its marker (0xE1 for APP1...) and its payload after the length.
struct JpegSegment {
    int marker = 0;
    std::vector<std::uint8_t> payload;
};

// The metadata of a JPEG file from its APP1 and APP13 segments, in file order, and the ICC profile
// libjpeg put together from its APP2 segments. A block that does not parse is left out whole;
// nothing here throws for bad data.
PictureMetadata ParseJpegMetadata(std::span<const JpegSegment> segments, std::vector<std::uint8_t> icc);

// The APP1 and APP13 segments that carry `metadata` into a saved JPEG of the given size: the EXIF
// with the orientation set to 1, the pixel dimensions set to the saved size and the thumbnail
// removed; the XMP with the same fields changed where it has them; the IPTC data as it was. A block
// that would not fit a segment is left out. The ICC profile is not among them: the encoder writes it.
std::vector<JpegSegment> MetadataSegments(const PictureMetadata& metadata, int width, int height);

// An EXIF orientation as the loader uses it: 1 to 8 as they are, anything else (unreadable, out of
// range) as 1, the picture as stored.
inline int UsableOrientation(long orientation) {
    return orientation >= 1 && orientation <= 8 ? int(orientation) : 1;
}
// Whether an orientation swaps width and height (5 to 8: turned by a quarter).
inline bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

}  // namespace pa

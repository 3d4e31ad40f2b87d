#pragma once
// Camera photos built in code: a plain JPEG with APP segments put in, and the metadata blocks made
// by Exiv2 as a camera or a photo program would write them. For the metadata tests and the fuzzers'
// seeds.
#include <exiv2/exiv2.hpp>
#include <string>
#include <utility>
#include <vector>

#include "FileBytes.h"

namespace pa::test {

struct Segment {
    int marker = 0;  // 0xE1 for APP1...
    Bytes payload;   // after the length field
};

// The JPEG file with the segments put in right after its JFIF header (or its start marker).
Bytes WithSegments(const Bytes& jpeg, const std::vector<Segment>& segments);

// Exiv2 keys and their values as text, for example {"Exif.Image.Orientation", "6"}.
using Fields = std::vector<std::pair<std::string, std::string>>;

// An APP1 "Exif" segment holding the fields (little-endian TIFF), with a JPEG thumbnail when given.
Segment ExifSegment(const Fields& fields, const Bytes& thumbnail = {});
// An APP1 XMP segment with the packet as given.
Segment XmpSegment(const std::string& packet);
// An APP13 Photoshop segment holding the IPTC datasets.
Segment IptcSegment(const Fields& datasets);
// A profile of `size` bytes whose header is sound (size, "acsp" signature) and whose body is a
// counting pattern: enough for byte-for-byte checks, not for colour work.
Bytes FakeIccProfile(std::size_t size);
// The APP2 segments that carry a profile, split as the ICC rules say.
std::vector<Segment> IccSegments(const Bytes& profile);

// What a phone writes: EXIF with the camera, the date, the GPS position and the orientation given,
// an XMP packet naming the photographer, IPTC with a caption and city, and the profile when given.
std::vector<Segment> CameraSegments(int orientation, const Bytes& icc = {});

// What another program finds in a picture file, read with Exiv2.
struct Found {
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;
    Bytes icc;
    int width = 0, height = 0;
};
Found ReadWithExiv2(const Bytes& file);
// A field's value as text, or "(none)".
std::string ExifText(const Found& found, const char* key);
std::string XmpText(const Found& found, const char* key);
std::string IptcText(const Found& found, const char* key);

}  // namespace pa::test

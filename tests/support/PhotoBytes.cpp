/*
 * Builds JPEG byte streams that carry metadata. Exiv2 encodes the EXIF and IPTC payloads,
 * XmpSegment and IccSegments wrap text or profile bytes behind a segment name, and WithSegments
 * splices any list of segments into a JPEG after its start marker or JFIF segment. CameraSegments
 * bundles one full set of these. ReadWithExiv2 and the Text helpers read a finished file back
 * through Exiv2 so tests can compare. Payloads leave out the marker and length bytes, which
 * WithSegments adds.
 */
#include "PhotoBytes.h"

#include <algorithm>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <stdexcept>

namespace pa::test {

namespace {

// Writes big-endian, as JPEG length fields are; only the low 16 bits of v are written.
void PutBig16(Bytes& b, std::size_t v) {
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}

// A segment's name (its zero bytes included) followed by its data.
template <typename Byte>
Bytes Named(const char* name, std::size_t length, const Byte* data, std::size_t size) {
    // The name is copied by the length given rather than up to its first zero, so its embedded
    // zero bytes survive.
    Bytes payload(length + size);
    std::memcpy(payload.data(), name, length);
    // When there is no data, nothing is copied from the data pointer.
    if (size) std::memcpy(payload.data() + length, data, size);
    return payload;
}

}  // namespace

Bytes WithSegments(const Bytes& jpeg, const std::vector<Segment>& segments) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw std::invalid_argument("not a JPEG file");
    std::size_t at = 2;
    // An APP0 segment right after the start marker is kept ahead of the new segments. Its
    // big-endian length counts its own two bytes, so a length of 16 moves the insertion point from
    // 2 to 20.
    if (jpeg[2] == 0xFF && jpeg[3] == 0xE0) at += 2 + (std::size_t(jpeg[4]) << 8 | jpeg[5]);
    Bytes out(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(at));
    for (const Segment& s : segments) {
        // The length field holds the payload size plus its own two bytes and cannot exceed 65535,
        // so a payload can be at most 65533 bytes.
        if (s.payload.size() > 65533) throw std::invalid_argument("segment too long");
        out.push_back(0xFF);
        out.push_back(std::uint8_t(s.marker));
        PutBig16(out, s.payload.size() + 2);
        out.insert(out.end(), s.payload.begin(), s.payload.end());
    }
    // The rest of the original file follows unchanged.
    out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(at), jpeg.end());
    return out;
}

Segment ExifSegment(const Fields& fields, const Bytes& thumbnail) {
    Exiv2::ExifData data;
    // Each value is given as text for Exiv2 to convert to its key's type.
    for (const auto& [key, value] : fields) data[key] = value;
    if (!thumbnail.empty()) Exiv2::ExifThumb(data).setJpegThumbnail(thumbnail.data(), long(thumbnail.size()));
    Exiv2::Blob blob;
    // Encodes a little-endian TIFF block; the 6-byte name written before it includes two zero
    // bytes.
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, data);
    return {0xE1, Named("Exif\0\0", 6, blob.data(), blob.size())};
}

Segment XmpSegment(const std::string& packet) {
    return {0xE1, Named("http://ns.adobe.com/xap/1.0/\0", 29, packet.data(), packet.size())};
}

Segment IptcSegment(const Fields& datasets) {
    Exiv2::IptcData data;
    for (const auto& [key, value] : datasets) data[key] = value;
    // With no existing data, setIptcIrb builds a fresh Photoshop resource block around the
    // datasets.
    const Exiv2::DataBuf irb = Exiv2::Photoshop::setIptcIrb(nullptr, 0, data);
    return {0xED, Named("Photoshop 3.0\0", 14, irb.pData_, std::size_t(irb.size_))};
}

Bytes FakeIccProfile(std::size_t size) {
    Bytes profile(size);
    // Writes a counting pattern, then overwrites bytes 0 to 3 with the size in big-endian order
    // and bytes 36 to 39 with the signature. The size must therefore be at least 40.
    for (std::size_t i = 0; i < size; ++i) profile[i] = std::uint8_t(i * 7 + i / 251);
    for (int i = 0; i < 4; ++i) profile[std::size_t(i)] = std::uint8_t(size >> (24 - 8 * i));
    std::copy_n("acsp", 4, profile.begin() + 36);
    return profile;
}

std::vector<Segment> IccSegments(const Bytes& profile) {
    // A 140000-byte profile needs three segments of 65519, 65519 and 8962 bytes, numbered 1 to 3
    // of 3.
    constexpr std::size_t kChunk = 65519;  // 65533 less the 14-byte name and numbering
    const std::size_t count = (profile.size() + kChunk - 1) / kChunk;
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < count; ++i) {
        // Each payload starts with the 12-byte name, then this segment's 1-based number and the
        // total count, then its share of the profile.
        const std::uint8_t numbering[] = {std::uint8_t(i + 1), std::uint8_t(count)};
        Segment s{0xE2, Named("ICC_PROFILE\0", 12, numbering, 2)};
        const std::size_t from = i * kChunk, to = std::min(profile.size(), from + kChunk);
        s.payload.insert(s.payload.end(), profile.begin() + std::ptrdiff_t(from),
                         profile.begin() + std::ptrdiff_t(to));
        segments.push_back(std::move(s));
    }
    return segments;
}

std::vector<Segment> CameraSegments(int orientation, const Bytes& icc) {
    std::vector<Segment> segments = {
        ExifSegment({{"Exif.Image.Make", "Pellucid Cameras"},
                     {"Exif.Image.Model", "PC-7"},
                     {"Exif.Image.Orientation", std::to_string(orientation)},
                     {"Exif.Photo.DateTimeOriginal", "2026:07:14 18:30:05"},
                     {"Exif.GPSInfo.GPSLatitudeRef", "N"},
                     {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 2430/100"}}),
        XmpSegment(R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">)"
                   R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
                   R"(<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">)"
                   R"(<dc:creator><rdf:Seq><rdf:li>Ada Lovelace</rdf:li></rdf:Seq></dc:creator>)"
                   R"(</rdf:Description></rdf:RDF></x:xmpmeta>)"),
        IptcSegment(
            {{"Iptc.Application2.Caption", "Evening by the river"}, {"Iptc.Application2.City", "Paris"}}),
    };
    // The profile segments go last, after the EXIF, XMP and IPTC segments.
    if (!icc.empty())
        for (Segment& s : IccSegments(icc)) segments.push_back(std::move(s));
    return segments;
}

Found ReadWithExiv2(const Bytes& file) {
    // Parses the file from memory rather than from disk.
    auto image = Exiv2::ImageFactory::open(file.data(), long(file.size()));
    image->readMetadata();
    Found found{image->exifData(),   image->xmpData(),    image->iptcData(), {},
                image->pixelWidth(), image->pixelHeight()};
    // The profile stays empty when the file defines none.
    if (image->iccProfileDefined())
        found.icc.assign(image->iccProfile()->pData_,
                         image->iccProfile()->pData_ + image->iccProfile()->size_);
    return found;
}

std::string ExifText(const Found& found, const char* key) {
    const auto it = found.exif.findKey(Exiv2::ExifKey(key));
    // A missing key reads as "(none)", so tests compare text in either case.
    return it == found.exif.end() ? "(none)" : it->toString();
}

std::string XmpText(const Found& found, const char* key) {
    const auto it = found.xmp.findKey(Exiv2::XmpKey(key));
    return it == found.xmp.end() ? "(none)" : it->toString();
}

std::string IptcText(const Found& found, const char* key) {
    const auto it = found.iptc.findKey(Exiv2::IptcKey(key));
    return it == found.iptc.end() ? "(none)" : it->toString();
}

}  // namespace pa::test

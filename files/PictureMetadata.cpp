#include "PictureMetadata.h"

#include <algorithm>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <string_view>

namespace pa {

namespace {

constexpr std::string_view kExifId{"Exif\0\0", 6};
constexpr std::string_view kXmpId{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::string_view kPhotoshopId{"Photoshop 3.0\0", 14};
// The largest payload one JPEG segment holds (its length field counts itself).
constexpr std::size_t kMaxSegmentPayload = 65533;
// Photoshop data spread over many APP13 segments: no real photo comes near this.
constexpr std::size_t kMaxPhotoshopBytes = std::size_t(1) << 20;

constexpr int kApp1 = 0xE1, kApp13 = 0xED;

bool StartsWith(const std::vector<std::uint8_t>& payload, std::string_view id) {
    return payload.size() >= id.size() && std::memcmp(payload.data(), id.data(), id.size()) == 0;
}

// The XMP toolkit needs one initialisation, and a lock since the batch reads photos on many threads.
// Exiv2's warnings about damaged blocks would only clutter standard error: the block is dropped.
std::recursive_mutex xmpMutex;
void LockXmp(void*, bool lock) {
    if (lock)
        xmpMutex.lock();
    else
        xmpMutex.unlock();
}
void StartExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(LockXmp, nullptr);
    });
}

// Runs one Exiv2 call on untrusted data: whatever it throws means the block is unusable.
template <typename Work>
bool Guarded(Work work) {
    try {
        return work();
    } catch (...) {
        return false;
    }
}

bool DecodeExif(const std::vector<std::uint8_t>& exif, Exiv2::ExifData& data, Exiv2::ByteOrder& order) {
    if (exif.empty() || exif.size() > kMaxSegmentPayload) return false;
    return Guarded([&] {
        order = Exiv2::ExifParser::decode(data, exif.data(), std::uint32_t(exif.size()));
        return order != Exiv2::invalidByteOrder;
    });
}

bool DecodeXmp(const std::string& xmp, Exiv2::XmpData& data) {
    if (xmp.empty() || xmp.size() > kMaxSegmentPayload) return false;
    return Guarded([&] { return Exiv2::XmpParser::decode(data, xmp) == 0; });
}

bool DecodeIptc(const std::vector<std::uint8_t>& iptc, Exiv2::IptcData& data) {
    if (iptc.empty() || iptc.size() > kMaxPhotoshopBytes) return false;
    return Guarded([&] {
        return Exiv2::IptcParser::decode(data, iptc.data(), std::uint32_t(iptc.size())) == 0 && !data.empty();
    });
}

// The IPTC datasets inside Photoshop's resource blocks.
std::vector<std::uint8_t> IptcOfPhotoshop(const std::vector<std::uint8_t>& irb) {
    std::vector<std::uint8_t> iptc;
    Guarded([&] {
        const Exiv2::byte* record = nullptr;
        std::uint32_t header = 0, size = 0;
        if (Exiv2::Photoshop::locateIptcIrb(irb.data(), long(irb.size()), &record, &header, &size) != 0)
            return false;
        const std::size_t offset = std::size_t(record - irb.data()) + header;
        if (!record || offset > irb.size() || size > irb.size() - offset) return false;
        iptc.assign(irb.begin() + std::ptrdiff_t(offset), irb.begin() + std::ptrdiff_t(offset + size));
        return true;
    });
    return iptc;
}

// Sets a number the block has, as a 32-bit value; a key it lacks stays absent unless `add`.
void SetExifNumber(Exiv2::ExifData& data, const char* key, std::uint32_t value, bool add) {
    const auto it = data.findKey(Exiv2::ExifKey(key));
    if (it == data.end() && !add) return;
    if (it != data.end()) data.erase(it);
    Exiv2::ULongValue number;
    number.value_.push_back(value);
    data.add(Exiv2::ExifKey(key), &number);
}

std::vector<std::uint8_t> ExifForSave(const PictureMetadata& metadata, int width, int height) {
    Exiv2::ExifData data;
    Exiv2::ByteOrder order = Exiv2::invalidByteOrder;
    if (!DecodeExif(metadata.exif, data, order)) return {};
    Exiv2::Blob blob;
    const bool done = Guarded([&] {
        // The pixels are upright now: a viewer that turned them again would show them wrong.
        const auto orientation = data.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (orientation != data.end()) orientation->setValue("1");
        SetExifNumber(data, "Exif.Photo.PixelXDimension", std::uint32_t(width), true);
        SetExifNumber(data, "Exif.Photo.PixelYDimension", std::uint32_t(height), true);
        SetExifNumber(data, "Exif.Image.ImageWidth", std::uint32_t(width), false);
        SetExifNumber(data, "Exif.Image.ImageLength", std::uint32_t(height), false);
        // The thumbnail shows the picture before the edit.
        Exiv2::ExifThumb(data).erase();
        Exiv2::ExifParser::encode(blob, order, data);
        return true;
    });
    if (!done || blob.empty() || blob.size() + kExifId.size() > kMaxSegmentPayload) return {};
    std::vector<std::uint8_t> payload(kExifId.begin(), kExifId.end());
    payload.insert(payload.end(), blob.begin(), blob.end());
    return payload;
}

std::vector<std::uint8_t> XmpForSave(const PictureMetadata& metadata, int width, int height) {
    Exiv2::XmpData data;
    if (!DecodeXmp(metadata.xmp, data)) return {};
    std::string packet = metadata.xmp;
    const bool done = Guarded([&] {
        bool changed = false;
        const auto set = [&](const char* key, long value) {
            const auto it = data.findKey(Exiv2::XmpKey(key));
            if (it == data.end()) return;
            it->setValue(std::to_string(value));
            changed = true;
        };
        set("Xmp.tiff.Orientation", 1);
        set("Xmp.tiff.ImageWidth", width);
        set("Xmp.tiff.ImageLength", height);
        set("Xmp.exif.PixelXDimension", width);
        set("Xmp.exif.PixelYDimension", height);
        for (auto it = data.begin(); it != data.end();) {
            if (it->key().rfind("Xmp.xmp.Thumbnails", 0) == 0) {
                it = data.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        // An untouched packet goes out as it came.
        if (changed) {
            packet.clear();
            if (Exiv2::XmpParser::encode(packet, data, Exiv2::XmpParser::useCompactFormat) != 0) return false;
        }
        return true;
    });
    if (!done || packet.empty() || packet.size() + kXmpId.size() > kMaxSegmentPayload) return {};
    std::vector<std::uint8_t> payload(kXmpId.begin(), kXmpId.end());
    payload.insert(payload.end(), packet.begin(), packet.end());
    return payload;
}

std::vector<std::uint8_t> IptcForSave(const PictureMetadata& metadata) {
    Exiv2::IptcData data;
    if (!DecodeIptc(metadata.iptc, data)) return {};
    std::vector<std::uint8_t> payload(kPhotoshopId.begin(), kPhotoshopId.end());
    const bool done = Guarded([&] {
        const Exiv2::DataBuf irb = Exiv2::Photoshop::setIptcIrb(nullptr, 0, data);
        if (irb.size_ <= 0) return false;
        payload.insert(payload.end(), irb.pData_, irb.pData_ + irb.size_);
        return true;
    });
    if (!done || payload.size() > kMaxSegmentPayload) return {};
    return payload;
}

// A profile is kept only when its header agrees with its length and names itself as one.
bool SoundIccProfile(const std::vector<std::uint8_t>& icc) {
    if (icc.size() < 132) return false;
    const std::uint32_t declared = std::uint32_t(icc[0]) << 24 | std::uint32_t(icc[1]) << 16 |
                                   std::uint32_t(icc[2]) << 8 | std::uint32_t(icc[3]);
    return declared == icc.size() && std::memcmp(icc.data() + 36, "acsp", 4) == 0;
}

}  // namespace

PictureMetadata WithoutCameraData(const PictureMetadata& metadata) {
    PictureMetadata kept;
    kept.icc = metadata.icc;
    return kept;
}

PictureMetadata ParseJpegMetadata(std::span<const JpegSegment> segments, std::vector<std::uint8_t> icc) {
    StartExiv2();
    PictureMetadata metadata;
    bool exifSeen = false, xmpSeen = false;
    std::vector<std::uint8_t> photoshop;
    for (const JpegSegment& s : segments) {
        if (s.marker == kApp1 && !exifSeen && StartsWith(s.payload, kExifId)) {
            exifSeen = true;  // the first one counts, as in every reader
            metadata.exif.assign(s.payload.begin() + std::ptrdiff_t(kExifId.size()), s.payload.end());
        } else if (s.marker == kApp1 && !xmpSeen && StartsWith(s.payload, kXmpId)) {
            xmpSeen = true;
            metadata.xmp.assign(s.payload.begin() + std::ptrdiff_t(kXmpId.size()), s.payload.end());
            // A packet may end with a zero byte or more: the text stops there.
            metadata.xmp.resize(std::min(metadata.xmp.size(), std::strlen(metadata.xmp.c_str())));
        } else if (s.marker == kApp13 && StartsWith(s.payload, kPhotoshopId) &&
                   photoshop.size() + s.payload.size() <= kMaxPhotoshopBytes) {
            // Large Photoshop data is split over several segments, each with the name in front.
            photoshop.insert(photoshop.end(), s.payload.begin() + std::ptrdiff_t(kPhotoshopId.size()),
                             s.payload.end());
        }
    }

    Exiv2::ExifData exif;
    Exiv2::ByteOrder order = Exiv2::invalidByteOrder;
    if (DecodeExif(metadata.exif, exif, order)) {
        Guarded([&] {
            const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
            if (it != exif.end() && it->count() > 0) metadata.orientation = UsableOrientation(it->toLong(0));
            return true;
        });
    } else {
        metadata.exif.clear();
    }
    Exiv2::XmpData xmp;
    if (!DecodeXmp(metadata.xmp, xmp)) metadata.xmp.clear();
    Exiv2::IptcData iptc;
    if (!photoshop.empty()) metadata.iptc = IptcOfPhotoshop(photoshop);
    if (!DecodeIptc(metadata.iptc, iptc)) metadata.iptc.clear();
    if (SoundIccProfile(icc)) metadata.icc = std::move(icc);
    return metadata;
}

std::vector<JpegSegment> MetadataSegments(const PictureMetadata& metadata, int width, int height) {
    StartExiv2();
    std::vector<JpegSegment> segments;
    // EXIF first, as the format wants it right after the header; then XMP and IPTC.
    if (auto exif = ExifForSave(metadata, width, height); !exif.empty())
        segments.push_back({kApp1, std::move(exif)});
    if (auto xmp = XmpForSave(metadata, width, height); !xmp.empty())
        segments.push_back({kApp1, std::move(xmp)});
    if (auto iptc = IptcForSave(metadata); !iptc.empty()) segments.push_back({kApp13, std::move(iptc)});
    return segments;
}

}  // namespace pa

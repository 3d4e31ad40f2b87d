/*
 * Reads just enough of a JPEG or BMP header to report the declared width and height.
 * PeekPictureSize picks the parser by file extension, and both parsers pull bytes through one
 * Reader, so a short read or a file that never opened ends in an empty result rather than an
 * exception.
 */
#include "PictureSize.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "PictureFile.h"

namespace pa {

namespace {

class Reader {
  public:
    explicit Reader(const std::filesystem::path& path) : in_(path, std::ios::binary) {}
    // Yields each byte as 0 to 255, and false at end of file or once the stream has failed.
    bool Byte(int& b) {
        const int c = in_.get();
        if (c == std::char_traits<char>::eof()) return false;
        b = c;
        return true;
    }
    bool BigEndian16(int& v) {
        int hi = 0, lo = 0;
        if (!Byte(hi) || !Byte(lo)) return false;
        v = hi << 8 | lo;
        return true;
    }
    bool Skip(int count) { return bool(in_.seekg(count, std::ios::cur)); }
    bool Read(std::uint8_t* to, std::size_t count) {
        return bool(in_.read(reinterpret_cast<char*>(to), std::streamsize(count)));
    }

  private:
    std::ifstream in_;
};

// Start-of-frame markers C0 to CF, less C4, C8 and CC, which share that range but carry no frame
// header.
bool IsFrameMarker(int m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the markers up to the first frame header; every other segment is skipped by its length.
std::optional<PictureSize> JpegSize(Reader& r) {
    int a = 0, b = 0;
    if (!r.Byte(a) || !r.Byte(b) || a != 0xFF || b != 0xD8) return std::nullopt;
    for (;;) {
        int m = 0;
        if (!r.Byte(m) || m != 0xFF) return std::nullopt;
        // A run of FF fill bytes before the marker code is skipped.
        while (m == 0xFF)
            if (!r.Byte(m)) return std::nullopt;
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue;  // markers without a segment
        int length = 0;
        if (!r.BigEndian16(length) || length < 2) return std::nullopt;
        if (IsFrameMarker(m)) {
            int precision = 0, height = 0, width = 0;
            // The frame header after its length gives precision, then height before width: 08 01
            // E0 02 80 gives height 480 and width 640.
            if (!r.Byte(precision) || !r.BigEndian16(height) || !r.BigEndian16(width)) return std::nullopt;
            if (width == 0 || height == 0) return std::nullopt;
            return PictureSize{width, height};
        }
        if (!r.Skip(length - 2)) return std::nullopt;
    }
}

std::optional<PictureSize> BmpSize(Reader& r) {
    std::uint8_t h[26] = {};
    if (!r.Read(h, sizeof h) || h[0] != 'B' || h[1] != 'M') return std::nullopt;
    const auto u16 = [&](int at) { return int(h[at] | h[at + 1] << 8); };
    const auto i32 = [&](int at) {
        return std::int32_t(std::uint32_t(h[at]) | std::uint32_t(h[at + 1]) << 8 |
                            std::uint32_t(h[at + 2]) << 16 | std::uint32_t(h[at + 3]) << 24);
    };
    // Offset 14 holds the info header's size; 12 means a core header with 16-bit width and height
    // at 18 and 20.
    if (i32(14) == 12) return PictureSize{u16(18), u16(20)};                         // the old core header
    // Height is widened before llabs so that INT32_MIN, which has no positive 32-bit counterpart,
    // becomes 2147483648 and is rejected below.
    const std::int64_t width = i32(18), height = std::llabs(std::int64_t(i32(22)));  // negative: top-down
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return PictureSize{int(width), int(height)};
}

}  // namespace

std::optional<PictureSize> PeekPictureSize(const std::filesystem::path& path) {
    const std::optional<PictureFormat> format = PictureFormatByExtension(path);
    if (!format) return std::nullopt;
    Reader r(path);
    // Any format other than JPEG is read as BMP.
    return *format == PictureFormat::Jpeg ? JpegSize(r) : BmpSize(r);
}

}  // namespace pa

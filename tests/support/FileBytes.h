#pragma once
// Hand-built picture files for the codec tests and the fuzzers' seeds: BMP files field by field,
// and JPEG files written by libjpeg directly, for inputs our own writers never make. No test
// framework here, so the seed maker links it too.
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <functional>
#include <optional>
#include <vector>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace pa::test {

using Bytes = std::vector<std::uint8_t>;

// Little-endian fields.
void Put16(Bytes& b, std::uint32_t v);
void Put32(Bytes& b, std::uint32_t v);
std::uint32_t U16At(const Bytes& b, std::size_t at);
std::uint32_t U32At(const Bytes& b, std::size_t at);

struct Bgr {
    int b, g, r;
};

// What goes into a hand-built BMP file; the builder writes every field little-endian.
struct BmpParts {
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<Bgr> palette{};                 // 3 bytes an entry in a core file, 4 otherwise
    std::vector<std::uint32_t> masks{};         // inside headers of 52 bytes and more, else after the header
    Bytes pixels{};                             // exactly as stored, padding included
    std::optional<std::uint32_t> dataOffset{};  // default: where the pixels start
    const char* magic = "BM";
};
Bytes BuildBmp(const BmpParts& parts);

// How a hand-written JPEG is made: libjpeg's defaults, then `tune`; samples from `sample`.
struct JpegParts {
    int width = 8, height = 8;
    int components = 3;
    J_COLOR_SPACE colorSpace = JCS_RGB;
    std::function<void(jpeg_compress_struct&)> tune{};
    std::function<std::uint8_t(int x, int y, int c)> sample{};  // default: a fixed ramp
};
Bytes BuildJpeg(const JpegParts& parts);

}  // namespace pa::test

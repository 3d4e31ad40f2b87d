/*
 * Writes and reads little-endian fields and builds picture files for tests. BMP files are
 * assembled field by field from a BmpParts, so sizes, offsets and tables can disagree on purpose.
 * JPEG files are compressed in memory by libjpeg, with optional tuning and sample callbacks.
 */
#include "FileBytes.h"

#include <cstdlib>

namespace pa::test {

void Put16(Bytes& b, std::uint32_t v) {
    // Writes the low byte first; only the low 16 bits of v are written.
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    // Writes the low half, then the high half.
    Put16(b, v);
    Put16(b, v >> 16);
}
// at + 1, or at + 3 for U32At, must lie inside b.
std::uint32_t U16At(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}
std::uint32_t U32At(const Bytes& b, std::size_t at) {
    return U16At(b, at) | U16At(b, at + 2) << 16;
}

Bytes BuildBmp(const BmpParts& parts) {
    Bytes header;
    // A 12-byte core header stores width and height in 16 bits; any other size gets the 40-byte
    // field layout.
    if (parts.headerSize == 12) {
        Put16(header, std::uint32_t(parts.width));
        Put16(header, std::uint32_t(parts.height));
        Put16(header, 1);
        Put16(header, parts.bits);
    } else {
        Put32(header, std::uint32_t(parts.width));
        Put32(header, std::uint32_t(parts.height));
        Put16(header, 1);
        Put16(header, parts.bits);
        Put32(header, parts.compression);
        // The image size field is the number of pixel bytes given.
        Put32(header, std::uint32_t(parts.pixels.size()));
        Put32(header, 0);
        Put32(header, 0);
        Put32(header, parts.colorsUsed);
        Put32(header, 0);
        // Headers above 40 bytes carry the masks right after the 36 bytes of fields.
        if (parts.headerSize > 40)
            for (std::uint32_t m : parts.masks) Put32(header, m);
    }
    // Sizes the header to its declared length, less the 4-byte size field written below, padding
    // with zeros or cutting off. For example, 52 holds the 36 bytes of fields plus three masks,
    // and 12 holds the core's 8.
    header.resize(parts.headerSize - 4, 0);
    Bytes tables;
    // A 40-byte header has no room for masks, so they follow it instead.
    if (parts.headerSize == 40)
        for (std::uint32_t m : parts.masks) Put32(tables, m);
    for (const Bgr& c : parts.palette) {
        tables.insert(tables.end(), {std::uint8_t(c.b), std::uint8_t(c.g), std::uint8_t(c.r)});
        if (parts.headerSize != 12) tables.push_back(0);
    }
    // 14 is the file header, so a default 40-byte header without tables puts the pixels at 54.
    const std::uint32_t pixelsAt = 14 + parts.headerSize + std::uint32_t(tables.size());

    Bytes file{std::uint8_t(parts.magic[0]), std::uint8_t(parts.magic[1])};
    Put32(file, pixelsAt + std::uint32_t(parts.pixels.size()));
    Put32(file, 0);
    // dataOffset, when set, replaces the real offset.
    Put32(file, parts.dataOffset.value_or(pixelsAt));
    Put32(file, parts.headerSize);
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), tables.begin(), tables.end());
    file.insert(file.end(), parts.pixels.begin(), parts.pixels.end());
    return file;
}

Bytes BuildJpeg(const JpegParts& parts) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    // The error manager must be in place before the compressor is created.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(parts.width);
    info.image_height = JDIMENSION(parts.height);
    info.input_components = parts.components;
    info.in_color_space = parts.colorSpace;
    // The colour space must be set before jpeg_set_defaults, which picks settings from it. tune
    // runs afterwards so its changes are kept.
    jpeg_set_defaults(&info);
    if (parts.tune) parts.tune(info);
    jpeg_start_compress(&info, TRUE);
    Bytes row(std::size_t(parts.width * parts.components));
    for (int y = 0; y < parts.height; ++y) {
        for (int x = 0; x < parts.width; ++x)
            for (int c = 0; c < parts.components; ++c) {
                const std::size_t i = std::size_t(x * parts.components + c);
                // The default ramp wraps to a byte. For x = 1, c = 2 in a 3-component row, i = 5,
                // so the sample is 25 + 9y, mod 256.
                row[i] = parts.sample ? parts.sample(x, y, c) : std::uint8_t(i * 5 + std::size_t(y) * 9);
            }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The memory destination allocated the buffer with malloc. It stays valid after the compressor
    // is destroyed and is freed here once copied.
    Bytes file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

}  // namespace pa::test

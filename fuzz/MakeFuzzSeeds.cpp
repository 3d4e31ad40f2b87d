// Writes the fuzzers' seed corpus into <folder>/bmp, <folder>/jpeg and <folder>/template: small
// valid files of every kind the readers know, so the search starts from each decoding path.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "files/BmpCodec.h"
#include "files/JpegCodec.h"
#include "files/PictureError.h"
#include "files/TemplateFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v);
    Put16(b, v >> 16);
}

pa::Bitmap24 Gradient(int width, int height) {
    pa::Bitmap24 picture(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = picture.RowPtr(y);
        for (int x = 0; x < width; ++x, p += 3) {
            p[0] = std::uint8_t(7 * x + 3 * y);
            p[1] = std::uint8_t(11 * x + 5 * y + 1);
            p[2] = std::uint8_t(13 * x + 17 * y + 2);
        }
    }
    return picture;
}

// A BMP file around the given tables (masks and palette, as stored) and pixel data.
Bytes Bmp(std::uint32_t headerSize, std::int32_t width, std::int32_t height, int bits,
          std::uint32_t compression, const Bytes& tables, const Bytes& pixels) {
    Bytes header;
    if (headerSize == 12) {
        Put16(header, std::uint32_t(width));
        Put16(header, std::uint32_t(height));
        Put16(header, 1);
        Put16(header, std::uint32_t(bits));
    } else {
        Put32(header, std::uint32_t(width));
        Put32(header, std::uint32_t(height));
        Put16(header, 1);
        Put16(header, std::uint32_t(bits));
        Put32(header, compression);
        Put32(header, std::uint32_t(pixels.size()));
    }
    header.resize(headerSize - 4, 0);
    const std::uint32_t dataOffset = 14 + headerSize + std::uint32_t(tables.size());
    Bytes file{'B', 'M'};
    Put32(file, dataOffset + std::uint32_t(pixels.size()));
    Put32(file, 0);
    Put32(file, dataOffset);
    Put32(file, headerSize);
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), tables.begin(), tables.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

Bytes Palette(int entries, int entrySize) {
    Bytes table;
    for (int i = 0; i < entries; ++i) {
        table.insert(table.end(), {std::uint8_t(i * 37), std::uint8_t(255 - i * 11), std::uint8_t(i * 91)});
        if (entrySize == 4) table.push_back(0);
    }
    return table;
}

Bytes Masks(std::initializer_list<std::uint32_t> masks) {
    Bytes table;
    for (std::uint32_t m : masks) Put32(table, m);
    return table;
}

// libjpeg's own writer for what EncodeJpeg does not make: greyscale, progressive, restart markers.
Bytes Jpeg(int width, int height, bool grey, bool progressive, int restartInterval) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    info.restart_interval = unsigned(restartInterval);
    jpeg_start_compress(&info, TRUE);
    Bytes row(std::size_t(width) * std::size_t(info.input_components));
    while (info.next_scanline < info.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = std::uint8_t(i * 5 + info.next_scanline * 9);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

void Write(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteSeeds(const fs::path& root) {
    for (const char* sub : {"bmp", "jpeg", "template"}) fs::create_directories(root / sub);

    Bytes topDown = pa::EncodeBmp24(Gradient(5, 3));
    Put32(topDown, 0);  // a trailing word the reader must ignore
    topDown[22] = 0xFD, topDown[23] = topDown[24] = topDown[25] = 0xFF;  // height -3
    const std::vector<std::pair<std::string, Bytes>> bmps = {
        {"rgb24-7x4", pa::EncodeBmp24(Gradient(7, 4))},
        {"rgb24-1x1", pa::EncodeBmp24(Gradient(1, 1))},
        {"rgb24-top-down", topDown},
        {"pal8", Bmp(40, 5, 3, 8, 0, Palette(16, 4), {0, 1, 2, 3, 15, 0, 0, 0, 4, 5, 6, 7, 8, 0, 0, 0, 9, 10, 11, 12, 13})},
        {"pal4", Bmp(40, 5, 2, 4, 0, Palette(16, 4), {0x01, 0x23, 0x40, 0, 0xFE, 0xDC, 0xB0})},
        {"pal2", Bmp(40, 6, 1, 2, 0, Palette(4, 4), {0x1B, 0xE0})},
        {"pal1", Bmp(40, 10, 2, 1, 0, Palette(2, 4), {0xA5, 0x40, 0, 0, 0x5A, 0x80})},
        {"rle8", Bmp(40, 6, 3, 8, 1, Palette(8, 4),
                     {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 2, 0, 2, 5, 0, 0, 6, 7, 0, 1})},
        {"rle4", Bmp(40, 7, 2, 4, 2, Palette(16, 4), {7, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 2, 0x88, 0, 1})},
        {"rgb16", Bmp(40, 3, 2, 16, 0, {}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0x10, 0x42, 0xFF, 0x7F, 0, 0})},
        {"bitfields16", Bmp(40, 3, 1, 16, 3, Masks({0xF800, 0x07E0, 0x001F}), {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00})},
        {"alphabitfields32", Bmp(40, 2, 1, 32, 6, Masks({0x3FF00000, 0x000FFC00, 0x3FF, 0xC0000000}),
                                 {0xFF, 0x03, 0, 0, 0, 0, 0, 0x20})},
        {"rgb32", Bmp(40, 2, 2, 32, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0})},
        {"v5-bitfields32", [] {
             Bytes file = Bmp(124, 2, 1, 32, 3, {}, {10, 20, 30, 255, 40, 50, 60, 0});
             const Bytes masks = Masks({0xFF, 0xFF00, 0xFF0000, 0xFF000000});
             std::copy(masks.begin(), masks.end(), file.begin() + 14 + 40);
             return file;
         }()},
        {"core-pal8", Bmp(12, 2, 2, 8, 0, Palette(3, 3), {0, 1, 0, 0, 2, 2})},
        {"os2-pal4", Bmp(64, 3, 1, 4, 0, Palette(16, 4), {0x12, 0x30})},
        {"os2-short-rgb24", Bmp(16, 1, 1, 24, 0, {}, {7, 8, 9})},
    };
    for (const auto& [name, bytes] : bmps) {
        pa::DecodeBmp(bytes);  // a seed the reader refuses would start the search in the wrong place
        Write(root / "bmp" / (name + ".bmp"), bytes);
        if (bytes.size() >= pa::kTemplateHeaderSize)
            Write(root / "template" / (name + ".gph"), pa::ScrambleTemplate(bytes, 0x302010));
    }

    const std::vector<std::pair<std::string, Bytes>> jpegs = {
        {"rgb-7x4", pa::EncodeJpeg(Gradient(7, 4))},
        {"rgb-17x9-q50", pa::EncodeJpeg(Gradient(17, 9), 50)},
        {"grey-9x5", Jpeg(9, 5, true, false, 0)},
        {"progressive-17x9", Jpeg(17, 9, false, true, 0)},
        {"restarts-16x16", Jpeg(16, 16, false, false, 1)},
    };
    for (const auto& [name, bytes] : jpegs) {
        pa::DecodeJpeg(bytes);
        Write(root / "jpeg" / (name + ".jpg"), bytes);
        Write(root / "template" / (name + ".gph"), pa::ScrambleTemplate(bytes, 0x102030));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: MakeFuzzSeeds <folder>\n";
        return 2;
    }
    try {
        WriteSeeds(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "MakeFuzzSeeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

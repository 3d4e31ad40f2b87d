// Writes the fuzzers' seed corpus into <folder>/bmp, <folder>/jpeg, <folder>/template and
// <folder>/metadata: small valid files of every kind the readers know, so the search starts from
// each decoding path; and into <folder>/update, proxy, step and settings: texts of each shape those
// readers meet, with the inputs that once faulted.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "PhotoBytes.h"
#include "files/BmpCodec.h"
#include "files/JpegCodec.h"
#include "files/PictureError.h"
#include "files/TemplateFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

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

using pa::test::BmpParts;
using pa::test::BuildBmp;

std::vector<pa::test::Bgr> Palette(int entries) {
    std::vector<pa::test::Bgr> table;
    for (int i = 0; i < entries; ++i) table.push_back({i * 37 % 256, (255 - i * 11) % 256, i * 91 % 256});
    return table;
}

// libjpeg's own writer for what EncodeJpeg does not make: greyscale, progressive, restart markers.
Bytes Jpeg(int width, int height, bool grey, bool progressive, int restartInterval) {
    return pa::test::BuildJpeg({.width = width,
                                .height = height,
                                .components = grey ? 1 : 3,
                                .colorSpace = grey ? JCS_GRAYSCALE : JCS_RGB,
                                .tune =
                                    [&](jpeg_compress_struct& info) {
                                        jpeg_set_quality(&info, 75, TRUE);
                                        if (progressive) jpeg_simple_progression(&info);
                                        info.restart_interval = unsigned(restartInterval);
                                    },
                                .sample = {}});
}

void Write(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteTexts(const fs::path& folder, const std::vector<std::string>& texts) {
    fs::create_directories(folder);
    for (std::size_t i = 0; i < texts.size(); ++i)
        Write(folder / ("seed-" + std::to_string(i)), Bytes(texts[i].begin(), texts[i].end()));
}

void WriteTextSeeds(const fs::path& root) {
    WriteTexts(root / "update",
               {"[Update]\nversion=2007.1.40\nURL=http://a.example/\n",
                "[UPDATE]\r\n version = 2007.1.100 \r\nurl =  https://user@[2001:db8::1]:8080/get?x#y  \r\n",
                "[Update]\nversion=2008\nURL=hTtp://\n", "[Update]\nversion=2008\nURL=javascript:alert(1)\n",
                "[Update]\nversion=2008.01.0\nURL=\n", "hTtp://", "https://[", "http://a.example:80a/",
                "\xEF\xBB\xBF[Update]\nversion=\"2009\"\nURL='http://b.example'\n[Update]\nURL=http://c/\n"});
    WriteTexts(root / "proxy",
               {"http://proxy.lan:3128/", "http://me:secret@proxy.lan:8080", "proxy.lan:8000",
                "https://proxy.lan", "http=proxy:8080;https=other:443", "ftp=f1:21;http=proxy:8080",
                "http://[::1]:3128", "http://[2001:db8::7]/", "http=[::1]:3128;https=[::2]:443", "[::1",
                "[]:80", "proxy:99999999999", "http://[::1[::1]:3128", "[fe80::1%eth0]:3128"});
    WriteTexts(root / "step",
               {"6,3,-1,32768", "4,7,-255,0", "4,4,30,16777215", "11,9,-1,1193046", "010,0,-1,0", "1,0,-1,0,",
                " 1,0,-1,0", "1,0,-0,0", "+1,0,-1,0", "1,0,-1,0x8000", ",,,"});
    WriteTexts(root / "settings",
               {"[PrintPrew]\nTop=2.5\nLeft=20\nTopUnit=1\nLeftUnit=1\nCenter=1\nScale=79.29\nFitPage=1\n"
                "WidthUnit=1\nHeightUnit=1\nBorderBox=1\n",
                "\xEF\xBB\xBF[printprew]\r\n top = 12,5 \r\nCENTER=0x0\r\n",
                "[PrintPrew]\nTop=1\n[Other]\n[PrintPrew]\nLeft=5\n", "[Other]\n[PrintPrew\nLeft=5\n",
                "[PrintPrew]\nTop=1e308\nScale=nan\nTopUnit=99999999999\n",
                "\xEF\xBB\xBF\xEF\xBB\xBF[PrintPrew]\nTop=3\n",
                "; comment\nstray=1\n[PrintPrew]\r[x]\rTop=\"4\"\r"});
}

void WriteSeeds(const fs::path& root) {
    for (const char* sub : {"bmp", "jpeg", "template", "metadata"}) fs::create_directories(root / sub);
    WriteTextSeeds(root);

    Bytes topDown = pa::EncodeBmp24(Gradient(5, 3));
    pa::test::Put32(topDown, 0);  // a trailing word the reader must ignore
    topDown[22] = 0xFD, topDown[23] = topDown[24] = topDown[25] = 0xFF;  // height -3
    const std::vector<std::pair<std::string, Bytes>> bmps = {
        {"rgb24-7x4", pa::EncodeBmp24(Gradient(7, 4))},
        {"rgb24-1x1", pa::EncodeBmp24(Gradient(1, 1))},
        {"rgb24-top-down", topDown},
        {"pal8", BuildBmp({.width = 5,
                           .height = 3,
                           .bits = 8,
                           .palette = Palette(16),
                           .pixels = {0, 1, 2, 3, 15, 0, 0, 0, 4, 5, 6, 7, 8, 0, 0, 0, 9, 10, 11, 12, 13}})},
        {"pal4", BuildBmp({.width = 5,
                           .height = 2,
                           .bits = 4,
                           .palette = Palette(16),
                           .pixels = {0x01, 0x23, 0x40, 0, 0xFE, 0xDC, 0xB0}})},
        {"pal2",
         BuildBmp({.width = 6, .height = 1, .bits = 2, .palette = Palette(4), .pixels = {0x1B, 0xE0}})},
        {"pal1", BuildBmp({.width = 10,
                           .height = 2,
                           .bits = 1,
                           .palette = Palette(2),
                           .pixels = {0xA5, 0x40, 0, 0, 0x5A, 0x80}})},
        {"rle8", BuildBmp({.width = 6,
                           .height = 3,
                           .bits = 8,
                           .compression = 1,
                           .palette = Palette(8),
                           .pixels = {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 2, 0, 2, 5, 0, 0, 6, 7, 0, 1}})},
        {"rle4", BuildBmp({.width = 7,
                           .height = 2,
                           .bits = 4,
                           .compression = 2,
                           .palette = Palette(16),
                           .pixels = {7, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 2, 0x88, 0, 1}})},
        {"rgb16",
         BuildBmp({.width = 3,
                   .height = 2,
                   .bits = 16,
                   .pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0x10, 0x42, 0xFF, 0x7F, 0, 0}})},
        {"bitfields16", BuildBmp({.width = 3,
                                  .height = 1,
                                  .bits = 16,
                                  .compression = 3,
                                  .masks = {0xF800, 0x07E0, 0x001F},
                                  .pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}})},
        {"alphabitfields32", BuildBmp({.width = 2,
                                       .height = 1,
                                       .bits = 32,
                                       .compression = 6,
                                       .masks = {0x3FF00000, 0x000FFC00, 0x3FF, 0xC0000000},
                                       .pixels = {0xFF, 0x03, 0, 0, 0, 0, 0, 0x20}})},
        {"rgb32", BuildBmp({.width = 2,
                            .height = 2,
                            .bits = 32,
                            .pixels = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}})},
        {"v5-bitfields32", BuildBmp({.headerSize = 124,
                                     .width = 2,
                                     .height = 1,
                                     .bits = 32,
                                     .compression = 3,
                                     .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
                                     .pixels = {10, 20, 30, 255, 40, 50, 60, 0}})},
        {"core-pal8", BuildBmp({.headerSize = 12,
                                .width = 2,
                                .height = 2,
                                .bits = 8,
                                .palette = Palette(3),
                                .pixels = {0, 1, 0, 0, 2, 2}})},
        {"os2-pal4", BuildBmp({.headerSize = 64,
                               .width = 3,
                               .height = 1,
                               .bits = 4,
                               .palette = Palette(16),
                               .pixels = {0x12, 0x30}})},
        {"os2-short-rgb24", BuildBmp({.headerSize = 16, .width = 1, .height = 1, .pixels = {7, 8, 9}})},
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

    // Metadata blocks as cameras and photo programs write them, each without its segment's name
    // (the metadata target puts the names in front), and a photo that carries them all.
    using pa::test::Segment;
    const Segment exif = pa::test::ExifSegment({{"Exif.Image.Make", "Camera"},
                                                {"Exif.Image.Orientation", "6"},
                                                {"Exif.Photo.DateTimeOriginal", "2026:07:14 18:30:05"},
                                                {"Exif.Photo.PixelXDimension", "17"},
                                                {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 2430/100"}},
                                               pa::EncodeJpeg(Gradient(4, 3)));
    const Segment xmp = pa::test::XmpSegment(
        R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
        R"(<rdf:Description rdf:about="" xmlns:tiff="http://ns.adobe.com/tiff/1.0/" tiff:Orientation="6"/>)"
        R"(</rdf:RDF></x:xmpmeta>)");
    const Segment iptc = pa::test::IptcSegment({{"Iptc.Application2.Caption", "A caption"}});
    const Bytes icc = pa::test::FakeIccProfile(300);
    const auto without = [](const Segment& s, std::size_t name) {
        return Bytes(s.payload.begin() + long(name), s.payload.end());
    };
    Write(root / "metadata" / "exif", without(exif, 6));
    Write(root / "metadata" / "xmp", without(xmp, 29));
    Write(root / "metadata" / "iptc", without(iptc, 14));
    Write(root / "metadata" / "icc", icc);
    std::vector<Segment> all = {exif, xmp, iptc};
    for (Segment& s : pa::test::IccSegments(icc)) all.push_back(std::move(s));
    const Bytes photo = pa::test::WithSegments(pa::EncodeJpeg(Gradient(17, 9)), all);
    if (pa::DecodeJpegPhoto(photo).picture.Width() != 9)
        throw std::runtime_error("the seed photo was not turned");
    Write(root / "jpeg" / "camera-photo.jpg", photo);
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

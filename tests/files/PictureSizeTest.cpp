// The size a picture file's header declares, read without decoding.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "files/BmpCodec.h"
#include "files/JpegCodec.h"
#include "files/PictureSize.h"

namespace pa {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A JPEG with an application segment before the frame header, as cameras write them.
Bytes WithExif(Bytes jpeg) {
    const Bytes segment = {0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0, 0};
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

Bytes TopDown(Bytes bmp) {
    const std::int32_t height = -std::int32_t(bmp[22] | bmp[23] << 8);
    for (int i = 0; i < 4; ++i) bmp[std::size_t(22 + i)] = std::uint8_t(std::uint32_t(height) >> (8 * i));
    return bmp;
}

TEST(PictureSize, ComesFromTheHeader) {
    const Bitmap24 picture = test::MakeGradient(37, 21);
    const Bytes jpeg = EncodeJpeg(picture);
    const struct {
        const char* name;
        const char* file;
        Bytes bytes;
        bool known;
    } kCases[] = {
        {"jpeg", "a.jpg", jpeg, true},
        {"jpeg with a segment before the frame", "b.JPEG", WithExif(jpeg), true},
        {"bmp", "c.bmp", EncodeBmp24(picture), true},
        {"top-down bmp", "d.BMP", TopDown(EncodeBmp24(picture)), true},
        {"jpeg cut before the frame", "e.jpg", Bytes(jpeg.begin(), jpeg.begin() + 30), false},
        {"bmp data under a jpeg name", "f.jpg", EncodeBmp24(picture), false},
        {"not a picture name", "g.png", EncodeBmp24(picture), false},
    };
    const test::TempDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(dir.Path() / c.file, c.bytes);
        const auto size = PeekPictureSize(dir.Path() / c.file);
        ASSERT_EQ(size.has_value(), c.known);
        if (!size) continue;
        EXPECT_EQ(size->width, 37);
        EXPECT_EQ(size->height, 21);
    }
    EXPECT_FALSE(PeekPictureSize(dir.Path() / "missing.jpg"));
}

}  // namespace
}  // namespace pa

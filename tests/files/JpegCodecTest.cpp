#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <set>

#include "FileBytes.h"
#include "Fixtures.h"
#include "files/JpegCodec.h"
#include "files/PictureError.h"

namespace pa {
namespace {

using test::MakeGradient;

// Finds the first segment with the given marker and returns the offset of its payload.
std::size_t FindMarker(const std::vector<std::uint8_t>& file, std::uint8_t marker) {
    for (std::size_t i = 2; i + 3 < file.size();) {
        if (file[i] != 0xFF) return 0;
        if (file[i + 1] == marker) return i + 4;
        if (file[i + 1] == 0xDA) return 0;  // entropy-coded data follows
        i += 2 + (std::size_t(file[i + 2]) << 8 | file[i + 3]);
    }
    return 0;
}

// A JPEG written by libjpeg directly, for inputs our own writer never makes.
std::vector<std::uint8_t> EncodeWith(int width, int height, int components, J_COLOR_SPACE space,
                                     const std::function<void(jpeg_compress_struct&)>& tune,
                                     const std::function<std::uint8_t(int x, int y, int c)>& sample) {
    return test::BuildJpeg({width, height, components, space, tune, sample});
}

TEST(JpegCodec, RoundTripKeepsSizeAndColours) {
    const Bitmap24 picture = test::MakeUniform(13, 9, 30, 140, 220);
    const Bitmap24 back = DecodeJpeg(EncodeJpeg(picture));
    ASSERT_EQ(back.Width(), 13);
    ASSERT_EQ(back.Height(), 9);
    const auto p = test::PixelAt(back, 6, 4);
    EXPECT_NEAR(p.b, 30, 3);
    EXPECT_NEAR(p.g, 140, 3);
    EXPECT_NEAR(p.r, 220, 3);
}

TEST(JpegCodec, WritesBaselineJfifAtQuality90) {
    const std::vector<std::uint8_t> file = EncodeJpeg(MakeGradient(33, 17));
    ASSERT_GE(file.size(), 20u);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    const std::size_t app0 = FindMarker(file, 0xE0);
    ASSERT_NE(app0, 0u);
    EXPECT_EQ(std::string(file.begin() + long(app0), file.begin() + long(app0) + 5),
              std::string("JFIF\0", 5));
    EXPECT_EQ(file[app0 + 7], 0);  // density unit: none
    EXPECT_EQ(file[app0 + 9], 1);  // 1 by 1
    EXPECT_EQ(file[app0 + 11], 1);
    EXPECT_NE(FindMarker(file, 0xC0), 0u) << "baseline frame expected";
    EXPECT_EQ(FindMarker(file, 0xC2), 0u) << "no progressive frame";
    EXPECT_EQ(FindMarker(file, 0xDD), 0u) << "no restart interval";
    // Quality 90 scales the standard luminance table by 20%: its first entry 16 becomes 3.
    const std::size_t dqt = FindMarker(file, 0xDB);
    ASSERT_NE(dqt, 0u);
    EXPECT_EQ(file[dqt], 0);  // 8-bit table 0
    EXPECT_EQ(file[dqt + 1], 3);
}

// Blue-green-red rows go straight to libjpeg; the file must equal one written from red-green-blue input.
TEST(JpegCodec, WritesWhatRgbInputAtQuality90Writes) {
    const Bitmap24 picture = MakeGradient(37, 21);
    const auto rgb = EncodeWith(
        37, 21, 3, JCS_RGB, [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 90, TRUE); },
        [&](int x, int y, int c) { return picture.RowPtr(y)[3 * x + 2 - c]; });
    EXPECT_EQ(EncodeJpeg(picture), rgb);
}

TEST(JpegCodec, ErrorsCarryLibjpegMessageCodes) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        int code;
        const char* text;
    } kCases[] = {
        {"not a JPEG",
         {'B', 'M', 0, 0, 0, 0, 0, 0},
         53,
         "JPEG error #53: Not a JPEG file: starts with 0x42 0x4d"},
        {"a text file",
         {'h', 'e', 'l', 'l', 'o', '\n'},
         53,
         "JPEG error #53: Not a JPEG file: starts with 0x68 0x65"},
        {"empty", {}, 42, "JPEG error #42: Empty input file"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeJpeg(c.data);
            ADD_FAILURE() << "decoded";
        } catch (const JpegError& e) {
            EXPECT_EQ(e.Code(), c.code);
            // The number, then the decoder's own words.
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

TEST(JpegCodec, GreyscaleComesOutIn236LevelsAsGreyPixels) {
    const auto file =
        EncodeWith(256, 8, 1, JCS_GRAYSCALE, {}, [](int x, int, int) { return std::uint8_t(x); });
    const Bitmap24 picture = DecodeJpeg(file);
    std::set<int> levels;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const auto p = test::PixelAt(picture, x, y);
            ASSERT_EQ(p.b, p.g);
            ASSERT_EQ(p.g, p.r);
            levels.insert(p.b);
        }
    EXPECT_LE(levels.size(), 236u);
    EXPECT_GT(levels.size(), 150u);
}

TEST(JpegCodec, RefusesHugeDeclaredSizesBeforeAllocating) {
    std::vector<std::uint8_t> file = EncodeJpeg(MakeGradient(16, 16));
    const std::size_t sof = FindMarker(file, 0xC0);
    ASSERT_NE(sof, 0u);
    for (std::size_t i : {sof + 1, sof + 3}) {  // height, then width: 65000 each
        file[i] = 0xFD;
        file[i + 1] = 0xE8;
    }
    try {
        DecodeJpeg(file);
        FAIL() << "decoded";
    } catch (const PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

TEST(JpegCodec, StopsProgressiveFilesWithAbsurdlyManyScans) {
    // Every coefficient of every component in its own scan, refined bit by bit: valid, and slow.
    std::vector<jpeg_scan_info> script;
    for (int c = 0; c < 3; ++c) script.push_back({1, {c}, 0, 0, 0, 0});
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k < 64; ++k) {
            script.push_back({1, {c}, k, k, 0, 6});
            for (int al = 5; al >= 0; --al) script.push_back({1, {c}, k, k, al + 1, al});
        }
    const auto file = EncodeWith(
        16, 16, 3, JCS_RGB,
        [&](jpeg_compress_struct& info) {
            info.scan_info = script.data();
            info.num_scans = int(script.size());
        },
        [](int x, int y, int c) { return std::uint8_t(x * 16 + y + c * 50); });
    EXPECT_THROW(DecodeJpeg(file), PictureError);
}

TEST(JpegCodec, TruncatedDataDecodesWhatIsThere) {
    std::vector<std::uint8_t> file = EncodeJpeg(MakeGradient(64, 64));
    file.resize(file.size() / 2);
    const Bitmap24 picture = DecodeJpeg(file);
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 64);
}

// The encoded bytes leave in pieces as they are made; a sink that runs out of memory midway ends the
// save with the program's own message, and nothing is freed twice (the sanitizer build checks).
TEST(JpegCodec, EncodesIntoTheSinkAndReportsMemoryRunningOut) {
    const Bitmap24 picture = MakeGradient(400, 300);
    std::vector<std::uint8_t> pieces;
    int calls = 0;
    EncodeJpeg(picture, [&](std::span<const std::uint8_t> bytes) {
        ++calls;
        pieces.insert(pieces.end(), bytes.begin(), bytes.end());
    });
    EXPECT_EQ(pieces, EncodeJpeg(picture));
    EXPECT_GT(calls, 1);
    int served = 0;
    try {
        EncodeJpeg(picture, [&](std::span<const std::uint8_t>) {
            if (++served == 2) throw std::bad_alloc();
        });
        FAIL() << "encoded";
    } catch (const PictureError& e) {
        EXPECT_STREQ(e.what(), "Not enough memory to save the picture");
    }
}

}  // namespace
}  // namespace pa

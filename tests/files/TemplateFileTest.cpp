#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Fixtures.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "files/JpegCodec.h"
#include "files/PictureError.h"
#include "files/TemplateFile.h"

namespace pa {
namespace {

namespace fs = std::filesystem;
using test::MakeGradient;
using test::SamePixels;
using test::TempDir;
using test::WriteBytes;

TEST(TemplateFile, BothVariantsDecodeToTheCarriedPicture) {
    const Bitmap24 picture = MakeGradient(23, 11);
    const auto bmp = EncodeBmp24(picture);
    const auto jpeg = EncodeJpeg(picture);
    const struct {
        const char* name;
        std::vector<std::uint8_t> plain;
        ColorValue key, want;
        Bitmap24 expected;
    } kCases[] = {{"JPEG variant", jpeg, 0x302010, 0x302010, DecodeJpeg(jpeg)},
                  {"BMP variant", bmp, 0x302010, 0xFF2010, picture}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto stored = ScrambleTemplate(c.plain, c.key);
        ASSERT_EQ(stored.size(), c.plain.size());
        EXPECT_EQ(stored[0], 0x10);
        EXPECT_EQ(stored[1], 0x20);
        EXPECT_TRUE(std::equal(stored.begin() + 100, stored.end(), c.plain.begin() + 100))
            << "only the header changes";
        const TemplatePicture t = DecodeTemplate(stored);
        EXPECT_EQ(t.key, c.want);
        EXPECT_TRUE(SamePixels(t.picture, c.expected));
    }
}

TEST(TemplateFile, StoredHeaderFollowsTheXorRule) {
    const auto jpeg = EncodeJpeg(MakeGradient(8, 8));
    const auto stored = ScrambleTemplate(jpeg, 0x302010);
    EXPECT_EQ(stored[2], 0x30);
    EXPECT_EQ(stored[3], 0x73);
    EXPECT_EQ(stored[4], 0x74);
    for (std::size_t i = 5; i < 100; ++i) ASSERT_EQ(stored[i], jpeg[i] ^ (i + 27)) << i;
    const auto bmp = EncodeBmp24(MakeGradient(8, 8));
    const auto storedBmp = ScrambleTemplate(bmp, 0x2010);
    for (std::size_t i = 2; i < 100; ++i) ASSERT_EQ(storedBmp[i], bmp[i] ^ (i + 13)) << i;
}

TEST(TemplateFile, StMarksJpegWhateverTheRestHolds) {
    auto stored = ScrambleTemplate(EncodeBmp24(MakeGradient(40, 3)), 0x10);
    stored[3] = 's';
    stored[4] = 't';
    EXPECT_THROW(DecodeTemplate(stored), JpegError);
}

TEST(TemplateFile, RefusesBrokenFiles) {
    const auto bmp = ScrambleTemplate(EncodeBmp24(MakeGradient(40, 3)), 0x10);
    std::vector<std::uint8_t> brokenBmp = bmp;
    brokenBmp[10] ^= 0xFF;  // pixel data offset far past the end
    brokenBmp[13] ^= 0x7F;
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        const char* message;
    } kCases[] = {
        {"shorter than the header", std::vector<std::uint8_t>(99, 0), nullptr},
        {"JPEG variant of garbage",
         [] {
             std::vector<std::uint8_t> d(200, 0x55);
             d[3] = 's';
             d[4] = 't';
             return d;
         }(),
         nullptr},
        {"BMP variant with a bogus offset", brokenBmp, "Bitmap image is not valid"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeTemplate(c.data);
            ADD_FAILURE() << "decoded";
        } catch (const PictureError& e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

TEST(TemplateFile, LoadingNeverChangesTheFile) {
    TempDir dir;
    const fs::path path = TemplatePath(dir.Path(), 6, 3);
    const auto stored = ScrambleTemplate(EncodeJpeg(MakeGradient(30, 20)), 0x123456);
    WriteBytes(path, stored);
    const TemplatePicture t = LoadTemplatePicture(path);
    EXPECT_EQ(t.picture.Width(), 30);
    EXPECT_EQ(ReadWholeFile(path), stored);
    // Restoring then scrambling with the carried key gives the stored file back.
    auto restored = stored;
    const std::uint8_t start[5] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
    std::copy(start, start + 5, restored.begin());
    for (std::size_t i = 5; i < 100; ++i) restored[i] ^= std::uint8_t(i + 27);
    EXPECT_EQ(ScrambleTemplate(restored, t.key), stored);
}

TEST(TemplateFile, MissingFileNamesThePathAndReason) {
    TempDir dir;
    const fs::path path = TemplatePath(dir.Path(), 5, 0);
    try {
        LoadTemplatePicture(path);
        FAIL() << "loaded";
    } catch (const PictureError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + path.string() + "\". No such file or directory");
    }
}

TEST(TemplatePath, NamesFolderByKindAndFileByVariantPlusOne) {
    const struct {
        const char* name;
        int kind, variant;
        const char* prefix;
        const char* want;
    } kCases[] = {{"first", 5, 0, "", "/app/pic/5/1.gph"},
                  {"tenth", 6, 9, "", "/app/pic/6/10.gph"},
                  {"frame mask", 12, 3, "m", "/app/pic/12/m4.gph"},
                  {"last mask", 12, 9, "m", "/app/pic/12/m10.gph"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TemplatePath("/app", c.kind, c.variant, c.prefix).string(), c.want);
    }
}

TEST(TemplateLibrary, LoadsFromTheFolderTree) {
    TempDir dir;
    WriteBytes(TemplatePath(dir.Path(), 12, 9, "m"), ScrambleTemplate(EncodeBmp24(MakeGradient(5, 5)), 0x77));
    const TemplateLibrary library(dir.Path());
    EXPECT_TRUE(SamePixels(library.Load(12, 9, "m").picture, MakeGradient(5, 5)));
    EXPECT_THROW(library.Load(12, 9, ""), PictureError);
}

}  // namespace
}  // namespace pa

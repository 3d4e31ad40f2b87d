#include <gtest/gtest.h>

#include "Fixtures.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "files/JpegCodec.h"
#include "files/PictureError.h"
#include "files/PictureFile.h"

namespace pa {
namespace {

namespace fs = std::filesystem;
using test::MakeGradient;
using test::SamePixels;
using test::TempDir;
using test::WriteBytes;

TEST(LoadPictureFile, ChoosesTheDecoderByExtensionInAnyCase) {
    TempDir dir;
    const Bitmap24 picture = MakeGradient(7, 4);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool loads;
    } kCases[] = {{"a.JPG", EncodeJpeg(picture), true},  {"b.Jpeg", EncodeJpeg(picture), true},
                  {"c.jpeg", EncodeJpeg(picture), true}, {"d.BMP", EncodeBmp24(picture), true},
                  {"e.bmp", EncodeBmp24(picture), true}, {"f.jpe", EncodeJpeg(picture), false},
                  {"g.png", EncodeJpeg(picture), false}, {"noextension", EncodeBmp24(picture), false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.Path() / c.name, c.bytes);
        Bitmap24 target = MakeGradient(2, 2);
        std::vector<std::string> shown;
        const bool loaded =
            LoadPictureFile(dir.Path() / c.name, target, [&](const std::string& m) { shown.push_back(m); });
        EXPECT_EQ(loaded, c.loads);
        if (c.loads) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(target.Width(), 7);
            EXPECT_EQ(target.Height(), 4);
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{"Picture format must be bmp, jpeg or jpg!"});
            EXPECT_TRUE(SamePixels(target, MakeGradient(2, 2)));
        }
    }
}

TEST(LoadPictureFile, MissingFileIsRefusedWithItsPath) {
    TempDir dir;
    const fs::path path = dir.Path() / "gone.jpg";
    Bitmap24 target = MakeGradient(3, 3);
    std::string shown;
    EXPECT_FALSE(LoadPictureFile(path, target, [&](const std::string& m) { shown = m; }));
    EXPECT_EQ(shown, "Picture does not exists!\r" + path.string());
    EXPECT_TRUE(SamePixels(target, MakeGradient(3, 3)));
}

TEST(LoadPictureFile, DecoderErrorsPropagateAndLeaveThePictureAlone) {
    TempDir dir;
    WriteBytes(dir.Path() / "bitmap.jpg", EncodeBmp24(MakeGradient(5, 5)));
    WriteBytes(dir.Path() / "jpeg.bmp", EncodeJpeg(MakeGradient(5, 5)));
    const struct {
        const char* name;
        const char* message;
    } kCases[] = {{"bitmap.jpg", "JPEG error #53"}, {"jpeg.bmp", "Bitmap image is not valid"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 target = MakeGradient(3, 3);
        try {
            LoadPictureFile(dir.Path() / c.name, target, {});
            ADD_FAILURE() << "loaded";
        } catch (const PictureError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_TRUE(SamePixels(target, MakeGradient(3, 3)));
    }
}

TEST(WritePictureFile, WritesTheChosenFormat) {
    TempDir dir;
    const Bitmap24 picture = MakeGradient(7, 4);
    WritePictureFile(picture, dir.Path() / "out.bmp", PictureFormat::Bmp);
    EXPECT_TRUE(SamePixels(DecodeBmp(ReadWholeFile(dir.Path() / "out.bmp")), picture));
    // The format follows the caller's choice, not the name.
    WritePictureFile(picture, dir.Path() / "named.bmp", PictureFormat::Jpeg);
    const auto jpeg = ReadWholeFile(dir.Path() / "named.bmp");
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(DecodeJpeg(jpeg).Width(), 7);
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST(WritePictureFile, FailureNamesTheFileAndLeavesNothingBehind) {
    TempDir dir;
    const fs::path path = dir.Path() / "no-such-folder" / "out.jpg";
    try {
        WritePictureFile(MakeGradient(3, 3), path, PictureFormat::Jpeg);
        FAIL() << "written";
    } catch (const PictureError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path.string() + "\". No such file or directory");
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "no-such-folder"));
}

TEST(WriteFileAtomically, AFailedSaveKeepsTheExistingFile) {
    TempDir dir;
    // A folder in the way: the new file is written beside it but cannot take its place.
    const fs::path blocked = dir.Path() / "blocked.bmp";
    fs::create_directories(blocked / "inside");
    EXPECT_THROW(WriteFileAtomically(blocked, std::vector<std::uint8_t>(10, 1)), PictureError);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // An encoder failure happens before anything touches the old file.
    const fs::path existing = dir.Path() / "old.jpg";
    WriteBytes(existing, {1, 2, 3});
    EXPECT_THROW(WritePictureFile(Bitmap24(), existing, PictureFormat::Jpeg), PictureError);
    EXPECT_EQ(ReadWholeFile(existing), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2)
        << "no temporaries left";
}

TEST(WriteFileAtomically, ReplacesTheOldContentWhole) {
    TempDir dir;
    const fs::path path = dir.Path() / "a.bin";
    WriteBytes(path, std::vector<std::uint8_t>(1000, 7));
    WriteFileAtomically(path, std::vector<std::uint8_t>{9, 9});
    EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{9, 9}));
}

}  // namespace
}  // namespace pa

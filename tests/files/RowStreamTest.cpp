// The JPEG reader that tells rows as they come and the encoder that waits for rows: the same
// pictures and bytes as the whole-picture forms, rows told only once they are in their place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "PhotoBytes.h"
#include "files/JpegCodec.h"
#include "files/PictureFile.h"

namespace pa {
namespace {

using test::MakeNoise;
using test::SamePixels;

TEST(JpegRowReader, TellsRowsInTheirPlaceFromTheTopAndOnlyAtTheEndForATurnedPhoto) {
    const auto plain = EncodeJpeg(MakeNoise(21, 70, 4));
    const struct {
        const char* orientation;
        bool toldAsTheyCome;
    } cases[] = {{nullptr, true}, {"1", true}, {"2", true}, {"3", false}, {"4", false}, {"6", false}, {"8", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation ? c.orientation : "no orientation");
        const auto file =
            c.orientation ? test::WithSegments(plain, {test::ExifSegment({{"Exif.Image.Orientation", c.orientation}})})
                          : plain;
        const DecodedPhoto whole = DecodeJpegPhoto(file);
        JpegRowReader reader(file, true);
        ASSERT_EQ(reader.Width(), whole.picture.Width());
        ASSERT_EQ(reader.Height(), whole.picture.Height());
        Bitmap24 picture = Bitmap24::Uninitialized(reader.Width(), reader.Height());
        std::vector<int> told;
        reader.ReadRows(picture, [&](int rows) {
            // Every row told is already as the whole decode gives it.
            for (int y = told.empty() ? 0 : told.back(); y < rows; ++y)
                ASSERT_EQ(0, std::memcmp(picture.RowPtr(y), whole.picture.RowPtr(y), picture.RowBytes())) << "row " << y;
            told.push_back(rows);
        });
        EXPECT_TRUE(SamePixels(picture, whole.picture));
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), reader.Height());
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_EQ(told.size() > 1, c.toldAsTheyCome);
    }
}

TEST(EncodeJpeg, WaitingForRowsGivesTheSameBytesAndWaitsBeforeEveryRun) {
    const Bitmap24 picture = MakeNoise(33, 100, 5);
    std::vector<int> asked;
    std::vector<std::uint8_t> bytes;
    EncodeJpeg(
        picture, [&](std::span<const std::uint8_t> b) { bytes.insert(bytes.end(), b.begin(), b.end()); }, 90, nullptr,
        [&](int rows) { asked.push_back(rows); });
    EXPECT_EQ(bytes, EncodeJpeg(picture));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), 100);
    EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
}

TEST(WritePictureFile, AWaitThatThrowsLeavesNoFileAndKeepsTheOldOne) {
    const test::TempDir dir;
    const Bitmap24 picture = MakeNoise(20, 64, 6);
    for (const PictureFormat format : {PictureFormat::Jpeg, PictureFormat::Bmp}) {
        const std::filesystem::path fresh = dir.Path() / "fresh.out", old = dir.Path() / "old.out";
        test::WriteBytes(old, {1, 2, 3});
        for (const auto& target : {fresh, old})
            EXPECT_THROW(WritePictureFile(picture, target, format, nullptr,
                                          [](int rows) {
                                              if (rows > 16) throw std::runtime_error("stopped");
                                          }),
                         std::runtime_error);
        EXPECT_FALSE(std::filesystem::exists(fresh));
        EXPECT_EQ(test::Slurp(old), std::string("\1\2\3"));
        EXPECT_TRUE(test::Temporaries(dir.Path()).empty());
    }
}

TEST(PictureFileReader, RowsReadLaterGiveWhatReadPictureFileGives) {
    const test::TempDir dir;
    const Bitmap24 picture = MakeNoise(30, 40, 7);
    const auto jpeg = dir.Path() / "p.jpg", bmp = dir.Path() / "p.bmp";
    WritePictureFile(picture, jpeg, PictureFormat::Jpeg);
    WritePictureFile(picture, bmp, PictureFormat::Bmp);
    for (const auto& path : {jpeg, bmp}) {
        SCOPED_TRACE(path.filename().string());
        auto opened = PictureFileReader::Open(path);
        ASSERT_TRUE(std::holds_alternative<PictureFileReader>(opened));
        PictureFileReader& reader = std::get<PictureFileReader>(opened);
        EXPECT_EQ(reader.Picture().Width(), 30);
        int last = 0;
        EXPECT_EQ(reader.ReadRows([&](int rows) { last = rows; }), "");
        EXPECT_EQ(last, 40);
        EXPECT_TRUE(SamePixels(reader.Picture(), std::get<Bitmap24>(ReadPictureFile(path))));
    }
    EXPECT_TRUE(std::holds_alternative<LoadRefusal>(PictureFileReader::Open(dir.Path() / "none.jpg")));
    EXPECT_TRUE(std::holds_alternative<LoadRefusal>(PictureFileReader::Open(dir.Path() / "p.png")));
}

}  // namespace
}  // namespace pa

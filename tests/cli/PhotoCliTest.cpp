// A camera photo stored on its side through every subcommand that reads a picture: each works on
// the upright picture, and replay and batch write JPEGs that keep the photo's metadata unless
// --strip-metadata is given.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <exiv2/exiv2.hpp>
#include <fstream>
#include <sstream>

#include "Fixtures.h"
#include "PdfProbe.h"
#include "PhotoBytes.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "files/JpegCodec.h"
#include "files/TemplateFile.h"

namespace pa {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using test::ExifText;
using test::Found;
using test::IptcText;
using test::ReadWithExiv2;
using test::XmpText;

// Fixture that runs pellucidart-cli against one sideways camera photo in a fresh temporary folder.
// SetUp writes the templates and the photo, and the tests only add outputs next to them.
class PhotoCli : public ::testing::Test {
  protected:
    // A missing PA_BIN_DIR is a fatal failure in SetUp, so gtest skips the test body instead of
    // running a path built from null.
    void SetUp() override {
        const char* bin = std::getenv("PA_BIN_DIR");
        ASSERT_NE(bin, nullptr) << "PA_BIN_DIR names the folder of pellucidart-cli";
        cli_ = fs::path(bin) / "pellucidart-cli";
        // The tests' --kind 1 and their --step 1,… and 5,… name template kinds 1 and 5, variant 0;
        // with either file absent those subcommands fail instead of editing.
        for (int kind : {1, 5})
            test::WriteBytes(TemplatePath(dir_.Path(), kind, 0),
                             ScrambleTemplate(EncodeBmp24(test::MakeGradient(3, 2)), 0x2010));
        // 7 x 4 as stored, tagged "turn 90 degrees clockwise to show": a 4 x 7 portrait.
        plain_ = EncodeJpeg(test::MakeGradient(7, 4));
        // The camera segments tag the photo with orientation 6 and carry icc_. icc_ is a member
        // initializer, so it is already set when SetUp runs.
        photo_ = dir_.Path() / "portrait.jpg";
        test::WriteBytes(photo_, test::WithSegments(plain_, test::CameraSegments(6, icc_)));
    }
    // --app-dir points the tool at the templates SetUp wrote. Stdout is dropped and stderr kept
    // for Err(). A run ended by a signal returns -1, which matches no expected status.
    int Exec(const std::string& args) {
        const std::string command = test::ShellQuote(cli_) + " " + args + " --app-dir " +
                                    test::ShellQuote(dir_.Path()) + " >/dev/null 2>" +
                                    test::ShellQuote(dir_.Path() / "stderr");
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Returns only the last Exec's stderr, because each run truncates the file with 2>.
    std::string Err() const {
        std::ifstream in(dir_.Path() / "stderr");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    test::TempDir dir_;
    fs::path cli_, photo_;
    // plain_ is the photo's pixels with no segments, which the garbage-EXIF test reuses as its
    // baseline.
    Bytes plain_, icc_ = test::FakeIccProfile(3000);
};

TEST_F(PhotoCli, EverySubcommandSeesThePhotoUpright) {
    const fs::path cell = dir_.Path() / "cell.bmp", full = dir_.Path() / "full.bmp";
    ASSERT_EQ(
        Exec("render " + test::ShellQuote(photo_) + " " + test::ShellQuote(full) + " --kind 1 --variant 0"),
        0)
        << Err();
    // The 7 x 4 stored pixels come out 4 wide and 7 tall, so render turned the photo before
    // drawing.
    const Bitmap24 rendered = DecodeBmp(ReadWholeFile(full));
    EXPECT_EQ(rendered.Width(), 4);
    EXPECT_EQ(rendered.Height(), 7);
    ASSERT_EQ(Exec("replay " + test::ShellQuote(photo_) + " " + test::ShellQuote(full) + " --step 5,0,-1,0"),
              0)
        << Err();
    EXPECT_EQ(DecodeBmp(ReadWholeFile(full)).Width(), 4);
    // A BMP output holds pixels only, nothing to say which way is up: the same as from the upright
    // picture given as a BMP file.
    const fs::path uprightBmp = dir_.Path() / "upright.bmp", fromBmp = dir_.Path() / "from-bmp.bmp";
    // DecodeJpegPhoto yields the already-turned picture. Replaying it as a BMP, which has no
    // orientation, must match byte for byte, which shows replay turned the photo before applying
    // step 5.
    test::WriteBytes(uprightBmp, EncodeBmp24(DecodeJpegPhoto(ReadWholeFile(photo_)).picture));
    ASSERT_EQ(
        Exec("replay " + test::ShellQuote(uprightBmp) + " " + test::ShellQuote(fromBmp) + " --step 5,0,-1,0"),
        0)
        << Err();
    EXPECT_EQ(ReadWholeFile(full), ReadWholeFile(fromBmp));
    // Printed upright too.
    const fs::path pdf = dir_.Path() / "print.pdf";
    ASSERT_EQ(Exec("print " + test::ShellQuote(photo_) + " " + test::ShellQuote(pdf) + " --step 1,0,-1,0"), 0)
        << Err();
    // The image embedded in the PDF is checked, not the rendered page, so the page layout cannot
    // hide a wrong turn.
    const Bitmap24 printed = test::ExtractPdfImage(pdf);
    EXPECT_EQ(printed.Width(), 4);
    EXPECT_EQ(printed.Height(), 7);
}

TEST_F(PhotoCli, ReplayAndBatchKeepTheMetadataUnlessAskedNotTo) {
    const fs::path out = dir_.Path() / "out";
    const std::string steps = " --step 1,0,-1,0 --step 5,0,-1,0";
    const struct {
        const char* name;
        std::string option;
        bool camera;
    } kCases[] = {{"kept", "", true}, {"stripped", " --strip-metadata", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path replayed = dir_.Path() / "replayed.jpg";
        ASSERT_EQ(
            Exec("replay " + test::ShellQuote(photo_) + " " + test::ShellQuote(replayed) + steps + c.option),
            0)
            << Err();
        const Found found = ReadWithExiv2(ReadWholeFile(replayed));
        EXPECT_EQ(found.width, 4);
        EXPECT_EQ(found.height, 7);
        // The ICC profile is kept even when stripping, since it describes the pixels' colours and
        // is not camera metadata.
        EXPECT_EQ(found.icc, icc_);  // the colours' profile stays either way
        if (c.camera) {
            EXPECT_EQ(ExifText(found, "Exif.Image.Make"), "Pellucid Cameras");
            EXPECT_EQ(ExifText(found, "Exif.Photo.DateTimeOriginal"), "2026:07:14 18:30:05");
            EXPECT_EQ(ExifText(found, "Exif.GPSInfo.GPSLatitude"), "48/1 51/1 2430/100");
            // Orientation becomes 1 and the pixel dimensions become 4 and 7, because the written
            // pixels are already upright; keeping 6 would make viewers turn the photo a second
            // time.
            EXPECT_EQ(ExifText(found, "Exif.Image.Orientation"), "1");
            EXPECT_EQ(ExifText(found, "Exif.Photo.PixelXDimension"), "4");
            EXPECT_EQ(ExifText(found, "Exif.Photo.PixelYDimension"), "7");
            EXPECT_EQ(XmpText(found, "Xmp.dc.creator"), "Ada Lovelace");
            EXPECT_EQ(IptcText(found, "Iptc.Application2.City"), "Paris");
        } else {
            EXPECT_TRUE(found.exif.empty());
            EXPECT_TRUE(found.xmp.empty());
            EXPECT_TRUE(found.iptc.empty());
        }
        // The batch writes the same file as replay, byte for byte.
        ASSERT_EQ(Exec("batch --existing replace --out " + test::ShellQuote(out) + steps + c.option + " " +
                       test::ShellQuote(photo_)),
                  0)
            << Err();
        // Batch names its output after the input's stem, so portrait.jpg becomes
        // portrait_edited.jpg in --out; --existing replace lets the second case overwrite the
        // first.
        EXPECT_EQ(ReadWholeFile(out / "portrait_edited.jpg"), ReadWholeFile(replayed));
    }
    // Giving the same flag twice is a usage error, status 2, and no picture is written.
    EXPECT_EQ(Exec("replay " + test::ShellQuote(photo_) + " " + test::ShellQuote(out / "x.jpg") +
                   " --strip-metadata --strip-metadata"),
              2);
}

TEST_F(PhotoCli, AGarbageExifBlockNeitherStopsNorFollowsThePhoto) {
    Bytes garbage = test::ExifSegment({{"Exif.Image.Orientation", "6"}}).payload;
    // The first six bytes of the segment are left as built and only the rest is overwritten, so
    // the block still presents itself as EXIF but its contents cannot be read.
    for (std::size_t i = 6; i < garbage.size(); ++i) garbage[i] = std::uint8_t(i * 29 + 3);
    const fs::path damaged = dir_.Path() / "damaged.jpg", plain = dir_.Path() / "plain.jpg";
    test::WriteBytes(damaged, test::WithSegments(plain_, {{0xE1, garbage}}));
    test::WriteBytes(plain, plain_);
    ASSERT_EQ(Exec("replay " + test::ShellQuote(damaged) + " " + test::ShellQuote(dir_.Path() / "a.jpg") +
                   " --step 1,0,-1,0"),
              0)
        << Err();
    EXPECT_EQ(Err(), "");  // the pixels are whole: no warning
    ASSERT_EQ(Exec("replay " + test::ShellQuote(plain) + " " + test::ShellQuote(dir_.Path() / "b.jpg") +
                   " --step 1,0,-1,0"),
              0);
    // Matching the output from the untagged JPEG shows the unreadable block's orientation 6 was
    // not followed and did not stop the replay.
    EXPECT_EQ(ReadWholeFile(dir_.Path() / "a.jpg"), ReadWholeFile(dir_.Path() / "b.jpg"));
}

}  // namespace
}  // namespace pa

// Camera photos: turned upright by their EXIF orientation as they are read, and written back with
// their EXIF, XMP, IPTC and colour profile. What the saved files hold is read back with Exiv2, as
// any other program would read it.
#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>
#include <functional>

#include "Fixtures.h"
#include "PhotoBytes.h"
#include "effects/Pixels.h"
#include "files/FileIO.h"
#include "files/JpegCodec.h"
#include "files/PictureError.h"
#include "files/PictureFile.h"
#include "files/TemplateFile.h"

namespace pa {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ExifSegment;
using test::Fields;
using test::MakeGradient;
using test::SamePixels;
using test::TempDir;
using test::WithSegments;

constexpr const char* kXmpPacket =
    R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>)"
    R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
    R"(<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/")"
    R"( xmlns:tiff="http://ns.adobe.com/tiff/1.0/" xmlns:exif="http://ns.adobe.com/exif/1.0/")"
    R"( tiff:Orientation="6" exif:PixelXDimension="7" exif:PixelYDimension="4">)"
    R"(<dc:creator><rdf:Seq><rdf:li>Ada Lovelace</rdf:li></rdf:Seq></dc:creator>)"
    R"(</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>)";

using test::ExifText;
using test::Found;
using test::IptcText;
using test::ReadWithExiv2;
using test::XmpText;

// The picture a viewer shows for a stored picture and an orientation: the pixel at (x, y) of the
// shown picture comes from stored(x, y) of the table.
struct OrientationCase {
    // Used only in SCOPED_TRACE, so a failure names the orientation.
    const char* name;
    // The value written as Exif.Image.Orientation, and the value the decoded metadata must report.
    int orientation;
    // True for 5 to 8, where the shown width is the stored height.
    bool sidesSwap;
    // Maps a shown pixel back to the stored one; it must stay inside the stored w by h picture for
    // every shown pixel.
    std::function<std::pair<int, int>(int x, int y, int w, int h)> stored;  // w, h: the stored size
};

// Kept in order 1 to 8, so kOrientations[5] is orientation 6, which the loader test relies on.
const OrientationCase kOrientations[] = {
    {"1 as stored", 1, false,
     [](int x, int y, int, int) {
         return std::pair{x, y};
     }},
    {"2 mirrored left to right", 2, false,
     [](int x, int y, int w, int) {
         return std::pair{w - 1 - x, y};
     }},
    {"3 turned half round", 3, false,
     [](int x, int y, int w, int h) {
         return std::pair{w - 1 - x, h - 1 - y};
     }},
    {"4 mirrored top to bottom", 4, false,
     [](int x, int y, int, int h) {
         return std::pair{x, h - 1 - y};
     }},
    {"5 mirrored along the diagonal", 5, true,
     [](int x, int y, int, int) {
         return std::pair{y, x};
     }},
    // "Turn 90 degrees clockwise to show": the stored bottom-left corner comes to the top left.
    {"6 turned clockwise", 6, true,
     [](int x, int y, int, int h) {
         // With the stored picture 7 x 4 (h = 4), shown (0, 0) comes from stored (0, 3), the
         // bottom-left corner, and shown (3, 0) comes from stored (0, 0).
         return std::pair{y, h - 1 - x};
     }},
    {"7 mirrored along the other diagonal", 7, true,
     [](int x, int y, int w, int h) {
         return std::pair{w - 1 - y, h - 1 - x};
     }},
    {"8 turned anticlockwise", 8, true,
     [](int x, int y, int w, int) {
         // With w = 7, shown (0, 0) comes from stored (6, 0): the stored top-right corner comes to
         // the top left.
         return std::pair{w - 1 - y, x};
     }},
};

// Builds the expected picture without the decoder's turning code: every shown pixel is looked up
// through the table's mapping. For orientations 5 to 8 the sides swap, so a stored 7 x 4 picture
// is shown as 4 x 7.
Bitmap24 AsShown(const Bitmap24& stored, const OrientationCase& c) {
    const int w = stored.Width(), h = stored.Height();
    Bitmap24 shown(c.sidesSwap ? h : w, c.sidesSwap ? w : h);
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) {
            const auto [sx, sy] = c.stored(x, y, w, h);
            test::SetPixel(shown, x, y, test::PixelAt(stored, sx, sy));
        }
    return shown;
}

// Adds an EXIF block that holds only an orientation. It is passed as text, so values outside 1 to
// 8, such as 0, 9 or 65535, can be written too.
Bytes Tagged(const Bytes& plain, const std::string& orientation) {
    return WithSegments(plain, {ExifSegment({{"Exif.Image.Orientation", orientation}})});
}

TEST(PhotoOrientation, EveryOrientationShowsAsAViewerShowsIt) {
    // 7 x 4 and odd: every turn and mirror of it differs. Colour goes straight into the rows, grey
    // through the quantiser's scratch rows, and 137 rows make more than two of the turned rows'
    // gatherings.
    const Bytes colour = EncodeJpeg(MakeGradient(7, 4));
    const Bytes grey =
        test::BuildJpeg({.width = 5, .height = 137, .components = 1, .colorSpace = JCS_GRAYSCALE});
    // Loops over pointers, so plain == &grey tells the trace which input is running.
    for (const Bytes* plain : {&colour, &grey}) {
        // The file has no EXIF block, so its plain decode is the stored picture that AsShown
        // turns.
        const Bitmap24 stored = DecodeJpeg(*plain);
        for (const OrientationCase& c : kOrientations) {
            SCOPED_TRACE(std::string(c.name) + (plain == &grey ? ", grey" : ", colour"));
            // The same plain bytes with only the orientation added; the tag must reach both the
            // metadata and the pixels.
            const DecodedPhoto photo = DecodeJpegPhoto(Tagged(*plain, std::to_string(c.orientation)));
            EXPECT_EQ(photo.metadata.orientation, c.orientation);
            EXPECT_TRUE(SamePixels(photo.picture, AsShown(stored, c)));
        }
    }
}

// Any missing, out-of-range or unreadable orientation must report 1 and leave the pixels exactly
// as stored.
TEST(PhotoOrientation, WithoutAUsableOrientationThePictureIsAsStored) {
    const Bytes plain = EncodeJpeg(MakeGradient(7, 4));
    const Bitmap24 stored = DecodeJpeg(plain);
    Bytes garbage = test::ExifSegment({{"Exif.Image.Orientation", "6"}}).payload;
    // Keeps the first six payload bytes and overwrites each later byte i with i * 31 cut to 8
    // bits; for example, byte 10 becomes 54.
    for (std::size_t i = 6; i < garbage.size(); ++i) garbage[i] = std::uint8_t(i * 31);
    const struct {
        const char* name;
        Bytes file;
    } kCases[] = {
        {"no metadata", plain},
        {"EXIF without orientation", WithSegments(plain, {ExifSegment({{"Exif.Image.Make", "Camera"}})})},
        {"0", Tagged(plain, "0")},
        {"9", Tagged(plain, "9")},
        {"65535", Tagged(plain, "65535")},
        {"a garbage EXIF block", WithSegments(plain, {{0xE1, garbage}})},
        {"an EXIF block cut after its header",
         WithSegments(plain, {{0xE1, Bytes(garbage.begin(), garbage.begin() + 10)}})},
    };
    // Each case must open without throwing, since a bad block is ignored rather than refused.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const DecodedPhoto photo = DecodeJpegPhoto(c.file);
        EXPECT_EQ(photo.metadata.orientation, 1);
        EXPECT_TRUE(SamePixels(photo.picture, stored));
    }
}

TEST(PhotoOrientation, TheSizeLimitSpeaksOfTheTurnedPicture) {
    // 20000 x 10001 as stored, a little over the limit, turned a quarter: refused as 10001 x 20000.
    Bytes file = Tagged(EncodeJpeg(MakeGradient(16, 16)), "6");
    // Starts past the two-byte start marker and skips segment after segment by its big-endian
    // length until it reaches the baseline frame header. The file is known to contain that header,
    // so the loop does not check bounds.
    std::size_t sof = 2;
    while (!(file[sof] == 0xFF && file[sof + 1] == 0xC0))
        sof += 2 + (std::size_t(file[sof + 2]) << 8 | file[sof + 3]);
    const std::uint8_t size[] = {0x27, 0x11, 0x4E, 0x20};  // height 10001, width 20000
    // In a frame header, the marker, the length and the precision byte come before the height, so
    // sof + 5 is where height and then width begin.
    std::copy(std::begin(size), std::end(size), file.begin() + std::ptrdiff_t(sof + 5));
    try {
        DecodeJpegPhoto(file);
        FAIL() << "decoded";
    } catch (const PictureError& e) {
        // The stored size is 20000 x 10001, but the message must give the upright 10001 x 20000.
        // This shows the limit is checked after the orientation is applied.
        EXPECT_NE(std::string(e.what()).find("(10001 x 20000 pixels;"), std::string::npos) << e.what();
    }
}

// LoadPictureFile applies the EXIF orientation, but DecodeTemplate ignores it for the same JPEG
// bytes.
TEST(PhotoOrientation, TheLoaderTurnsPhotosButNotTemplates) {
    TempDir dir;
    const Bytes plain = EncodeJpeg(MakeGradient(7, 4));
    const Bytes turned = Tagged(plain, "6");
    test::WriteBytes(dir.Path() / "portrait.jpg", turned);
    Bitmap24 picture;
    ASSERT_TRUE(LoadPictureFile(dir.Path() / "portrait.jpg", picture, {}));
    EXPECT_TRUE(SamePixels(picture, AsShown(DecodeJpeg(plain), kOrientations[5])));

    // A template is the program's own picture, drawn the way it is stored.
    EXPECT_TRUE(SamePixels(DecodeTemplate(ScrambleTemplate(turned, 0x102030)).picture, DecodeJpeg(plain)));
}

TEST(PhotoMetadata, ASavedPhotoKeepsItsMetadataUprightAndAtItsNewSize) {
    TempDir dir;
    // A small JPEG embedded in the EXIF block. The saved file must drop it, because it still shows
    // the picture before the edit.
    const Bytes thumbnail = EncodeJpeg(MakeGradient(4, 3));
    const Bytes icc = test::FakeIccProfile(70000);  // more than one segment holds
    std::vector<test::Segment> segments = {
        ExifSegment({{"Exif.Image.Make", "Pellucid Cameras"},
                     {"Exif.Image.Model", "PC-7"},
                     {"Exif.Image.Orientation", "6"},
                     {"Exif.Photo.DateTimeOriginal", "2026:07:14 18:30:05"},
                     {"Exif.Photo.ExposureTime", "1/250"},
                     {"Exif.Photo.PixelXDimension", "7"},
                     {"Exif.Photo.PixelYDimension", "4"},
                     {"Exif.GPSInfo.GPSLatitudeRef", "N"},
                     {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 2430/100"},
                     {"Exif.GPSInfo.GPSLongitudeRef", "E"},
                     {"Exif.GPSInfo.GPSLongitude", "2/1 17/1 4000/100"}},
                    thumbnail),
        test::XmpSegment(kXmpPacket),
        test::IptcSegment(
            {{"Iptc.Application2.Caption", "Evening by the river"}, {"Iptc.Application2.City", "Paris"}}),
    };
    // The large profile is split over several segments, which are added after the EXIF, XMP and
    // IPTC blocks.
    for (test::Segment& s : test::IccSegments(icc)) segments.push_back(std::move(s));
    test::WriteBytes(dir.Path() / "camera.jpg", WithSegments(EncodeJpeg(MakeGradient(7, 4)), segments));

    Bitmap24 picture;
    PictureMetadata metadata;
    // One call both turns the picture upright and fills the metadata, including the profile joined
    // back from its parts.
    ASSERT_TRUE(LoadPictureFile(dir.Path() / "camera.jpg", picture, {}, {}, &metadata));
    // 4 wide because orientation 6 swaps the stored 7 x 4.
    ASSERT_EQ(picture.Width(), 4);  // upright
    EXPECT_EQ(metadata.icc, icc);
    // An edit that changes the size: the file must say the new one.
    const Bitmap24 edited = StretchNearest(picture, 10, 17);
    // The save must rewrite the orientation to 1 and the pixel dimensions to 10 x 17, in both EXIF
    // and XMP.
    WritePictureFile(edited, dir.Path() / "saved.jpg", PictureFormat::Jpeg, &metadata);

    const Bytes saved = ReadWholeFile(dir.Path() / "saved.jpg");
    const DecodedPhoto back = DecodeJpegPhoto(saved);
    // DecodeJpegPhoto would turn the picture again if the file still said 6, giving 17 x 10.
    EXPECT_EQ(back.picture.Width(), 10);  // not turned a second time
    EXPECT_EQ(back.picture.Height(), 17);
    const Found found = ReadWithExiv2(saved);
    const struct {
        const char* key;
        const char* want;
    } kExif[] = {
        {"Exif.Image.Make", "Pellucid Cameras"},
        {"Exif.Image.Model", "PC-7"},
        {"Exif.Image.Orientation", "1"},
        {"Exif.Photo.DateTimeOriginal", "2026:07:14 18:30:05"},
        {"Exif.Photo.ExposureTime", "1/250"},
        {"Exif.Photo.PixelXDimension", "10"},
        {"Exif.Photo.PixelYDimension", "17"},
        {"Exif.GPSInfo.GPSLatitudeRef", "N"},
        {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 2430/100"},
        {"Exif.GPSInfo.GPSLongitude", "2/1 17/1 4000/100"},
        {"Exif.Thumbnail.JPEGInterchangeFormat", "(none)"},  // the old thumbnail shows the old picture
    };
    for (const auto& k : kExif) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(ExifText(found, k.key), k.want);
    }
    // No thumbnail bytes remain, not even an empty entry Exiv2 could extract.
    EXPECT_EQ(Exiv2::ExifThumbC(found.exif).copy().size_, 0);
    EXPECT_EQ(XmpText(found, "Xmp.dc.creator"), "Ada Lovelace");
    // XMP is updated the same way as EXIF, so the two blocks agree about orientation and size.
    EXPECT_EQ(XmpText(found, "Xmp.tiff.Orientation"), "1");
    EXPECT_EQ(XmpText(found, "Xmp.exif.PixelXDimension"), "10");
    EXPECT_EQ(IptcText(found, "Iptc.Application2.Caption"), "Evening by the river");
    EXPECT_EQ(IptcText(found, "Iptc.Application2.City"), "Paris");
    // The profile is written back in parts and must join byte for byte to the loaded one.
    EXPECT_EQ(found.icc, icc);  // byte for byte
    EXPECT_EQ(back.metadata.icc, icc);

    // Without the camera information only the profile goes along.
    const PictureMetadata profileOnly = WithoutCameraData(metadata);
    WritePictureFile(edited, dir.Path() / "shared.jpg", PictureFormat::Jpeg, &profileOnly);
    const Found shared = ReadWithExiv2(ReadWholeFile(dir.Path() / "shared.jpg"));
    EXPECT_TRUE(shared.exif.empty());
    EXPECT_TRUE(shared.xmp.empty());
    EXPECT_TRUE(shared.iptc.empty());
    EXPECT_EQ(shared.icc, icc);

    // A BMP file holds pixels only, exactly as without metadata.
    WritePictureFile(edited, dir.Path() / "saved.bmp", PictureFormat::Bmp, &metadata);
    WritePictureFile(edited, dir.Path() / "plain.bmp", PictureFormat::Bmp);
    // Metadata passed with the BMP format changes nothing in the written bytes.
    EXPECT_EQ(ReadWholeFile(dir.Path() / "saved.bmp"), ReadWholeFile(dir.Path() / "plain.bmp"));
}

// When nothing was found on reading, passing that empty metadata on save adds no segments, so the
// bytes match a plain encode.
TEST(PhotoMetadata, APhotoWithoutMetadataIsSavedAsBefore) {
    const Bitmap24 picture = MakeGradient(7, 4);
    const DecodedPhoto photo = DecodeJpegPhoto(EncodeJpeg(picture));
    EXPECT_TRUE(photo.metadata.Empty());
    EXPECT_EQ(EncodeJpeg(picture, 90, &photo.metadata), EncodeJpeg(picture));
}

// Each kind of damaged block is dropped quietly: the pixels load, the metadata stays empty, and
// the save carries none of it.
TEST(PhotoMetadata, DamagedBlocksAreLeftOutAndThePhotoStillOpensAndSaves) {
    TempDir dir;
    const Bytes plain = EncodeJpeg(MakeGradient(7, 4));
    Bytes exif =
        ExifSegment({{"Exif.Image.Make", "Pellucid Cameras"}, {"Exif.Image.Orientation", "6"}}).payload;
    Bytes garbageExif = exif;
    // XORs every byte after the first six with 0x5A plus its index, scrambling the EXIF content
    // while keeping its first six bytes.
    for (std::size_t i = 6; i < garbageExif.size(); ++i) garbageExif[i] ^= std::uint8_t(0x5A + i);
    Bytes iccBadSize = test::FakeIccProfile(500);
    // The first four bytes of an ICC profile hold its size, big-endian. Flipping the low bit of
    // byte 3 makes the header say 501 instead of 500.
    iccBadSize[3] ^= 1;
    const struct {
        const char* name;
        std::vector<test::Segment> segments;
    } kCases[] = {
        {"garbage EXIF", {{0xE1, garbageExif}}},
        {"EXIF of only its name", {{0xE1, Bytes(exif.begin(), exif.begin() + 6)}}},
        {"EXIF whose first directory points far past its end",
         {{0xE1,
           [&] {
               Bytes b = exif;
               // Bytes 10 to 13 of the payload hold the offset of the first directory. 0x7F in all
               // four bytes gives a huge offset in either byte order.
               b[10] = b[11] = b[12] = b[13] = 0x7F;
               return b;
           }()}}},
        {"XMP that is no XML", {test::XmpSegment("<x:xmpmeta><rdf:RDF><unclosed")}},
        {"Photoshop data without IPTC",
         {{0xED, Bytes{'P', 'h', 'o', 't', 'o', 's', 'h', 'o', 'p', ' ',  '3',  '.',  '0',
                       0,   '8', 'B', 'I', 'M', 4,   4,   0,   0,   0xFF, 0xFF, 0xFF, 0xFF}}}},
        {"an ICC profile whose header lies about its size", test::IccSegments(iccBadSize)},
        {"an ICC profile missing its second part", {test::IccSegments(test::FakeIccProfile(70000))[0]}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path in = dir.Path() / "damaged.jpg", out = dir.Path() / "saved.jpg";
        test::WriteBytes(in, WithSegments(plain, c.segments));
        Bitmap24 picture;
        PictureMetadata metadata;
        std::string notice;
        // The load must still succeed, with no error callback and a notice callback that is
        // expected to stay silent.
        ASSERT_TRUE(LoadPictureFile(
            in, picture, {}, [&](const std::string& n) { notice = n; }, &metadata));
        EXPECT_EQ(notice, "");  // the pixels are whole: no word of damage
        EXPECT_TRUE(SamePixels(picture, DecodeJpeg(plain)));
        EXPECT_TRUE(metadata.Empty());
        WritePictureFile(picture, out, PictureFormat::Jpeg, &metadata);
        // Saving the empty metadata gives the same bytes as encoding the picture alone.
        EXPECT_EQ(ReadWholeFile(out), EncodeJpeg(picture));  // nothing of the block went along
    }
}

}  // namespace
}  // namespace pa

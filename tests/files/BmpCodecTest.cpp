/*
 * Exercises the BMP codec in both directions. EncodeBmp24 is checked byte by byte against its
 * 54-byte header and padded bottom-up rows, then round-tripped through DecodeBmp at several sizes.
 * DecodeBmp is fed files that test::BuildBmp assembles from BmpParts, covering header kinds,
 * depths, bit-field layouts and run-length streams, each compared pixel by pixel with a picture
 * built top row first. Malformed files must throw a PictureError whose text is kBitmapNotValid or
 * TooLargeMessage for the stated size, and the Decode helper turns that into a string so whole
 * tables of cases can be compared.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "Fixtures.h"
#include "files/BmpCodec.h"
#include "files/PictureError.h"

namespace pa {
namespace {

using test::Bgr;
using test::BmpParts;
using test::BuildBmp;
using test::Bytes;
using test::MakeGradient;
using test::PixelAt;
using test::Put16;
using test::Put32;
using test::SamePixels;
using test::U16At;
using test::U32At;

// A picture given top row first.
Bitmap24 Picture(int width, int height, const std::vector<Bgr>& pixels) {
    // Pixels are listed row by row from the top, at index y * width + x; in a 3 x 2 picture the
    // sixth entry is (2, 1), the bottom-right pixel. The vector must hold width * height entries.
    Bitmap24 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) test::SetPixel(picture, x, y, pixels[std::size_t(y * width + x)]);
    return picture;
}

// Colours are Bgr, blue first, so kRed is {0, 0, 255} and kBlue {255, 0, 0}.
constexpr Bgr kBlack{0, 0, 0};
constexpr Bgr kWhite{255, 255, 255};
constexpr Bgr kRed{0, 0, 255};
constexpr Bgr kGreen{0, 255, 0};
constexpr Bgr kBlue{255, 0, 0};
constexpr Bgr kGrey{128, 128, 128};
// Four colours fill a 2-bit palette and keep index 0 apart from red, green and blue.
const std::vector<Bgr> kFourColours{kBlack, kRed, kGreen, kBlue};

// Only PictureError is caught, so any other exception escapes and fails the test rather than
// reading as a refusal.
std::string Decode(const Bytes& file) {
    try {
        DecodeBmp(file);
        return "decoded";
    } catch (const PictureError& e) {
        return e.what();
    }
}

TEST(EncodeBmp24, WritesExactHeaderAndZeroPadding) {
    const Bitmap24 picture = MakeGradient(7, 4);  // 21-byte rows need 3 pad bytes
    const Bytes file = EncodeBmp24(picture);
    // 54 header bytes plus 4 rows of 7 * 3 = 21 bytes, each padded to 24: 54 + 96 = 150, the same
    // value the file size field must hold.
    ASSERT_EQ(file.size(), 54u + 24u * 4u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // Offset, width and expected value of each header field; the 40-byte info header starts at 14
    // and the pixels at 54.
    const struct {
        const char* name;
        std::size_t at;
        int bytes;
        std::uint32_t want;
    } kFields[] = {
        {"file size", 2, 4, 150},    {"reserved", 6, 4, 0},
        {"pixel offset", 10, 4, 54}, {"header size", 14, 4, 40},
        {"width", 18, 4, 7},         {"height (bottom-up)", 22, 4, 4},
        {"planes", 26, 2, 1},        {"bits", 28, 2, 24},
        {"compression", 30, 4, 0},   {"image size", 34, 4, 96},
        {"x resolution", 38, 4, 0},  {"y resolution", 42, 4, 0},
        {"colours used", 46, 4, 0},  {"colours important", 50, 4, 0},
    };
    for (const auto& f : kFields) {
        SCOPED_TRACE(f.name);
        // Two-byte fields are read as 16 bits, the rest as 32.
        EXPECT_EQ(f.bytes == 2 ? U16At(file, f.at) : U32At(file, f.at), f.want);
    }
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE("stored row " + std::to_string(row));
        // Stored row r begins at 54 + 24 * r, and stored row 0 is the picture's bottom row 3.
        const std::size_t start = 54 + 24 * std::size_t(row);
        // Stored rows run bottom-up.
        const std::uint8_t* expected = picture.RowPtr(3 - row);
        // Only the 21 pixel bytes are compared; the three after them must be zero.
        EXPECT_TRUE(std::equal(expected, expected + 21, file.begin() + std::ptrdiff_t(start)));
        for (int pad = 21; pad < 24; ++pad) EXPECT_EQ(file[start + pad], 0) << "pad byte " << pad;
    }
}

TEST(EncodeBmp24, RoundTripsOddSizes) {
    const struct {
        const char* name;
        int width, height;
    } kSizes[] = {{"1 x 1", 1, 1}, {"7 x 4", 7, 4}, {"4 x 3, no padding", 4, 3}, {"5 x 1", 5, 1},
                  {"2 x 9", 2, 9}, {"3 x 3", 3, 3}, {"6 x 2, 2 pad bytes", 6, 2}};
    for (const auto& s : kSizes) {
        SCOPED_TRACE(s.name);
        const Bitmap24 picture = MakeGradient(s.width, s.height);
        const Bytes file = EncodeBmp24(picture);
        // The expected size rounds 3 * width up to a multiple of four: width 6 gives (18 + 3) / 4
        // * 4 = 20, two pad bytes; width 4 gives 12, none.
        EXPECT_EQ(file.size(), 54 + std::size_t((3 * s.width + 3) / 4 * 4 * s.height));
        EXPECT_TRUE(SamePixels(DecodeBmp(file), picture));
    }
}

TEST(EncodeBmp24, EmptyPictureWritesHeadersOnly) {
    // A default Bitmap24 still gets the full 54 header bytes, with width and height zero and no
    // row data.
    const Bytes file = EncodeBmp24(Bitmap24());
    ASSERT_EQ(file.size(), 54u);
    EXPECT_EQ(U32At(file, 18), 0u);
    EXPECT_EQ(U32At(file, 22), 0u);
}

// A file description for BuildBmp paired with the picture the decoder must return.
struct DecodeCase {
    const char* name;
    BmpParts parts;
    Bitmap24 want;
};

// Pixel data of each depth and orientation, as stored, and the picture it must give.
std::vector<DecodeCase> DepthCases() {
    // Field values are expected to scale to 0..255 with rounding: 5-bit 16 gives 16 * 255 / 31 =
    // 131.6, expected 132; 10-bit 512 gives 127.6, expected 128; 5-bit 1 gives 8.2, expected 8.
    std::vector<DecodeCase> cases;
    // Bottom-up storage: the first stored row becomes the picture's lower row, so 1,2,3 lands at
    // (0, 1).
    cases.push_back(
        {"24 bits bottom-up, 3-byte padding",
         {.width = 3, .height = 2, .bits = 24, .pixels = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,  //
                                                          11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0}},
         Picture(3, 2, {{11, 12, 13}, {14, 15, 16}, {17, 18, 19}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}})});
    // A negative height reverses the order, so the same bytes put the first row on top.
    cases.push_back(
        {"24 bits top-down",
         {.width = 3, .height = -2, .bits = 24, .pixels = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,  //
                                                           11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0}},
         Picture(3, 2, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {11, 12, 13}, {14, 15, 16}, {17, 18, 19}})});
    // A 1-pixel row takes 3 bytes plus 1 pad; here the final row lacks its pad, 7 bytes instead of
    // 8, and is accepted, while a missing pixel byte is refused below.
    cases.push_back({"24 bits, last row without its padding",
                     {.width = 1, .height = 2, .bits = 24, .pixels = {1, 2, 3, 0, 4, 5, 6}},
                     Picture(1, 2, {{4, 5, 6}, {1, 2, 3}})});
    // Bytes 99 and 77 are the unused fourth bytes and do not reach the picture.
    cases.push_back({"32 bits plain, fourth byte ignored",
                     {.width = 2, .height = 1, .bits = 32, .pixels = {1, 2, 3, 99, 4, 5, 6, 77}},
                     Picture(2, 1, {{1, 2, 3}, {4, 5, 6}})});
    // 5-5-5: 0x7C00 red, 0x03E0 green, 0x0001 blue 1/31, 0x4210 all 16/31.
    cases.push_back(
        {"16 bits plain is 5-5-5",
         {.width = 4, .height = 1, .bits = 16, .pixels = {0x00, 0x7C, 0xE0, 0x03, 0x01, 0x00, 0x10, 0x42}},
         Picture(4, 1, {kRed, kGreen, {8, 0, 0}, {132, 132, 132}})});
    // 5-6-5 masks after a plain info header; 0x0020 is green 1/63.
    cases.push_back({"16 bits 5-6-5 bit fields",
                     {.width = 3,
                      .height = -2,
                      .bits = 16,
                      .compression = 3,
                      .masks = {0xF800, 0x07E0, 0x001F},
                      .pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0,  //
                                 0x20, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0}},
                     Picture(3, 2, {kRed, kGreen, kBlue, {0, 4, 0}, kWhite, kBlack})});
    // Read little-endian, pixel 10,20,30,255 puts 10 under the red mask 0xFF and 30 under blue
    // 0xFF0000, so the Bgr is {30, 20, 10}; alpha is dropped.
    cases.push_back({"32 bits R,G,B,A byte fields in a v5 header",
                     {.headerSize = 124,
                      .width = 2,
                      .height = 1,
                      .bits = 32,
                      .compression = 3,
                      .masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
                      .pixels = {10, 20, 30, 255, 40, 50, 60, 0}},
                     Picture(2, 1, {{30, 20, 10}, {60, 50, 40}})});
    // 10-10-10 with an alpha mask after the plain info header: 1023 is 255, 512 is 128.
    cases.push_back({"32 bits 10-bit fields, alpha bit fields",
                     {.width = 2,
                      .height = 1,
                      .bits = 32,
                      .compression = 6,
                      .masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
                      .pixels = {0xFF, 0x03, 0x00, 0x00,    // blue 1023
                                 0x00, 0x00, 0x00, 0x20}},  // red 512
                     Picture(2, 1, {kBlue, {0, 0, 128}})});
    // A 16-bit green field at the top of the word: bytes 0xFF,0xFF fill it for full green, and the
    // zero red and blue masks yield 0.
    cases.push_back({"32 bits 16-bit green field in a v4 header",
                     {.headerSize = 108,
                      .width = 1,
                      .height = 1,
                      .bits = 32,
                      .compression = 3,
                      .masks = {0, 0xFFFF0000, 0},
                      .pixels = {0, 0, 0xFF, 0xFF}},
                     Picture(1, 1, {kGreen})});
    // Indices 3 and 255 lie past the three-entry palette and decode as black rather than reading
    // beyond it; five index bytes are padded to eight.
    cases.push_back({"8 bits palette of 3, index past it is black",
                     {.width = 5,
                      .height = 1,
                      .bits = 8,
                      .colorsUsed = 3,
                      .palette = {kRed, kGreen, kGrey},
                      .pixels = {2, 1, 0, 3, 255, 0, 0, 0}},
                     Picture(5, 1, {kGrey, kGreen, kRed, kBlack, kBlack})});
    // With colours used 0 an 8-bit file may hold 256 entries, but only two sit before the pixel
    // data, so index 2 is black.
    cases.push_back({"8 bits, colours used 0 means 256, palette cut short by the data",
                     {.width = 3, .height = 1, .bits = 8, .palette = {kBlue, kWhite}, .pixels = {1, 0, 2, 0}},
                     Picture(3, 1, {kWhite, kBlue, kBlack})});
    // High nibble first: bottom row 0x12,0x3F gives 1, 2, 3 and its last nibble F is ignored; top
    // row 0xF0,0x1A gives F, 0, 1, that is white, black, red.
    cases.push_back({"4 bits odd width, 16 colours implied",
                     {.width = 3,
                      .height = 2,
                      .bits = 4,
                      .palette = {kBlack, kRed, kGreen, kBlue, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack,
                                  kBlack, kBlack, kBlack, kBlack, kBlack, kWhite},
                      .pixels = {0x12, 0x3F, 0, 0,  //
                                 0xF0, 0x1A, 0, 0}},
                     Picture(3, 2, {kWhite, kBlack, kRed, kRed, kGreen, kBlue})});
    // The leftmost pixel is in the top two bits: 0b00011011 gives 0, 1, 2, 3, and the next byte's
    // top pair 10 gives 2.
    cases.push_back({"2 bits",
                     {.width = 5,
                      .height = 1,
                      .bits = 2,
                      .palette = kFourColours,
                      .pixels = {0b00011011, 0b10000000, 0, 0}},
                     Picture(5, 1, {kBlack, kRed, kGreen, kBlue, kGreen})});
    // Most significant bit first: 1,0,1,1,0,0,0,0 then 0,1 for the ten pixels, white where a bit
    // is set.
    cases.push_back(
        {"1 bit, 10 pixels span two bytes",
         {.width = 10,
          .height = 1,
          .bits = 1,
          .palette = {kBlack, kWhite},
          .pixels = {0b10110000, 0b01000000, 0, 0}},
         Picture(10, 1, {kWhite, kBlack, kWhite, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite})});
    // The 12-byte core header stores palette entries in 3 bytes, not 4; bottom row 0,1 is red,
    // green and top row 2,2 is blue, blue.
    cases.push_back({"core header, 8 bits, 3-byte palette entries",
                     {.headerSize = 12,
                      .width = 2,
                      .height = 2,
                      .bits = 8,
                      .palette = {kRed, kGreen, kBlue},
                      .pixels = {0, 1, 0, 0, 2, 2, 0, 0}},
                     Picture(2, 2, {kBlue, kBlue, kRed, kGreen})});
    cases.push_back({"core header, 24 bits",
                     {.headerSize = 12, .width = 1, .height = 1, .bits = 24, .pixels = {1, 2, 3, 0}},
                     Picture(1, 1, {{1, 2, 3}})});
    // A 64-byte header with colours used 2; byte 0x10 gives index 1 then 0, so blue before grey.
    cases.push_back({"OS/2 2.x header, 4 bits",
                     {.headerSize = 64,
                      .width = 2,
                      .height = 1,
                      .bits = 4,
                      .colorsUsed = 2,
                      .palette = {kGrey, kBlue},
                      .pixels = {0x10, 0, 0, 0}},
                     Picture(2, 1, {kBlue, kGrey})});
    // A 16-byte header, the short form of the 64-byte one, is read like it.
    cases.push_back({"OS/2 2.x short header, 24 bits",
                     {.headerSize = 16, .width = 1, .height = 1, .bits = 24, .pixels = {7, 8, 9, 0}},
                     Picture(1, 1, {{7, 8, 9}})});
    // The 56-byte header carries its own masks; 0x001F is the blue mask, so pixel 0x001F is pure
    // blue.
    cases.push_back({"v3 header with masks inside, 16 bits",
                     {.headerSize = 56,
                      .width = 1,
                      .height = 1,
                      .bits = 16,
                      .compression = 3,
                      .masks = {0xF800, 0x07E0, 0x001F, 0},
                      .pixels = {0x1F, 0x00, 0, 0}},
                     Picture(1, 1, {kBlue})});
    // Masks matter only under bit-field compression; with compression 0 these bytes are plain BGR.
    cases.push_back({"v4 header, plain 24 bits ignores its masks",
                     {.headerSize = 108,
                      .width = 1,
                      .height = 1,
                      .bits = 24,
                      .masks = {1, 2, 3, 4},
                      .pixels = {4, 5, 6, 0}},
                     Picture(1, 1, {{4, 5, 6}})});
    return cases;
}

TEST(DecodeBmp, ReadsEveryDepthAndOrientation) {
    for (const DecodeCase& c : DepthCases()) {
        SCOPED_TRACE(c.name);
        Bitmap24 decoded;
        // An ASSERT in the loop stops at the first case that throws, named by SCOPED_TRACE.
        ASSERT_NO_THROW(decoded = DecodeBmp(BuildBmp(c.parts)));
        EXPECT_TRUE(SamePixels(decoded, c.want));
    }
}

// Run-length streams; pixels they skip take palette entry 0 (grey here, so it shows).
std::vector<DecodeCase> RleCases() {
    // Entry 0 is grey, so any pixel a stream never sets shows in the expected picture.
    const std::vector<Bgr> palette{kGrey, kRed, kGreen, kBlue};
    std::vector<DecodeCase> cases;
    // Pairs: count 2 of index 1; escape 0,3 starts an absolute run 2,3,1, padded by one byte to
    // even length; 0,0 ends the line; 5,3 fills the top row; 0,1 ends the bitmap.
    cases.push_back({"RLE8 runs, absolute run with pad byte, end of line, end of bitmap",
                     {.width = 5,
                      .height = 2,
                      .bits = 8,
                      .compression = 1,
                      .palette = palette,
                      .pixels = {2, 1, 0, 3, 2, 3, 1, 0, 0, 0,  // bottom row: 1 1 | 2 3 1 (pad) | EOL
                                 5, 3, 0, 1}},                  // top row: five 3s, EOB
                     Picture(5, 2, {kBlue, kBlue, kBlue, kBlue, kBlue, kRed, kRed, kGreen, kBlue, kRed})});
    // After one pixel at (0, 0) the cursor is at x 1; delta 2,1 moves right two and one stored row
    // up to (3, 1), where index 3 goes; the early end leaves the rest grey.
    cases.push_back({"RLE8 delta and early end leave palette entry 0",
                     {.width = 4,
                      .height = 3,
                      .bits = 8,
                      .compression = 1,
                      .palette = palette,
                      .pixels = {1, 1, 0, 2, 2, 1, 1, 3, 0, 1}},  // (0,0)=1, delta to (3,1), 3, EOB
                     Picture(4, 3,
                             {kGrey, kGrey, kGrey, kGrey,  //
                              kGrey, kGrey, kGrey, kBlue,  //
                              kRed, kGrey, kGrey, kGrey})});
    // With a negative height the first decoded row is the top one.
    cases.push_back({"RLE8 top-down",
                     {.width = 2,
                      .height = -2,
                      .bits = 8,
                      .compression = 1,
                      .palette = palette,
                      .pixels = {2, 1, 0, 0, 2, 2, 0, 1}},
                     Picture(2, 2, {kRed, kRed, kGreen, kGreen})});
    // There is no 0,1 marker: an end of line that closes the last row is accepted as the end.
    cases.push_back(
        {"RLE8 stream ending with the last end of line",
         {.width = 1, .height = 1, .bits = 8, .compression = 1, .palette = palette, .pixels = {1, 2, 0, 0}},
         Picture(1, 1, {kGreen})});
    // A RLE4 run alternates its byte's two nibbles, so 5,0x12 gives 1 2 1 2 1. The absolute run of
    // 3 fills two bytes, already even, so no pad follows.
    cases.push_back({"RLE4 alternating run, odd absolute run with pad byte",
                     {.width = 5,
                      .height = 2,
                      .bits = 4,
                      .compression = 2,
                      .palette = palette,
                      .pixels = {5, 0x12, 0, 0,     // bottom row: 1 2 1 2 1, EOL
                                 0, 3, 0x32, 0x10,  // top row: 3 2 1 (2 bytes, no pad)
                                 2, 0x33, 0, 1}},   // 3 3, EOB
                     Picture(5, 2, {kBlue, kGreen, kRed, kBlue, kBlue, kRed, kGreen, kRed, kGreen, kRed})});
    // Five nibbles take three bytes, an odd count, so a pad byte follows; its value 0xEE is
    // skipped, not read as a command. Index 0 at x 3 is grey.
    cases.push_back({"RLE4 absolute run of 5 is 3 bytes and a pad byte",
                     {.width = 5,
                      .height = 1,
                      .bits = 4,
                      .compression = 2,
                      .palette = palette,
                      .pixels = {0, 5, 0x12, 0x30, 0x10, 0xEE, 0, 1}},
                     Picture(5, 1, {kRed, kGreen, kBlue, kGrey, kRed})});
    return cases;
}

TEST(DecodeBmp, ReadsRunLengthStreams) {
    for (const DecodeCase& c : RleCases()) {
        SCOPED_TRACE(c.name);
        Bitmap24 decoded;
        ASSERT_NO_THROW(decoded = DecodeBmp(BuildBmp(c.parts)));
        EXPECT_TRUE(SamePixels(decoded, c.want));
    }
}

// Decoding an 8-bit palette file or a 32-bit file and encoding again yields 24 bits, offset 28
// being the bits field, with the same pixels when read back.
TEST(DecodeBmp, PaletteAndThirtyTwoBitFilesRewriteAsTwentyFourBits) {
    const BmpParts kFiles[] = {
        {.width = 3, .height = 1, .bits = 8, .palette = kFourColours, .pixels = {3, 2, 1, 0}},
        {.width = 2, .height = 1, .bits = 32, .pixels = {1, 2, 3, 0, 4, 5, 6, 0}},
    };
    for (const BmpParts& parts : kFiles) {
        SCOPED_TRACE(parts.bits);
        const Bitmap24 first = DecodeBmp(BuildBmp(parts));
        const Bytes rewritten = EncodeBmp24(first);
        EXPECT_EQ(U16At(rewritten, 28), 24u);
        EXPECT_TRUE(SamePixels(DecodeBmp(rewritten), first));
    }
}

// Each of these is malformed in one way and must be refused without reading or writing outside
// any buffer.
TEST(DecodeBmp, RefusesMalformedFiles) {
    // Bases: 2 x 2 at 24 bits has 6-byte rows padded to 8, 16 bytes in all; then a palette picture
    // and an RLE8 stream.
    const BmpParts good{.width = 2, .height = 2, .bits = 24, .pixels = Bytes(16, 7)};
    const BmpParts goodPalette{
        .width = 2, .height = 1, .bits = 8, .palette = kFourColours, .pixels = {1, 2, 0, 0}};
    const BmpParts goodRle{.width = 4,
                           .height = 1,
                           .bits = 8,
                           .compression = 1,
                           .palette = kFourColours,
                           .pixels = {2, 1, 0, 1}};
    // BmpParts comes by value, so each case alters its own copy of the base.
    auto with = [](BmpParts p, auto change) {
        change(p);
        return BuildBmp(p);
    };
    // Keeps goodRle's header and palette and swaps in only the stream.
    auto rle = [&](Bytes stream) { return with(goodRle, [&](BmpParts& p) { p.pixels = stream; }); };
    const Bytes goodFile = BuildBmp(good);
    // Truncates the good file to its first size bytes: 14 is the file header alone, 30 stops
    // inside the info header, 50 is short of the 54 a 40-byte header needs.
    auto cut = [&](std::size_t size) {
        return Bytes(goodFile.begin(), goodFile.begin() + std::ptrdiff_t(size));
    };
    const std::string kNotValid = kBitmapNotValid;

    // cut(size - 8) drops a whole stored row; cut(size - 3) leaves the last row 5 of its 8 bytes,
    // one pixel byte short. Data offset 54 + 16 = 70 equals the file size, leaving no pixels.
    const struct {
        const char* name;
        Bytes file;
        std::string want;
    } kCases[] = {
        {"empty file", {}, kNotValid},
        {"file header only", cut(14), kNotValid},
        {"info header cut short", cut(30), kNotValid},
        {"pixel data one row short: a row of pixels missing", cut(goodFile.size() - 8), kNotValid},
        {"last row one pixel byte short", cut(goodFile.size() - 3), kNotValid},
        {"wrong magic", with(good, [](BmpParts& p) { p.magic = "BA"; }), kNotValid},
        {"unknown header size 20", with(good, [](BmpParts& p) { p.headerSize = 20; }), kNotValid},
        {"header size past the end", cut(14 + 36), kNotValid},
        {"zero width", with(good, [](BmpParts& p) { p.width = 0; }), kNotValid},
        {"negative width", with(good, [](BmpParts& p) { p.width = -2; }), kNotValid},
        {"zero height", with(good, [](BmpParts& p) { p.height = 0; }), kNotValid},
        {"core header zero width",
         with(good,
              [](BmpParts& p) {
                  // The same zero width, given through the 12-byte core header's own width field.
                  p.headerSize = 12;
                  p.width = 0;
              }),
         kNotValid},
        {"3 bits per pixel", with(good, [](BmpParts& p) { p.bits = 3; }), kNotValid},
        {"0 bits per pixel", with(good, [](BmpParts& p) { p.bits = 0; }), kNotValid},
        {"RLE8 on 24 bits", with(good, [](BmpParts& p) { p.compression = 1; }), kNotValid},
        {"RLE4 on 8 bits", with(goodPalette, [](BmpParts& p) { p.compression = 2; }), kNotValid},
        {"JPEG inside a BMP", with(good, [](BmpParts& p) { p.compression = 4; }), kNotValid},
        {"OS/2 Huffman",
         with(good,
              [](BmpParts& p) {
                  // Compression 3 under a 64-byte header is refused rather than read as bit
                  // fields.
                  p.headerSize = 64;
                  p.compression = 3;
              }),
         kNotValid},
        {"bit fields on 24 bits",
         with(good,
              [](BmpParts& p) {
                  // Bit fields are accepted at 16 and 32 bits, not at 24.
                  p.compression = 3;
                  p.masks = {1, 2, 4};
              }),
         kNotValid},
        {"bit fields without room for the masks",
         with(good,
              [](BmpParts& p) {
                  // With no pixel bytes, the three masks that follow a 40-byte header have nowhere
                  // to be.
                  p.bits = 16;
                  p.compression = 3;
                  p.pixels.clear();
              }),
         kNotValid},
        {"bit field mask with a hole",
         with(good,
              [](BmpParts& p) {
                  // 0xF801 has a gap between bit 0 and bit 11, so its set bits are not contiguous.
                  p.bits = 16;
                  p.compression = 3;
                  p.masks = {0xF801, 0x07E0, 0x001E};
              }),
         kNotValid},
        {"bit field mask beyond 16 bits",
         with(good,
              [](BmpParts& p) {
                  // 0x1F0000 sets bits above the 16 a pixel has.
                  p.bits = 16;
                  p.compression = 3;
                  p.masks = {0x1F0000, 0x07E0, 0x001F};
              }),
         kNotValid},
        {"data offset past the end", with(good, [](BmpParts& p) { p.dataOffset = 5000; }), kNotValid},
        {"data offset at the very end", with(good, [](BmpParts& p) { p.dataOffset = 54 + 16; }), kNotValid},
        {"data offset inside the header", with(good, [](BmpParts& p) { p.dataOffset = 20; }), kNotValid},
        {"data offset 0xFFFFFFFF", with(good, [](BmpParts& p) { p.dataOffset = 0xFFFFFFFF; }), kNotValid},
        {"palette picture without palette entries", with(goodPalette, [](BmpParts& p) { p.palette.clear(); }),
         kNotValid},
        {"RLE8 run past the row end", rle({5, 1, 0, 1}), kNotValid},
        {"RLE8 run continuing a row past its end", rle({3, 1, 2, 1, 0, 1}), kNotValid},
        {"RLE8 run on the next row past its end",
         with(goodRle,
              [](BmpParts& p) {
                  // Row 0 is filled by 2,1 and closed by 0,0; the run of 5 on row 1 exceeds the
                  // width of 4.
                  p.height = 2;
                  p.pixels = {2, 1, 0, 0, 5, 1, 0, 1};
              }),
         kNotValid},
        {"RLE8 absolute run past the row end", rle({0, 5, 1, 2, 3, 0, 1, 0, 0, 1}), kNotValid},
        {"RLE8 absolute run cut short by the end of data", rle({0, 3, 1}), kNotValid},
        {"RLE8 delta past the right edge", rle({0, 2, 5, 0, 0, 1}), kNotValid},
        {"RLE8 delta below the last row", rle({0, 2, 0, 2, 0, 1}), kNotValid},
        {"RLE8 delta cut short", rle({0, 2, 1}), kNotValid},
        {"RLE8 stream without its end", rle({2, 1}), kNotValid},
        {"RLE8 odd trailing byte", rle({1, 1, 0}), kNotValid},
        {"RLE4 run past the row end",
         with(goodRle,
              [](BmpParts& p) {
                  // A 4-bit run of 5 overflows the width-4 row just as the 8-bit one does.
                  p.bits = 4;
                  p.compression = 2;
                  p.pixels = {5, 0x11, 0, 1};
              }),
         kNotValid},
        {"65000 x 65000 refused by size before any pixel memory",
         with(good,
              [](BmpParts& p) {
                  // 65000 * 65000 is about 4.2 billion pixels; the refusal must come from the size
                  // alone.
                  p.width = 65000;
                  p.height = 65000;
              }),
         TooLargeMessage(65000, 65000)},
        {"largest width times 32 bits: the row size overflows 32 bits",
         with(good,
              [](BmpParts& p) {
                  // 0x7FFFFFFF pixels at 4 bytes each need a row of about 8 GB, past 32 bits, so
                  // the refusal needs a wider calculation.
                  p.width = 0x7FFFFFFF;
                  p.height = 1;
                  p.bits = 32;
              }),
         TooLargeMessage(0x7FFFFFFF, 1)},
        {"height -2^31 does not negate into a small number",
         with(good, [](BmpParts& p) { p.height = std::int32_t(0x80000000); }),
         TooLargeMessage(2, 2147483648LL)},
        {"within the pixel limit but the data is far short: no allocation first",
         with(good,
              [](BmpParts& p) {
                  // 200 million pixels, within the limit per the case name, but the 16 data bytes
                  // fall far short, so it is refused as not valid without first allocating.
                  p.width = 20000;
                  p.height = 10000;
              }),
         kNotValid},
        {"huge RLE picture is refused by size too",
         with(goodRle,
              [](BmpParts& p) {
                  // RLE pictures are size-checked like plain ones: 10 billion pixels is refused
                  // before the stream is read.
                  p.width = 100000;
                  p.height = 100000;
              }),
         TooLargeMessage(100000, 100000)},
    };
    // Messages are compared in full, so TooLargeMessage must get the sizes the decoder saw, such
    // as 2147483648 for height -2^31, whose 32-bit negation would stay negative.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.file), c.want);
    }
}

// Each base decodes cleanly, so every refusal above comes from its single change.
TEST(DecodeBmp, ValidStartsOfTheRefusedCasesDecode) {
    // The refusals above are each one change away from these.
    const BmpParts kGood[] = {
        {.width = 2, .height = 2, .bits = 24, .pixels = Bytes(16, 7)},
        {.width = 2, .height = 1, .bits = 8, .palette = kFourColours, .pixels = {1, 2, 0, 0}},
        {.width = 4,
         .height = 1,
         .bits = 8,
         .compression = 1,
         .palette = kFourColours,
         .pixels = {2, 1, 0, 1}},
    };
    for (const BmpParts& parts : kGood) EXPECT_EQ(Decode(BuildBmp(parts)), "decoded");
}

}  // namespace
}  // namespace pa

// The template library the build writes beside the programs: every file is there, reads back,
// carries the variant its use calls for, stays within the size the editor can afford, and no
// file repeats another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "effects/Pixels.h"
#include "files/JpegCodec.h"
#include "files/TemplateFile.h"
#include "tools/templates/Catalogue.h"

namespace pa {
namespace {

// Size caps shared by every template and by the start-up picture: 512 KiB on disk and 2.5 million
// decoded pixels.
constexpr std::uintmax_t kMaxFileBytes = 512 * 1024;
constexpr std::int64_t kMaxTemplatePixels = 2'500'000;

std::filesystem::path AppDir() {
    // When the PA_BIN_DIR environment variable is set, it replaces the build folder compiled in as
    // PA_BUILD_BIN_DIR.
    const char* bin = std::getenv("PA_BIN_DIR");
    return bin ? std::filesystem::path(bin) : std::filesystem::path(PA_BUILD_BIN_DIR);
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Role { Picture, Mask };

struct LibraryFile {
    int kind;
    int variant;
    std::string prefix;
    Role role;
};

// Twelve kinds with ten variants each give 120 files, plus ten "m" masks for kind 12, for 130 in
// all. Kind 11 files are masks; the others are pictures.
std::vector<LibraryFile> AllFiles() {
    std::vector<LibraryFile> files;
    for (const int kind : {1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        for (int variant = 0; variant < 10; ++variant) {
            files.push_back({kind, variant, "", kind == 11 ? Role::Mask : Role::Picture});
            if (kind == 12) files.push_back({kind, variant, "m", Role::Mask});
        }
    return files;
}

std::string Name(const LibraryFile& f) {
    // Variant numbers are 1-based in names: kind 12, variant 0, prefix "m" becomes pic/12/m1.gph.
    return "pic/" + std::to_string(f.kind) + "/" + f.prefix + std::to_string(f.variant + 1) + ".gph";
}

bool IsJpegVariant(const std::vector<std::uint8_t>& bytes) {
    // Tests two header bytes that set the picture variant apart from the mask variant. A file of
    // five bytes or fewer never counts as a picture.
    return bytes.size() > 4 && bytes[3] == 0x73 && bytes[4] == 0x74;
}

// Mean absolute difference of two pictures both squeezed to a cell-like 60 x 40.
double MeanDifference(const Bitmap24& a, const Bitmap24& b) {
    // Scaling both to one size lets pictures of different dimensions be compared byte for byte.
    // The sum is averaged over every byte of the 40 rows, so the result lies between 0 and 255.
    const Bitmap24 sa = StretchNearest(a, 60, 40), sb = StretchNearest(b, 60, 40);
    double sum = 0;
    for (int y = 0; y < 40; ++y)
        for (std::size_t i = 0; i < sa.RowBytes(); ++i)
            sum += std::abs(int(sa.RowPtr(y)[i]) - int(sb.RowPtr(y)[i]));
    return sum / double(40 * sa.RowBytes());
}

// Fractions of the width and height pick the pixel, so fx and fy must stay below 1. On a 600 x 400
// picture, (0.5, 0.5) gives (300, 200). Byte 2 of a pixel is red.
int RedAt(const Bitmap24& picture, double fx, double fy) {
    const int x = int(fx * picture.Width()), y = int(fy * picture.Height());
    return picture.RowPtr(y)[3 * x + 2];
}

TEST(TemplateLibrary, EveryFileExistsDecodesAndCarriesItsVariant) {
    for (const LibraryFile& f : AllFiles()) {
        SCOPED_TRACE(Name(f));
        const std::filesystem::path path = TemplatePath(AppDir(), f.kind, f.variant, f.prefix);
        // Stops at the first missing file, since every later check on it would fail.
        ASSERT_TRUE(std::filesystem::exists(path));
        const std::uintmax_t size = std::filesystem::file_size(path);
        EXPECT_LE(size, kMaxFileBytes);
        const std::vector<std::uint8_t> bytes = ReadAll(path);
        // Pictures are scrambled JPEGs; masks are scrambled BMPs.
        EXPECT_EQ(IsJpegVariant(bytes), f.role == Role::Picture);
        const TemplatePicture t = LoadTemplatePicture(path);
        ASSERT_FALSE(t.picture.Empty());
        EXPECT_LE(std::int64_t(t.picture.Width()) * t.picture.Height(), kMaxTemplatePixels);
        EXPECT_GT(t.picture.Width(), t.picture.Height()) << "landscape, as most photos are";
        if (f.role == Role::Mask) {
            EXPECT_EQ(t.key >> 16, 0xFFu) << "the BMP variant's key blue is always 255";
        }
    }
}

TEST(TemplateLibrary, MasksLeaveThePhotoInTheMiddle) {
    for (int variant = 0; variant < 10; ++variant) {
        SCOPED_TRACE(variant);
        // Edge: white keeps the photo. Frame: black keeps it.
        const Bitmap24 edge = LoadTemplatePicture(TemplatePath(AppDir(), 11, variant)).picture;
        EXPECT_GE(RedAt(edge, 0.5, 0.5), 224);
        const Bitmap24 frame = LoadTemplatePicture(TemplatePath(AppDir(), 12, variant, "m")).picture;
        // On the frame mask, two points either side of the centre must be dark, while one near the
        // left border must be light.
        EXPECT_LE(RedAt(frame, 0.3, 0.5), 80);
        EXPECT_LE(RedAt(frame, 0.7, 0.5), 80);
        EXPECT_GE(RedAt(frame, 0.01, 0.5), 200) << "the frame shows at the left border";
    }
}

TEST(TemplateLibrary, BothBmpLayoutsShip) {
    // Byte 28 of a BMP is the bit depth; the scrambled header hides it behind XOR (28 + 13).
    int eightBit = 0, twentyFourBit = 0;
    for (const LibraryFile& f : AllFiles()) {
        if (f.role != Role::Mask) continue;
        const std::vector<std::uint8_t> bytes = ReadAll(TemplatePath(AppDir(), f.kind, f.variant, f.prefix));
        ASSERT_GT(bytes.size(), 29u);
        const int depth = bytes[28] ^ (28 + 13);
        // Each mask counts toward at most one layout; any other depth counts toward neither.
        eightBit += depth == 8;
        twentyFourBit += depth == 24;
    }
    EXPECT_GT(eightBit, 0);
    EXPECT_GT(twentyFourBit, 0);
}

// FNV-1a over the whole file: equal files give equal keys.
std::uint64_t Fingerprint(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const std::uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ull;
    return h;
}

TEST(TemplateLibrary, NoFileRepeatsAnother) {
    std::map<std::uint64_t, std::string> seen;
    for (const LibraryFile& f : AllFiles()) {
        SCOPED_TRACE(Name(f));
        // emplace keeps the first name for a fingerprint and reports false on a repeat, so the
        // failure message names both files.
        auto [at, fresh] =
            seen.emplace(Fingerprint(ReadAll(TemplatePath(AppDir(), f.kind, f.variant, f.prefix))), Name(f));
        EXPECT_TRUE(fresh) << "same bytes as " << at->second;
    }
}

TEST(TemplateLibrary, NeighbouringCellsDifferVisibly) {
    for (const LibraryFile& f : AllFiles()) {
        // Variant 9 has no next variant, and "m" masks are skipped. Every other file is compared
        // with variant + 1 of its kind, loaded without a prefix.
        if (f.variant == 9 || f.prefix == "m") continue;
        SCOPED_TRACE(Name(f));
        const Bitmap24 a = LoadTemplatePicture(TemplatePath(AppDir(), f.kind, f.variant)).picture;
        const Bitmap24 b = LoadTemplatePicture(TemplatePath(AppDir(), f.kind, f.variant + 1)).picture;
        EXPECT_GT(MeanDifference(a, b), 4.0);
    }
}

TEST(TemplateDesigns, EveryTemplateFamilyHasItsOwnAndNoOtherKindDraws) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(std::string(f.name));
        if (f.templateCount > 0) {
            // Families with templates must map to a design of their own kind; families without
            // templates must throw.
            EXPECT_EQ(tpl::DesignOf(f.kind).kind, f.kind);
        } else {
            EXPECT_THROW(tpl::DesignOf(f.kind), std::invalid_argument);
        }
    }
    // The base kind, no kind and 16, one past the highest kind in the library, must all be
    // refused.
    for (EffectKind kind : {kBaseKind, kNoKind, 16}) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(tpl::DrawTemplate(kind, 0, ""), std::invalid_argument);
    }
    // The preset kind rejects variant 10, one past the ten variants 0 to 9, and it also rejects
    // the "m" prefix.
    EXPECT_THROW(tpl::DrawTemplate(kPresetKind, 10, ""), std::invalid_argument);
    EXPECT_THROW(tpl::DrawTemplate(kPresetKind, 0, "m"), std::invalid_argument);
}

TEST(TemplateLibrary, StartUpPictureIsALandscapeJpeg) {
    const std::vector<std::uint8_t> bytes = ReadAll(AppDir() / "pic" / "default.jpg");
    // Checks the JPEG start marker before decoding, then requires exactly 1200 x 800 pixels and
    // the same file-size cap as the templates.
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    const Bitmap24 picture = DecodeJpeg(bytes);
    EXPECT_EQ(picture.Width(), 1200);
    EXPECT_EQ(picture.Height(), 800);
    EXPECT_LE(bytes.size(), kMaxFileBytes);
}

}  // namespace
}  // namespace pa

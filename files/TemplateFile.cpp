/*
 * Converts between picture files and their scrambled template form, and finds templates under the
 * application folder. ScrambleTemplate writes a colour key over the first bytes and XORs the rest
 * of the 100-byte header. DecodeTemplate reads the key back, restores the overwritten bytes from
 * the known JPEG or BMP start, undoes the XOR on a copy and passes it to the matching decoder.
 */
#include "TemplateFile.h"

#include <algorithm>
#include <string>

#include "BmpCodec.h"
#include "FileIO.h"
#include "JpegCodec.h"
#include "PictureError.h"

namespace pa {

namespace {

constexpr std::uint8_t kJpegStart[5] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
constexpr int kJpegOperand = 27;
constexpr int kBmpOperand = 13;

// Reads bytes 3 and 4, so the span needs at least five bytes; both callers guarantee 100.
bool IsJpegVariant(std::span<const std::uint8_t> file) {
    return file[3] == 0x73 && file[4] == 0x74;
}

// Byte i is XORed with the low 8 bits of i + operand, so the same call scrambles and restores. For
// the JPEG variant, byte 5 is XORed with 32 and byte 99 with 126. The span must hold at least
// kTemplateHeaderSize bytes.
void XorHeader(std::span<std::uint8_t> header, std::size_t from, int operand) {
    for (std::size_t i = from; i < kTemplateHeaderSize; ++i)
        header[i] ^= std::uint8_t(i + std::size_t(operand));
}

}  // namespace

TemplatePicture DecodeTemplate(std::span<const std::uint8_t> file) {
    if (file.size() < kTemplateHeaderSize)
        throw PictureError("Template file is too short (" + std::to_string(file.size()) +
                           " bytes; a template holds at least 100)");
    // Restored in a copy: the caller's bytes (and the file on disk) stay as stored.
    std::vector<std::uint8_t> restored(file.begin(), file.end());
    TemplatePicture result;
    if (IsJpegVariant(file)) {
        result.key = MakeColor(file[0], file[1], file[2]);
        // The key overwrote the first three bytes, so only files that began with exactly
        // kJpegStart come back intact.
        std::copy(std::begin(kJpegStart), std::end(kJpegStart), restored.begin());
        XorHeader(restored, 5, kJpegOperand);
        result.picture = DecodeJpeg(restored);
    } else {
        result.key = MakeColor(file[0], file[1], 0xFF);
        restored[0] = 0x42;
        restored[1] = 0x4D;
        XorHeader(restored, 2, kBmpOperand);
        result.picture = DecodeBmp(restored);
    }
    return result;
}

TemplatePicture LoadTemplatePicture(const std::filesystem::path& path) {
    return DecodeTemplate(ReadWholeFile(path));
}

std::vector<std::uint8_t> ScrambleTemplate(std::span<const std::uint8_t> pictureFile, ColorValue key) {
    std::vector<std::uint8_t> stored(pictureFile.begin(), pictureFile.end());
    // Tiny pictures are padded after their data, where readers do not look, to hold the header.
    if (stored.size() < kTemplateHeaderSize) stored.resize(kTemplateHeaderSize, 0);
    if (std::equal(std::begin(kJpegStart), std::end(kJpegStart), stored.begin())) {
        stored[0] = RedOf(key);
        stored[1] = GreenOf(key);
        stored[2] = BlueOf(key);
        stored[3] = 0x73;
        stored[4] = 0x74;
        XorHeader(stored, 5, kJpegOperand);
    } else {
        if (pictureFile.size() < 2 || pictureFile[0] != 0x42 || pictureFile[1] != 0x4D)
            throw PictureError("A template must be a JFIF JPEG or a BMP file");
        stored[0] = RedOf(key);
        stored[1] = GreenOf(key);
        XorHeader(stored, 2, kBmpOperand);
        // The XOR can turn bytes 3 and 4 of a BMP into the JPEG mark, and such a file would be
        // decoded as the wrong variant.
        if (IsJpegVariant(stored)) throw PictureError("This BMP file would read back as a JPEG template");
    }
    return stored;
}

std::filesystem::path TemplatePath(const std::filesystem::path& appDir, int kind, int variant,
                                   std::string_view prefix) {
    return appDir / "pic" / std::to_string(kind) /
           (std::string(prefix) + std::to_string(variant + 1) + ".gph");
}

TemplatePicture TemplateLibrary::Load(int kind, int variant, std::string_view prefix) const {
    return LoadTemplatePicture(TemplatePath(appDir_, kind, variant, prefix));
}

}  // namespace pa

#pragma once
// Template picture files (.gph): a JPEG or BMP file whose first 100 bytes are scrambled.
// Bytes 3 and 4 "st" mark the JPEG variant; anything else is the BMP variant.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "effects/TemplateSource.h"

namespace pa {

inline constexpr std::size_t kTemplateHeaderSize = 100;

// Restores and decodes a .gph file held in memory. Throws PictureError / JpegError.
TemplatePicture DecodeTemplate(std::span<const std::uint8_t> file);
// Reads and decodes one .gph file; the file on disk is never changed.
TemplatePicture LoadTemplatePicture(const std::filesystem::path& path);

// The stored form of a picture file: a JFIF file (starting FF D8 FF E0 00) becomes the JPEG
// variant, a BMP file the BMP variant (whose key blue is always 255); files shorter than the
// header are padded with zeros after their data. Throws PictureError for anything else.
std::vector<std::uint8_t> ScrambleTemplate(std::span<const std::uint8_t> pictureFile, ColorValue key);

// appDir/pic/<kind>/<prefix><variant + 1>.gph, joined with the native separator.
std::filesystem::path TemplatePath(const std::filesystem::path& appDir, int kind, int variant,
                                   std::string_view prefix = "");

// The template library under appDir/pic.
class TemplateLibrary : public TemplateSource {
  public:
    explicit TemplateLibrary(std::filesystem::path appDir) : appDir_(std::move(appDir)) {}
    TemplatePicture Load(int kind, int variant, std::string_view prefix) const override;

  private:
    std::filesystem::path appDir_;
};

}  // namespace pa

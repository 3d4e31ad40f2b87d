#include "Catalogue.h"

#include <array>

#include "Designs.h"

namespace pa::tpl {

namespace {

// Key colours are the family's own accent; textures compress worse, so they get a lower quality.
constexpr std::array<Family, 12> kFamilies{{
    {1, "Preset", MakeColor(0xE0, 0x90, 0x60), 90, false, false},
    {5, "LightA", MakeColor(0xFF, 0xD0, 0x80), 90, false, false},
    {6, "Star", MakeColor(0xF0, 0xE0, 0x60), 90, false, false},
    {7, "Amazing", MakeColor(0x90, 0x40, 0xE0), 90, false, false},
    {8, "Dream", MakeColor(0xF0, 0xA0, 0xC8), 90, false, false},
    {9, "Whether", MakeColor(0x70, 0x90, 0xB0), 90, false, false},
    {10, "Texture", MakeColor(0xB0, 0x90, 0x70), 85, false, false},
    {11, "Edge", MakeColor(0x00, 0x80, 0x00), 90, true, false},
    {12, "Frame", MakeColor(0x8C, 0x5A, 0x2C), 88, false, true},
    {13, "Water", MakeColor(0x20, 0xA0, 0xC0), 90, false, false},
    {14, "LightB", MakeColor(0xFF, 0x80, 0x40), 90, false, false},
    {15, "LightC", MakeColor(0xC0, 0x40, 0xFF), 90, false, false},
}};

// Two edge masks are stored as 24-bit files so that both BMP layouts ship; they are smooth
// vignettes, so their smaller size does not show.
bool EdgeMaskIs24Bit(int variant) {
    return variant == 0 || variant == 9;
}

}  // namespace

std::span<const Family> Families() {
    return kFamilies;
}

const Family* FindFamily(int kind) {
    for (const Family& f : kFamilies)
        if (f.kind == kind) return &f;
    return nullptr;
}

Drawing DrawTemplate(int kind, int variant, std::string_view prefix) {
    switch (kind) {
        case 1:
            return {Encoding::Jpeg, DrawPreset(variant)};
        case 5:
            return {Encoding::Jpeg, DrawLightA(variant)};
        case 6:
            return {Encoding::Jpeg, DrawStar(variant)};
        case 7:
            return {Encoding::Jpeg, DrawAmazing(variant)};
        case 8:
            return {Encoding::Jpeg, DrawDream(variant)};
        case 9:
            return {Encoding::Jpeg, DrawWeather(variant)};
        case 10:
            return {Encoding::Jpeg, DrawTexture(variant)};
        case 11:
            return {EdgeMaskIs24Bit(variant) ? Encoding::Bmp24 : Encoding::GreyBmp8, DrawEdgeMask(variant)};
        case 12:
            if (prefix == "m") return {Encoding::GreyBmp8, DrawFrameMask(variant)};
            return {Encoding::Jpeg, DrawFramePicture(variant)};
        case 13:
            return {Encoding::Jpeg, DrawWater(variant)};
        case 14:
            return {Encoding::Jpeg, DrawLightB(variant)};
        default:
            return {Encoding::Jpeg, DrawLightC(variant)};
    }
}

Bitmap24 ToBitmap(const Drawing& drawing) {
    return std::visit([](const auto& content) { return tpl::ToBitmap(content); }, drawing.content);
}

}  // namespace pa::tpl

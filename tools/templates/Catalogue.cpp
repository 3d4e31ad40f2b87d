/*
 * Maps each effect kind that has templates to its design: an accent key colour, a JPEG quality and
 * a draw function that returns a picture or mask together with the encoding it is stored in.
 * DesignOf checks the family table before searching the fixed design array. DrawTemplate checks
 * the variant and prefix against that family before calling the design's draw function. ToBitmap
 * turns either kind of drawn content into a 24-bit bitmap.
 */
#include "Catalogue.h"

#include <array>
#include <stdexcept>
#include <string>

#include "Designs.h"

namespace pa::tpl {

namespace {

// Adapts a design function that takes only a variant to the shared draw signature; the prefix is
// ignored, so every file of such a family is a JPEG picture.
template <Image (*DrawImage)(int)>
Drawing JpegOf(int variant, std::string_view) {
    return {Encoding::Jpeg, DrawImage(variant)};
}

// Two edge masks are stored as 24-bit files so that both BMP layouts ship; they are smooth
// vignettes, so their smaller size does not show.
Drawing EdgeMaskFile(int variant, std::string_view) {
    const bool is24Bit = variant == 0 || variant == 9;
    return {is24Bit ? Encoding::Bmp24 : Encoding::GreyBmp8, DrawEdgeMask(variant)};
}

Drawing FrameFile(int variant, std::string_view prefix) {
    // Only "m" selects the 8-bit grey frame mask; any other prefix, the empty one included, gives
    // the JPEG frame picture. DrawTemplate lets nothing but "" or "m" reach here.
    if (prefix == "m") return {Encoding::GreyBmp8, DrawFrameMask(variant)};
    return {Encoding::Jpeg, DrawFramePicture(variant)};
}

// Key colours are the family's own accent; textures compress worse, so they get a lower quality.
constexpr std::array<Design, 12> kDesigns{{
    {kPresetKind, MakeColor(0xE0, 0x90, 0x60), 90, JpegOf<DrawPreset>},
    {kLightKind, MakeColor(0xFF, 0xD0, 0x80), 90, JpegOf<DrawLightA>},
    {kStarKind, MakeColor(0xF0, 0xE0, 0x60), 90, JpegOf<DrawStar>},
    {kAmazingKind, MakeColor(0x90, 0x40, 0xE0), 90, JpegOf<DrawAmazing>},
    {kDreamKind, MakeColor(0xF0, 0xA0, 0xC8), 90, JpegOf<DrawDream>},
    {kWhetherKind, MakeColor(0x70, 0x90, 0xB0), 90, JpegOf<DrawWeather>},
    {kTextureKind, MakeColor(0xB0, 0x90, 0x70), 85, JpegOf<DrawTexture>},
    {kEdgeKind, MakeColor(0x00, 0x80, 0x00), 90, EdgeMaskFile},
    {kFrameKind, MakeColor(0x8C, 0x5A, 0x2C), 88, FrameFile},
    {kWaterKind, MakeColor(0x20, 0xA0, 0xC0), 90, JpegOf<DrawWater>},
    {kLightBKind, MakeColor(0xFF, 0x80, 0x40), 90, JpegOf<DrawLightB>},
    {kLightCKind, MakeColor(0xC0, 0x40, 0xFF), 90, JpegOf<DrawLightC>},
}};

}  // namespace

const Design& DesignOf(EffectKind kind) {
    const Family* family = FindFamily(kind);
    // An unknown kind (null family) and a family with zero templates both fall through to the
    // throw, even when the array holds a design for that kind.
    if (family && family->templateCount > 0)
        for (const Design& d : kDesigns)
            if (d.kind == kind) return d;
    throw std::invalid_argument("no template family " + std::to_string(kind));
}

Drawing DrawTemplate(EffectKind kind, int variant, std::string_view prefix) {
    const Family* family = FindFamily(kind);
    // DesignOf runs before the range check, so an unknown kind throws there and family is non-null
    // from here on.
    const Design& design = DesignOf(kind);
    // Variant must lie in 0..templateCount-1, and a non-empty prefix must be "m" in a family with
    // frameMasks. The message counts variants from 1, so prefix "m" with variant 0 is reported as
    // "m1".
    if (variant < 0 || variant >= family->templateCount ||
        (!prefix.empty() && !(prefix == "m" && family->frameMasks)))
        throw std::invalid_argument("no template " + std::string(prefix) + std::to_string(variant + 1) +
                                    " in family " + std::to_string(kind));
    return design.draw(variant, prefix);
}

Bitmap24 ToBitmap(const Drawing& drawing) {
    // std::visit picks the Image or Mask overload of tpl::ToBitmap, so a mask comes out grey.
    return std::visit([](const auto& content) { return tpl::ToBitmap(content); }, drawing.content);
}

}  // namespace pa::tpl

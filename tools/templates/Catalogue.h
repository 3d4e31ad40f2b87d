#pragma once
// Which design goes into which file of the library, and how each file is stored.
#include <span>
#include <string_view>
#include <variant>

#include "Draw.h"
#include "effects/Pixels.h"

namespace pa::tpl {

enum class Encoding { Jpeg, GreyBmp8, Bmp24 };

struct Family {
    int kind;
    std::string_view name;
    ColorValue key;  // written into the scrambled header; no effect reads it
    int quality;     // JPEG quality of its pictures
    bool masksOnly;  // Edge: the files themselves are masks
    bool framed;     // Frame: pictures plus masks "m<n>"
};
std::span<const Family> Families();
const Family* FindFamily(int kind);

struct Drawing {
    Encoding encoding;
    std::variant<Image, Mask> content;
};
// The design of one file: kind and variant 0..9, prefix "" or "m" (Frame masks).
Drawing DrawTemplate(int kind, int variant, std::string_view prefix);
Bitmap24 ToBitmap(const Drawing& drawing);

}  // namespace pa::tpl

#pragma once
// How the pictures of each template family are drawn and stored. Which families have templates,
// their folders and how many files each holds come from the family table.
#include <string_view>
#include <variant>

#include "Draw.h"
#include "effects/Pixels.h"
#include "workspace/Catalogue.h"

namespace pa::tpl {

enum class Encoding { Jpeg, GreyBmp8, Bmp24 };

struct Drawing {
    Encoding encoding;
    std::variant<Image, Mask> content;
};

struct Design {
    EffectKind kind;
    ColorValue key;  // written into the scrambled header; no effect reads it
    int quality;     // JPEG quality of its pictures
    // The design of one file: variant 0..9, prefix "" or "m" (Frame masks).
    Drawing (*draw)(int variant, std::string_view prefix);
};

// The design of a family that has templates; throws std::invalid_argument for any other kind,
// so that no family is ever drawn with another's pictures.
const Design& DesignOf(EffectKind kind);
Drawing DrawTemplate(EffectKind kind, int variant, std::string_view prefix);
Bitmap24 ToBitmap(const Drawing& drawing);

}  // namespace pa::tpl

#pragma once
// How the overlays reach their template pictures: the program reads the template library on disk,
// tests hand in small pictures made in code.
#include <string_view>

#include "Bitmap24.h"
#include "Pixels.h"

namespace pa {

struct TemplatePicture {
    Bitmap24 picture;
    ColorValue key = 0;  // carried by the file, used by no effect
};

class TemplateSource {
  public:
    // Loads the template of a family (kind) and variant 0..9; prefix is "" or "m" (Frame masks).
    // Throws the loader's error when the template cannot be read.
    virtual TemplatePicture Load(int kind, int variant, std::string_view prefix) const = 0;
    virtual ~TemplateSource() = default;
};

}  // namespace pa

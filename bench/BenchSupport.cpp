/*
 * Builds the benchmark pictures from a fixed formula, so every run sees the same pixels. Each
 * accessor keeps its picture in a function-local static that is made on the first call and shared
 * by every later caller. Synthetic answers every template request with one 1200 x 800 picture.
 */
#include "BenchSupport.h"

#include <cmath>

namespace pa::bench {

namespace {

// Each channel is a gradient across the picture plus a sine ripple of up to 40. The sum is wrapped
// to a byte with & 255 rather than clamped, so negative ripples near a dark edge turn into bright
// values.
Bitmap24 Make(int width, int height) {
    Bitmap24 picture = Bitmap24::Uninitialized(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = picture.RowPtr(y);
        for (int x = 0; x < width; ++x, p += 3) {
            const int detail = int(40 * std::sin(x * 0.37) * std::sin(y * 0.23));
            p[0] = std::uint8_t((x * 255 / width + detail) & 255);
            p[1] = std::uint8_t((y * 255 / height + detail / 2) & 255);
            p[2] = std::uint8_t(((x + y) * 127 / (width + height) + 64 + detail) & 255);
        }
    }
    return picture;
}

class Synthetic : public TemplateSource {
  public:
    // Ignores the numbers and name asked for and returns the same picture, with 0 as its second
    // member.
    TemplatePicture Load(int, int, std::string_view) const override { return {picture_, 0}; }

  private:
    Bitmap24 picture_ = Make(1200, 800);
};

}  // namespace

const Bitmap24& CameraPicture() {
    static const Bitmap24 picture = Make(6000, 4000);
    return picture;
}

const Bitmap24& PanePicture() {
    static const Bitmap24 picture = Make(400, 267);
    return picture;
}

const TemplateSource& SyntheticTemplates() {
    static const Synthetic templates;
    return templates;
}

}  // namespace pa::bench

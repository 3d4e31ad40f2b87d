#include "Sketch.h"

#include <algorithm>
#include <array>
#include <memory>

#include "Cancel.h"
#include "Parallel.h"
#include "Pixels.h"
#include "Tone.h"

namespace pa {

namespace {

struct Gradient {
    RgbTriple dark, light;
};

constexpr std::array<Gradient, 9> kGradients{{{{0, 0, 0}, {255, 255, 255}},
                                              {{255, 0, 0}, {255, 255, 255}},
                                              {{0, 255, 0}, {255, 255, 255}},
                                              {{0, 0, 255}, {255, 255, 255}},
                                              {{255, 0, 255}, {255, 255, 255}},
                                              {{0, 0, 155}, {255, 255, 155}},
                                              {{155, 0, 0}, {155, 255, 255}},
                                              {{0, 155, 0}, {255, 155, 255}},
                                              {{0, 0, 155}, {155, 255, 155}}}};
constexpr int kColourDrawing = 9;
constexpr int kSketchBlurPasses = 3;

using DodgeTable = std::array<std::uint8_t, 256 * 256>;

// Indexed by base * 256 + blend. The rule depends on nothing else, so it is made once.
const DodgeTable& Dodge() {
    static const std::unique_ptr<const DodgeTable> table = [] {
        auto t = std::make_unique<DodgeTable>();
        for (int b = 0; b < 256; ++b)
            for (int d = 0; d < 256; ++d) {
                const std::int64_t v = d == 255 ? 255 : RoundHalfEven(b * 255.0 / (255 - d));
                (*t)[std::size_t(b) * 256 + std::size_t(d)] = std::uint8_t(v > 255 ? 255 : v);
            }
        return t;
    }();
    return *table;
}

ByteTable MakeGradientTable(int dark, int light) {
    ByteTable table{};
    for (int c = 0; c < 256; ++c) {
        const double t = c / 255.0;
        table[std::size_t(c)] =
            std::uint8_t(ClampInt(int(RoundHalfEven(light * t + (1 - t) * dark)), 0, 255));
    }
    return table;
}

// Each channel of base through its own table, indexed by base * 256 + blend.
void DodgeThrough(Bitmap24& base, const Bitmap24& blend, const std::array<const std::uint8_t*, 3>& tables) {
    const int height = std::min(base.Height(), blend.Height());
    const std::size_t pixels = std::min(base.RowBytes(), blend.RowBytes()) / 3;
    ParallelBands(height, std::int64_t(pixels), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* b = base.RowPtr(y);
            const std::uint8_t* d = blend.RowPtr(y);
            for (std::size_t i = 0; i < 3 * pixels; i += 3)
                for (std::size_t c = 0; c < 3; ++c)
                    b[i + c] = tables[c][std::size_t(b[i + c]) * 256 + d[i + c]];
        }
    });
}

// The inverted copy LinearLevels(0, -1) makes (254 - p, clamped: 255 gives 0), in one pass.
Bitmap24 InvertedCopy(const Bitmap24& picture) {
    Bitmap24 inverted = Bitmap24::Uninitialized(picture.Width(), picture.Height());
    ParallelBands(picture.Height(), picture.Width(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            const std::uint8_t* in = picture.RowPtr(y);
            std::uint8_t* out = inverted.RowPtr(y);
            for (std::size_t i = 0; i < picture.RowBytes(); ++i)
                out[i] = std::uint8_t(in[i] == 255 ? 0 : 254 - in[i]);
        }
    });
    return inverted;
}

// The drawing's blend: the picture inverted and blurred.
Bitmap24 SketchBlend(const Bitmap24& target) {
    Bitmap24 blend = InvertedCopy(target);  // 254 - p: the blend never reaches 255
    BlurPasses(blend, kSketchBlurPasses);
    return blend;
}

}  // namespace

void ColorDodge(Bitmap24& base, const Bitmap24& blend) {
    const std::uint8_t* dodge = Dodge().data();
    DodgeThrough(base, blend, {dodge, dodge, dodge});
}

void GradientMap(Bitmap24& target, RgbTriple dark, RgbTriple light) {
    if (target.Empty()) return;
    const auto blue = MakeGradientTable(dark.blue, light.blue);
    const auto green = MakeGradientTable(dark.green, light.green);
    const auto red = MakeGradientTable(dark.red, light.red);
    ApplyChannelTables(target, blue, green, red);
}

void SketchBase(Bitmap24& target, bool grey) {
    if (target.Empty()) return;
    if (grey) GrayScale(target);
    ColorDodge(target, SketchBlend(target));
}

void SketchPic(Bitmap24& target, int variant) {
    if (variant == kColourDrawing) {
        SketchBase(target, false);
        return;
    }
    if (variant < 0 || variant >= int(kGradients.size())) return;
    if (target.Empty()) return;
    // SketchBase followed by GradientMap, with the gradient folded into the dodge tables so the
    // picture is passed over once for both.
    GrayScale(target);
    const Bitmap24 blend = SketchBlend(target);
    const Gradient& g = kGradients[std::size_t(variant)];
    const ByteTable gradients[3] = {MakeGradientTable(g.dark.blue, g.light.blue),
                                    MakeGradientTable(g.dark.green, g.light.green),
                                    MakeGradientTable(g.dark.red, g.light.red)};
    const DodgeTable& dodge = Dodge();
    auto mapped = std::make_unique<std::array<DodgeTable, 3>>();
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < dodge.size(); ++i) (*mapped)[c][i] = gradients[c][dodge[i]];
    DodgeThrough(target, blend, {(*mapped)[0].data(), (*mapped)[1].data(), (*mapped)[2].data()});
}

}  // namespace pa

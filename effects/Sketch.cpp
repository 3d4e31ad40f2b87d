#include "Sketch.h"

#include <algorithm>
#include <array>
#include <memory>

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

}  // namespace

void ColorDodge(Bitmap24& base, const Bitmap24& blend) {
    const DodgeTable& dodge = Dodge();
    const int height = std::min(base.Height(), blend.Height());
    const std::size_t bytes = std::min(base.RowBytes(), blend.RowBytes());
    ParallelBands(height, std::int64_t(bytes / 3), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* b = base.RowPtr(y);
            const std::uint8_t* d = blend.RowPtr(y);
            for (std::size_t i = 0; i < bytes; ++i) b[i] = dodge[std::size_t(b[i]) * 256 + d[i]];
        }
    });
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
    Bitmap24 blend = CopyBitmap(target);
    LinearLevels(blend, 0, -1.0);  // 254 - p: the blend never reaches 255
    BlurPasses(blend, kSketchBlurPasses);
    ColorDodge(target, blend);
}

void SketchPic(Bitmap24& target, int variant) {
    if (variant == kColourDrawing) {
        SketchBase(target, false);
        return;
    }
    if (variant < 0 || variant >= int(kGradients.size())) return;
    SketchBase(target, true);
    const Gradient& g = kGradients[std::size_t(variant)];
    GradientMap(target, g.dark, g.light);
}

}  // namespace pa

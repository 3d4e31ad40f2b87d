#include "Sketch.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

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

// Rows [begin, end) of base, each channel through its own table indexed by base * 256 + blend,
// where both pictures reach.
void DodgeRows(Bitmap24& base, const Bitmap24& blend, const std::array<const std::uint8_t*, 3>& tables,
               int begin, int end) {
    const std::size_t pixels = std::min(base.RowBytes(), blend.RowBytes()) / 3;
    for (int y = begin; y < std::min(end, blend.Height()); ++y) {
        RowCheckpoint(y);
        std::uint8_t* b = base.RowPtr(y);
        const std::uint8_t* d = blend.RowPtr(y);
        for (std::size_t i = 0; i < 3 * pixels; i += 3)
            for (std::size_t c = 0; c < 3; ++c) b[i + c] = tables[c][std::size_t(b[i + c]) * 256 + d[i + c]];
    }
}

// The drawing's two channels of a grey picture, one byte a pixel.
struct GreyPlanes {
    std::vector<std::uint8_t> grey, blend;
    explicit GreyPlanes(std::size_t bytes) : grey(bytes), blend(bytes) {}
};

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
    const int height = std::min(base.Height(), blend.Height());
    ParallelBands(height, std::int64_t(std::min(base.Width(), blend.Width())),
                  [&](int begin, int end) { DodgeRows(base, blend, {dodge, dodge, dodge}, begin, end); });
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

RowPass SketchPass(const Bitmap24& picture, int variant) {
    if (picture.Empty()) return {};
    if (variant == kColourDrawing) {
        auto blend = std::make_shared<const Bitmap24>(SketchBlend(picture));
        return [blend, dodge = Dodge().data()](Bitmap24& target, int begin, int end) {
            DodgeRows(target, *blend, {dodge, dodge, dodge}, begin, end);
        };
    }
    if (variant < 0 || variant >= int(kGradients.size())) return {};
    // Grey first, then SketchBase and GradientMap. Grey pixels have three equal channels, and the
    // inversion, the blur and the dodge treat each channel alike, so the drawing is made on one
    // channel (a third of the work) and the three come out of the gradient folded into the dodge.
    const int width = picture.Width(), height = picture.Height();
    const std::size_t rowBytes = std::size_t(width);
    auto planes = std::make_shared<GreyPlanes>(rowBytes * std::size_t(height));
    ParallelBands(height, width, [&](int begin, int end) {
        GreyRows(picture, planes->grey.data(), begin, end);
        const std::size_t first = std::size_t(begin) * rowBytes, last = std::size_t(end) * rowBytes;
        for (std::size_t i = first; i < last; ++i) {
            const std::uint8_t g = planes->grey[i];
            planes->blend[i] = std::uint8_t(g == 255 ? 0 : 254 - g);  // as InvertedCopy
        }
    });
    BlurPasses(PixelRows{planes->blend.data(), width, height, 1}, kSketchBlurPasses);
    const Gradient& g = kGradients[std::size_t(variant)];
    const ByteTable gradients[3] = {MakeGradientTable(g.dark.blue, g.light.blue),
                                    MakeGradientTable(g.dark.green, g.light.green),
                                    MakeGradientTable(g.dark.red, g.light.red)};
    const DodgeTable& dodge = Dodge();
    auto mapped = std::make_shared<std::array<DodgeTable, 3>>();
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < dodge.size(); ++i) (*mapped)[c][i] = gradients[c][dodge[i]];
    return [planes, mapped, rowBytes](Bitmap24& target, int begin, int end) {
        const DodgeTable &blue = (*mapped)[0], &green = (*mapped)[1], &red = (*mapped)[2];
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* out = target.RowPtr(y);
            const std::uint8_t* grey = planes->grey.data() + std::size_t(y) * rowBytes;
            const std::uint8_t* blend = planes->blend.data() + std::size_t(y) * rowBytes;
            for (std::size_t x = 0; x < rowBytes; ++x, out += 3) {
                const std::size_t at = std::size_t(grey[x]) * 256 + blend[x];
                out[0] = blue[at];
                out[1] = green[at];
                out[2] = red[at];
            }
        }
    };
}

void SketchPic(Bitmap24& target, int variant) {
    RunRowPass(target, SketchPass(target, variant));
}

}  // namespace pa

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

// The first `bytes` bytes of a row of base, each channel through its own table indexed by
// base * 256 + blend.
void DodgeRow(std::uint8_t* base, const std::uint8_t* blend, std::size_t bytes,
              const std::array<const std::uint8_t*, 3>& tables) {
    for (std::size_t i = 0; i < bytes; i += 3)
        for (std::size_t c = 0; c < 3; ++c) base[i + c] = tables[c][std::size_t(base[i + c]) * 256 + blend[i + c]];
}

// Rows [begin, end) of base through DodgeRow, where both pictures reach.
void DodgeRows(Bitmap24& base, const Bitmap24& blend, const std::array<const std::uint8_t*, 3>& tables,
               int begin, int end) {
    const std::size_t bytes = std::min(base.RowBytes(), blend.RowBytes());
    for (int y = begin; y < std::min(end, blend.Height()); ++y) {
        RowCheckpoint(y);
        DodgeRow(base.RowPtr(y), blend.RowPtr(y), bytes, tables);
    }
}

// A drawing under way beside its picture: the blend (the picture inverted, then blurred) and, for
// the grey variants, the grey, one byte a pixel. Grey pixels have three equal channels, and the
// inversion, the blur and the dodge treat each channel alike, so a grey drawing is made on one
// channel (a third of the work) and its three come out of the gradient folded into the dodge
// tables. The colour drawing keeps three channels and the plain dodge.
class Drawing {
  public:
    Drawing(int variant, int width, int height)
        : channels_(variant == kColourDrawing ? 3 : 1),
          width_(width),
          height_(height),
          blend_(std::size_t(channels_) * std::size_t(width) * std::size_t(height)) {
        if (channels_ == 3) {
            const std::uint8_t* dodge = Dodge().data();
            tables_ = {dodge, dodge, dodge};
            return;
        }
        grey_.resize(blend_.size());
        const Gradient& g = kGradients[std::size_t(variant)];
        const ByteTable gradients[3] = {MakeGradientTable(g.dark.blue, g.light.blue),
                                        MakeGradientTable(g.dark.green, g.light.green),
                                        MakeGradientTable(g.dark.red, g.light.red)};
        const DodgeTable& dodge = Dodge();
        mapped_ = std::make_unique<std::array<DodgeTable, 3>>();
        for (std::size_t c = 0; c < 3; ++c) {
            for (std::size_t i = 0; i < dodge.size(); ++i) (*mapped_)[c][i] = gradients[c][dodge[i]];
            tables_[c] = (*mapped_)[c].data();
        }
    }
    // Whether the variant draws at all.
    static bool Draws(int variant) { return variant >= 0 && variant <= kColourDrawing; }

    // The grey and the inverted blend of rows [begin, end) of the picture (254 - p: 255 gives 0,
    // so the blend never reaches 255).
    void Prepare(const Bitmap24& picture, int begin, int end) {
        const std::size_t row = std::size_t(channels_) * std::size_t(width_);
        const std::size_t first = std::size_t(begin) * row, last = std::size_t(end) * row;
        if (channels_ == 1) GreyRows(picture, grey_.data(), begin, end);
        const std::uint8_t* from = channels_ == 1 ? grey_.data() : picture.RowPtr(0);
        for (std::size_t i = first; i < last; ++i) blend_[i] = std::uint8_t(from[i] == 255 ? 0 : 254 - from[i]);
    }
    PixelRows Blend() { return {blend_.data(), width_, height_, channels_}; }
    // Rows [begin, end) of the picture drawn from their grey (or own values) and blurred blend.
    void Draw(Bitmap24& picture, int begin, int end) const {
        const std::size_t width = std::size_t(width_);
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* out = picture.RowPtr(y);
            const std::uint8_t* d = blend_.data() + std::size_t(y) * std::size_t(channels_) * width;
            if (channels_ == 3) {
                DodgeRow(out, d, 3 * width, tables_);
                continue;
            }
            const std::uint8_t* g = grey_.data() + std::size_t(y) * width;
            for (std::size_t x = 0; x < width; ++x, out += 3) {
                const std::size_t at = std::size_t(g[x]) * 256 + d[x];
                out[0] = tables_[0][at];
                out[1] = tables_[1][at];
                out[2] = tables_[2][at];
            }
        }
    }

  private:
    const int channels_, width_, height_;
    std::vector<std::uint8_t> grey_, blend_;
    std::unique_ptr<std::array<DodgeTable, 3>> mapped_;
    std::array<const std::uint8_t*, 3> tables_{};
};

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
    RunRowPass(target, SketchPass(target, kColourDrawing));
}

RowPass SketchPass(const Bitmap24& picture, int variant) {
    if (picture.Empty() || !Drawing::Draws(variant)) return {};
    auto drawing = std::make_shared<Drawing>(variant, picture.Width(), picture.Height());
    ParallelBands(picture.Height(), picture.Width(), [&](int begin, int end) { drawing->Prepare(picture, begin, end); });
    BlurPasses(drawing->Blend(), kSketchBlurPasses);
    return [drawing](Bitmap24& target, int begin, int end) { drawing->Draw(target, begin, end); };
}

void GatedSketch(Bitmap24& picture, int variant, const RowGate& gate) {
    if (picture.Empty() || !Drawing::Draws(variant)) {
        gate.waitFor(picture.Height());
        gate.letGo(picture.Height());
        return;
    }
    Drawing drawing(variant, picture.Width(), picture.Height());
    // The blur's first pass asks for blend rows, made from picture rows as they arrive; rows the
    // blur lets go of are drawn and let go of in turn. Drawing a row never touches one still to
    // be prepared: the blur lets go only of rows its first pass has read.
    int prepared = 0, drawn = 0;
    BlurPasses(drawing.Blend(), kSketchBlurPasses,
               RowGate{.waitFor =
                           [&](int rows) {
                               if (rows <= prepared) return;
                               gate.waitFor(rows);
                               drawing.Prepare(picture, prepared, rows);
                               prepared = rows;
                           },
                       .letGo =
                           [&](int rows) {
                               if (rows <= drawn) return;
                               drawing.Draw(picture, drawn, rows);
                               drawn = rows;
                               gate.letGo(rows);
                           }});
}

void SketchPic(Bitmap24& target, int variant) {
    RunRowPass(target, SketchPass(target, variant));
}

}  // namespace pa

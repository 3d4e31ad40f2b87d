#include "Overlays.h"

#include <array>
#include <memory>

#include "Cancel.h"
#include "NearestSampler.h"
#include "Parallel.h"

namespace pa {

namespace {

using PairTable = std::array<std::uint8_t, 256 * 256>;

Bitmap24 LoadNonEmpty(const TemplateSource& templates, int kind, int variant, std::string_view prefix) {
    Bitmap24 picture = templates.Load(kind, variant, prefix).picture;
    if (picture.Empty()) picture = Bitmap24(1, 1);  // decoders never yield this; read it as black
    return picture;
}

// Applies table[p * 256 + q] to every channel, q read from the template resized to the target.
void BlendByTable(Bitmap24& target, const Bitmap24& overlay, const PairTable& table) {
    const NearestSampler sample(overlay, target.Width(), target.Height());
    ParallelBands(target.Height(), target.Width(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* out = target.RowPtr(y);
            const std::uint8_t* in = sample.Row(y);
            for (int x = 0; x < target.Width(); ++x, out += 3) {
                const std::uint8_t* q = in + sample.Offset(x);
                out[0] = table[out[0] * 256u + q[0]];
                out[1] = table[out[1] * 256u + q[1]];
                out[2] = table[out[2] * 256u + q[2]];
            }
        }
    });
}

// Rounds n / 255 to the nearest integer; n / 255 is never an exact half for the mask blends, whose
// real-valued rule (weight m / 255 as a double) differs from the exact quotient by far less than
// the 1/510 that separates it from a half.
constexpr int RoundDiv255(int n) {
    return (2 * n + 255) / 510;
}

}  // namespace

void PresetPic(Bitmap24& target, int kind, double strength, int variant, const TemplateSource& templates) {
    if (target.Empty()) return;
    const Bitmap24 overlay = LoadNonEmpty(templates, kind, variant, "");
    auto table = std::make_unique<PairTable>();
    for (int p = 0; p < 256; ++p) {
        const double d = p / 255.0;
        for (int q = 0; q < 256; ++q) {
            const std::int64_t v = RoundHalfEven(p * d + strength * q);
            (*table)[std::size_t(p) * 256 + std::size_t(q)] = std::uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    }
    BlendByTable(target, overlay, *table);
}

void Texture(Bitmap24& target, int kind, int variant, const TemplateSource& templates) {
    if (target.Empty()) return;
    const Bitmap24 overlay = LoadNonEmpty(templates, kind, variant, "");
    auto table = std::make_unique<PairTable>();
    for (int p = 0; p < 256; ++p)
        for (int q = 0; q < 256; ++q)
            (*table)[std::size_t(p) * 256 + std::size_t(q)] = std::uint8_t(RoundHalfEven(q / 255.0 * p));
    BlendByTable(target, overlay, *table);
}

void Edge(Bitmap24& target, int kind, int variant, ColorValue edgeColor, const TemplateSource& templates) {
    if (target.Empty()) return;
    const Bitmap24 mask = LoadNonEmpty(templates, kind, variant, "");
    // One table per channel, indexed by mask value and picture value.
    const int colour[3] = {BlueOf(edgeColor), GreenOf(edgeColor), RedOf(edgeColor)};
    auto tables = std::make_unique<std::array<PairTable, 3>>();
    for (int c = 0; c < 3; ++c)
        for (int m = 0; m < 256; ++m)
            for (int p = 0; p < 256; ++p)
                (*tables)[std::size_t(c)][std::size_t(m) * 256 + std::size_t(p)] =
                    std::uint8_t(RoundDiv255(p * m + (255 - m) * colour[c]));
    const PairTable &blue = (*tables)[0], &green = (*tables)[1], &red = (*tables)[2];
    const NearestSampler sample(mask, target.Width(), target.Height());
    ParallelBands(target.Height(), target.Width(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* out = target.RowPtr(y);
            const std::uint8_t* in = sample.Row(y);
            for (int x = 0; x < target.Width(); ++x, out += 3) {
                const unsigned m = in[sample.Offset(x) + 2] * 256u;
                out[0] = blue[m + out[0]];
                out[1] = green[m + out[1]];
                out[2] = red[m + out[2]];
            }
        }
    });
}

void Frame(Bitmap24& target, int kind, int variant, const TemplateSource& templates) {
    if (target.Empty()) return;
    const Bitmap24 mask = LoadNonEmpty(templates, kind, variant, "m");
    const Bitmap24 frame = LoadNonEmpty(templates, kind, variant, "");
    const NearestSampler maskAt(mask, target.Width(), target.Height());
    const NearestSampler frameAt(frame, target.Width(), target.Height());
    ParallelBands(target.Height(), target.Width(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* out = target.RowPtr(y);
            const std::uint8_t* maskRow = maskAt.Row(y);
            const std::uint8_t* frameRow = frameAt.Row(y);
            for (int x = 0; x < target.Width(); ++x, out += 3) {
                const int m = maskRow[maskAt.Offset(x) + 2];
                if (m == 0) continue;
                const std::uint8_t* f = frameRow + frameAt.Offset(x);
                for (int c = 0; c < 3; ++c) out[c] = std::uint8_t(RoundDiv255(f[c] * m + (255 - m) * out[c]));
            }
        }
    });
}

}  // namespace pa

/*
 * Turns each template overlay into a row pass that is ready before any row changes. The template
 * is loaded and wrapped with a NearestSampler sized to the target, and a lookup table over every
 * pair of byte values is precomputed. The returned lambda holds both through shared_ptr, so all
 * copies of the pass share them. Preset and Texture index their table by picture byte, then
 * template byte; Edge and Frame weight by the mask's red byte.
 */
#include "Overlays.h"

#include <array>
#include <memory>
#include <utility>

#include "Cancel.h"
#include "NearestSampler.h"

namespace pa {

namespace {

using PairTable = std::array<std::uint8_t, 256 * 256>;

Bitmap24 LoadNonEmpty(const TemplateSource& templates, int kind, int variant, std::string_view prefix) {
    Bitmap24 picture = templates.Load(kind, variant, prefix).picture;
    // A 1x1 black picture gives the NearestSampler, which needs a non-empty source, a row and
    // column for every target pixel.
    if (picture.Empty()) picture = Bitmap24(1, 1);  // decoders never yield this; read it as black
    return picture;
}

// A template and where each of the target's pixels reads it, kept alive with the pass.
struct Sampled {
    // Declared before `at` because members are initialised in declaration order and the sampler
    // keeps a reference to this picture; the object is only ever shared, never copied or moved, so
    // that reference stays valid.
    Bitmap24 picture;
    NearestSampler at;
    Sampled(Bitmap24 loaded, int width, int height) : picture(std::move(loaded)), at(picture, width, height) {}
};

std::shared_ptr<const Sampled> LoadSampled(const TemplateSource& templates, int kind, int variant,
                                           std::string_view prefix, int width, int height) {
    return std::make_shared<const Sampled>(LoadNonEmpty(templates, kind, variant, prefix), width, height);
}

// Applies table[p * 256 + q] to every channel, q read from the template resized to the target.
RowPass BlendByTable(std::shared_ptr<const Sampled> overlay, std::shared_ptr<const PairTable> table) {
    // The lambda captures copies of the shared pointers, so the template and table live as long as
    // any copy of the pass; RowCheckpoint lets a cancel scope stop the band every 128 rows.
    return [overlay, table](Bitmap24& target, int begin, int end) {
        const NearestSampler& sample = overlay->at;
        const PairTable& t = *table;
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* out = target.RowPtr(y);
            const std::uint8_t* in = sample.Row(y);
            for (int x = 0; x < target.Width(); ++x, out += 3) {
                const std::uint8_t* q = in + sample.Offset(x);
                out[0] = t[out[0] * 256u + q[0]];
                out[1] = t[out[1] * 256u + q[1]];
                out[2] = t[out[2] * 256u + q[2]];
            }
        }
    };
}

// Rounds n / 255 to the nearest integer; n / 255 is never an exact half for the mask blends, whose
// real-valued rule (weight m / 255 as a double) differs from the exact quotient by far less than
// the 1/510 that separates it from a half.
constexpr int RoundDiv255(int n) {
    // Example: n = 127 gives (254 + 255) / 510 = 0 and n = 128 gives 511 / 510 = 1, matching
    // 127/255 < 0.5 < 128/255.
    return (2 * n + 255) / 510;
}

}  // namespace

RowPass PresetPass(int width, int height, int kind, double strength, int variant, const TemplateSource& templates) {
    auto overlay = LoadSampled(templates, kind, variant, "", width, height);
    auto table = std::make_shared<PairTable>();
    for (int p = 0; p < 256; ++p) {
        const double d = p / 255.0;
        for (int q = 0; q < 256; ++q) {
            // Example: p = 255, q = 100 and strength 0.5 give 255 + 50, which is clamped to 255.
            const std::int64_t v = RoundHalfEven(p * d + strength * q);
            (*table)[std::size_t(p) * 256 + std::size_t(q)] = std::uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    }
    return BlendByTable(std::move(overlay), std::move(table));
}

RowPass TexturePass(int width, int height, int kind, int variant, const TemplateSource& templates) {
    auto overlay = LoadSampled(templates, kind, variant, "", width, height);
    auto table = std::make_shared<PairTable>();
    for (int p = 0; p < 256; ++p)
        for (int q = 0; q < 256; ++q)
            (*table)[std::size_t(p) * 256 + std::size_t(q)] = std::uint8_t(RoundHalfEven(q / 255.0 * p));
    return BlendByTable(std::move(overlay), std::move(table));
}

RowPass EdgePass(int width, int height, int kind, int variant, ColorValue edgeColor, const TemplateSource& templates) {
    auto mask = LoadSampled(templates, kind, variant, "", width, height);
    // One table per channel, indexed by mask value and picture value.
    const int colour[3] = {BlueOf(edgeColor), GreenOf(edgeColor), RedOf(edgeColor)};
    auto tables = std::make_shared<std::array<PairTable, 3>>();
    for (int c = 0; c < 3; ++c)
        for (int m = 0; m < 256; ++m)
            for (int p = 0; p < 256; ++p)
                (*tables)[std::size_t(c)][std::size_t(m) * 256 + std::size_t(p)] =
                    std::uint8_t(RoundDiv255(p * m + (255 - m) * colour[c]));
    return [mask, tables](Bitmap24& target, int begin, int end) {
        const PairTable &blue = (*tables)[0], &green = (*tables)[1], &red = (*tables)[2];
        const NearestSampler& sample = mask->at;
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* out = target.RowPtr(y);
            const std::uint8_t* in = sample.Row(y);
            for (int x = 0; x < target.Width(); ++x, out += 3) {
                // Only the mask's red byte is read; multiplying it by 256 selects that mask
                // value's block of each table, so each lookup only adds the picture byte.
                const unsigned m = in[sample.Offset(x) + 2] * 256u;
                out[0] = blue[m + out[0]];
                out[1] = green[m + out[1]];
                out[2] = red[m + out[2]];
            }
        }
    };
}

RowPass FramePass(int width, int height, int kind, int variant, const TemplateSource& templates) {
    // The mask is the template read with the "m" prefix and the frame the one with no prefix; both
    // are sampled at the target size.
    auto mask = LoadSampled(templates, kind, variant, "m", width, height);
    auto frame = LoadSampled(templates, kind, variant, "", width, height);
    return [mask, frame](Bitmap24& target, int begin, int end) {
        const NearestSampler &maskAt = mask->at, &frameAt = frame->at;
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* out = target.RowPtr(y);
            const std::uint8_t* maskRow = maskAt.Row(y);
            const std::uint8_t* frameRow = frameAt.Row(y);
            for (int x = 0; x < target.Width(); ++x, out += 3) {
                const int m = maskRow[maskAt.Offset(x) + 2];
                // Mask 0 leaves the pixel untouched and skips the frame read; any other value
                // mixes frame and picture in proportion m : 255 - m.
                if (m == 0) continue;
                const std::uint8_t* f = frameRow + frameAt.Offset(x);
                for (int c = 0; c < 3; ++c) out[c] = std::uint8_t(RoundDiv255(f[c] * m + (255 - m) * out[c]));
            }
        }
    };
}

void PresetPic(Bitmap24& target, int kind, double strength, int variant, const TemplateSource& templates) {
    // An empty target loads nothing, so a missing template does not throw here.
    if (!target.Empty())
        RunRowPass(target, PresetPass(target.Width(), target.Height(), kind, strength, variant, templates));
}

void Texture(Bitmap24& target, int kind, int variant, const TemplateSource& templates) {
    if (!target.Empty()) RunRowPass(target, TexturePass(target.Width(), target.Height(), kind, variant, templates));
}

void Edge(Bitmap24& target, int kind, int variant, ColorValue edgeColor, const TemplateSource& templates) {
    if (!target.Empty())
        RunRowPass(target, EdgePass(target.Width(), target.Height(), kind, variant, edgeColor, templates));
}

void Frame(Bitmap24& target, int kind, int variant, const TemplateSource& templates) {
    if (!target.Empty()) RunRowPass(target, FramePass(target.Width(), target.Height(), kind, variant, templates));
}

}  // namespace pa

// Edge: masks whose white keeps the photo and whose black takes the chosen edge colour. Shapes are
// drawn in coordinates relative to the mask so the same design serves any mask size.
#include <algorithm>

#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

// The 24-bit masks are smaller so that their files stay as small as the 8-bit ones.
constexpr int kSmallW = 480, kSmallH = 320;

// Fills a mask from f(u, v, pixel) with u, v in 0..1 across the mask and pixel the size of one
// pixel in u, for anti-aliasing.
template <typename F>
Mask Relative(int width, int height, F f) {
    Mask m(width, height);
    const float px = 1.0f / float(width);
    ShadeMask(m, [&](int x, int y, float& v) {
        v = Clamp01(f((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height), px));
    });
    return m;
}

// Coverage of "inside" for a signed distance d (negative inside), softened over soft.
float Inside(float d, float soft) {
    return 1 - Smooth(-soft * 0.5f, soft * 0.5f, d);
}

Mask SoftOval() {
    return Relative(kSmallW, kSmallH, [](float u, float v, float) {
        const float du = (u - 0.5f) / 0.44f, dv = (v - 0.5f) / 0.43f;
        return 1 - Smooth(0.72f, 1.08f, std::sqrt(du * du + dv * dv));
    });
}

Mask RoundedRectangle() {
    return Relative(kMaskW, kMaskH, [](float u, float v, float px) {
        // Work in pixels of a 3:2 picture so the corners come out round.
        const float x = u * 1.5f, y = v;
        const float d = RoundRectDistance(x, y, 0.75f, 0.5f, 0.75f - 0.05f, 0.5f - 0.05f, 0.09f);
        return Inside(d, 2 * px);
    });
}

Mask TornPaper() {
    return Relative(kMaskW, kMaskH, [](float u, float v, float px) {
        const float x = u * 1.5f, y = v;
        // Each side is pushed in and out by noise: coarse wander plus fine fibres.
        const float along = (std::fabs(x - 0.75f) / 0.75f > std::fabs(y - 0.5f) / 0.5f) ? y * 7 : x * 7;
        const float tear = 0.025f * (Fbm(along, u * 3 + v * 5, 5, 1401) - 0.5f) * 2 +
                           0.006f * (ValueNoise(along * 40, 0.5f, 1402) - 0.5f);
        const float d = RoundRectDistance(x, y, 0.75f, 0.5f, 0.75f - 0.065f, 0.5f - 0.065f, 0.01f) + tear;
        // A pale rim of torn fibres just outside the paper's edge.
        const float rim = Smooth(0.012f, 0.0f, d) * 0.55f;
        return std::max(Inside(d, 2.5f * px), rim);
    });
}

Mask BrushStrokes() {
    Mask m(kMaskW, kMaskH);
    Rng rng(1411);
    const int strokes = 7;
    for (int s = 0; s < strokes; ++s) {
        const float cy = 70 + float(s) * (float(kMaskH) - 140) / float(strokes - 1);
        const float x0 = rng.Range(20, 90), x1 = float(kMaskW) - rng.Range(20, 90), half = rng.Range(52, 64);
        ShadeMask(m, [&](int x, int y, float& v) {
            const float fx = float(x), fy = float(y) - cy - 12 * std::sin(fx / 160 + float(s));
            if (std::fabs(fy) > half + 6) return;
            // Bristle streaks along the stroke, thinning out at both ends.
            const float bristle = ValueNoise(fx / 60, fy / 2.2f, 1412 + std::uint32_t(s));
            const float end = std::min(fx - x0, x1 - fx) / 70;
            const float cover = Clamp01(end + 0.6f * bristle - 0.2f) *
                                (1 - Smooth(half - 8, half + 4, std::fabs(fy) + 10 * bristle));
            v = std::max(v, Clamp01(cover * 1.4f));
        });
    }
    return m;
}

Mask FilmPerforation() {
    return Relative(kMaskW, kMaskH, [](float u, float v, float px) {
        const float band = 0.13f;
        if (v > band && v < 1 - band) return Inside(std::max(0.02f - u, u - 0.98f), 2 * px);
        const float cy = v < band ? band / 2 : 1 - band / 2;
        const float pitch = 1.0f / 16;
        const float cx = (std::floor(u / pitch) + 0.5f) * pitch;
        const float d =
            RoundRectDistance(u * 1.5f, v, cx * 1.5f, cy, pitch * 1.5f * 0.28f, band * 0.24f, 0.01f);
        return Inside(d, 2 * px);
    });
}

Mask Stamp() {
    return Relative(kMaskW, kMaskH, [](float u, float v, float px) {
        const float x = u * 1.5f, y = v;
        const float hw = 0.75f - 0.07f, hh = 0.5f - 0.07f;
        float d = RoundRectDistance(x, y, 0.75f, 0.5f, hw, hh, 0.0f);
        // Bites of the perforation along every side.
        const float r = 0.018f, pitch = 0.055f;
        const float ex = std::fabs(x - 0.75f) - hw, ey = std::fabs(y - 0.5f) - hh;
        const float tx = (std::floor(x / pitch) + 0.5f) * pitch, ty = (std::floor(y / pitch) + 0.5f) * pitch;
        const float biteTop = std::hypot(x - tx, ey) - r, biteSide = std::hypot(ex, y - ty) - r;
        d = std::max(d, -std::min(biteTop, biteSide));
        const float inner = RoundRectDistance(x, y, 0.75f, 0.5f, hw - 0.035f, hh - 0.035f, 0.0f);
        const float keyline = 0.35f * (1 - Smooth(0.002f, 0.004f + px, std::fabs(inner)));
        return Inside(d, 2 * px) * (1 - keyline);
    });
}

Mask CloudEdge() {
    Mask m(kMaskW, kMaskH);
    // Puffs around an ellipse, each a soft disc, over a filled middle.
    ShadeMask(m, [](int x, int y, float& v) {
        const float du = (float(x) - kMaskW / 2.0f) / (kMaskW * 0.36f),
                    dv = (float(y) - kMaskH / 2.0f) / (kMaskH * 0.33f);
        v = 1 - Smooth(0.9f, 1.0f, std::sqrt(du * du + dv * dv));
    });
    Rng rng(1431);
    for (int i = 0; i < 34; ++i) {
        const float a = 2 * kPi * float(i) / 34 + rng.Range(-0.05f, 0.05f);
        const float cx = kMaskW / 2.0f + kMaskW * 0.37f * std::cos(a),
                    cy = kMaskH / 2.0f + kMaskH * 0.35f * std::sin(a);
        Disc(m, cx, cy, rng.Range(40, 62), 10);
    }
    Blur(m, 3);
    return m;
}

Mask Heart() {
    Mask m(kMaskW, kMaskH);
    FillPolygon(m, HeartPoints(kMaskW / 2.0f, kMaskH / 2.0f + 6, kMaskH * 0.9f));
    Blur(m, 5);
    return m;
}

Mask Splatter() {
    Mask m(kMaskW, kMaskH);
    ShadeMask(m, [](int x, int y, float& v) {
        const float dx = (float(x) - kMaskW / 2.0f) / (kMaskW * 0.5f),
                    dy = (float(y) - kMaskH / 2.0f) / (kMaskH * 0.5f);
        const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
        // Ragged rim: spikes from angular noise around a blob.
        const float spikes = std::pow(ValueNoise(std::cos(a) * 6 + 9, std::sin(a) * 6 + 9, 1441), 3.0f);
        const float edge =
            0.68f + 0.1f * Fbm(std::cos(a) * 3 + 5, std::sin(a) * 3 + 5, 3, 1442) + 0.35f * spikes;
        v = 1 - Smooth(edge - 0.015f, edge + 0.015f, r);
    });
    Rng rng(1443);
    for (int i = 0; i < 70; ++i) {
        const float a = rng.Range(0, 2 * kPi), r = rng.Range(0.78f, 1.15f);
        const float x = kMaskW / 2.0f + r * kMaskW * 0.5f * std::cos(a),
                    y = kMaskH / 2.0f + r * kMaskH * 0.5f * std::sin(a);
        Disc(m, x, y, rng.Range(3, 14) * (1.25f - r * 0.6f), 2);
    }
    return m;
}

Mask FeatheredSquare() {
    return Relative(kSmallW, kSmallH, [](float u, float v, float) {
        const float d = std::max(std::fabs(u - 0.5f) / 0.5f, std::fabs(v - 0.5f) / 0.5f);
        return 1 - Smooth(0.62f, 0.93f, d);
    });
}

}  // namespace

Mask DrawEdgeMask(int variant) {
    switch (variant) {
        case 0:
            return SoftOval();
        case 1:
            return RoundedRectangle();
        case 2:
            return TornPaper();
        case 3:
            return BrushStrokes();
        case 4:
            return FilmPerforation();
        case 5:
            return Stamp();
        case 6:
            return CloudEdge();
        case 7:
            return Heart();
        case 8:
            return Splatter();
        default:
            return FeatheredSquare();
    }
}

}  // namespace pa::tpl

// Dream: soft, light and pastel. These bases run brighter than the light families, so the photo
// lifts and softens rather than darkens.
#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

Image PinkHaze() {
    Image im(kW, kH);
    // Base wash, then cloud haze screened over it, then a broad glow whose centre sits in the
    // upper left.
    RadialWash(im, 600, 400, 650, {{0.0f, Hex(0xD898B0)}, {0.7f, Hex(0xB87090)}, {1.1f, Hex(0x8A4C6C)}});
    Mask haze = Clouds(kW, kH, 260, 0.45f, 1001, 0.3f);
    Screen(im, haze, Hex(0xFFE8F4), 0.75f);
    Mask glow(kW, kH);
    AddSpot(glow, 420, 260, 300, 0.5f);
    Screen(im, glow, Hex(0xFFF4FA));
    return im;
}

Image PastelBokeh() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x7A6CA0)}, {1.0f, Hex(0x9A6C8C)}}, 0.3f);
    // The fixed seed makes the field the same on every run; four pastel colours are passed in.
    BokehField(im, {.count = 45, .minRadius = 40, .maxRadius = 120, .strength = 0.75f, .blur = 5},
               {Hex(0xFFD0E8), Hex(0xD0E8FF), Hex(0xFFF4C8), Hex(0xD8FFE8)}, 1011);
    return im;
}

Image PastelClouds() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x6A84C0)}, {1.0f, Hex(0xA87CA8)}});
    Mask pink = Clouds(kW, kH, 220, 0.42f, 1021, 0.15f);
    Mask blue = Clouds(kW, kH, 180, 0.32f, 1022, 0.15f);
    // Blue clouds go first, so the pink layer covers them where both are present.
    Over(im, blue, Hex(0xE0ECFF), 0.85f);
    Over(im, pink, Hex(0xFFD0E4), 0.95f);
    Blur(im, 2);
    return im;
}

Image HeartBokeh() {
    Image im(kW, kH);
    RadialWash(im, 600, 400, 700, {{0.0f, Hex(0x9C5C78)}, {1.0f, Hex(0x6C3450)}});
    // One generator drives all three layers, so adding or removing a draw shifts every heart after
    // it.
    Rng rng(1031);
    const Rgb colours[3] = {Hex(0xFF80A8), Hex(0xFFC0D8), Hex(0xFF5070)};
    for (int c = 0; c < 3; ++c) {
        Mask hearts(kW, kH);
        for (int i = 0; i < 14; ++i) {
            // Height 50 + 150 t^2 favours small hearts: t = 0.5 gives 87.5.
            const float t = rng.Unit();
            FillPolygon(
                hearts,
                HeartPoints(rng.Range(0, kW), rng.Range(0, kH), 50 + 150 * t * t, rng.Range(-0.35f, 0.35f)),
                rng.Range(0.6f, 1.0f));
        }
        // Later layers get a larger blur (4, 6, 8).
        Blur(hearts, 4 + 2 * c);
        Screen(im, hearts, colours[c]);
    }
    return im;
}

Image Bubbles() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x6A8CB0)}, {1.0f, Hex(0x8A7CA8)}});
    Rng rng(1041);
    for (int i = 0; i < 36; ++i) {
        // Radius 20 + 90 t^2 favours small bubbles; x, y and t are drawn before the hue, and that
        // order fixes which number each gets.
        const float x = rng.Range(0, kW), y = rng.Range(0, kH), t = rng.Unit(), r = 20 + 90 * t * t;
        // Each bubble allocates two full-size masks, so there are 36 pairs in all.
        Mask rim(kW, kH), shine(kW, kH);
        AddRing(rim, x, y, r, 2.5f + r * 0.03f, 0.9f);
        AddSpotEllipse(shine, x - r * 0.4f, y - r * 0.45f, r * 0.22f, r * 0.12f, -0.7f, 0.9f);
        const float hue = rng.Unit();
        im.Shade([&](int px, int py, Rgb& p) {
            const float k = rim.At(px, py);
            // The rim is screened here rather than through Screen because its colour changes
            // around the circle.
            if (k <= 0.002f) return;
            // Thin-film colour running round the rim.
            const float a = std::atan2(float(py) - y, float(px) - x);
            // Adding angle / 2pi to the hue runs the colour once around the rim; mixing 45% toward
            // white keeps it pastel.
            const Rgb film = Mix(HueColour(hue + a / (2 * kPi)), Grey(1), 0.45f);
            p = {1 - (1 - p.r) * (1 - k * film.r), 1 - (1 - p.g) * (1 - k * film.g),
                 1 - (1 - p.b) * (1 - k * film.b)};
        });
        Screen(im, shine, Grey(1));
    }
    return im;
}

Image WhiteDreamEdges() {
    Image im(kW, kH);
    RadialWash(im, 600, 400, 430, {{0.0f, Hex(0x8A8498)}, {0.55f, Hex(0xB0A8BC)}, {1.0f, Hex(0xFCFAFC)}});
    Mask haze = Clouds(kW, kH, 150, 0.5f, 1051, 0.4f);
    im.Shade([&](int x, int y, Rgb& p) {
        const float u = (float(x) - 600) / 600, v = (float(y) - 400) / 400;
        // Normalised offsets make the ramp elliptical: the centre is untouched, and the corners,
        // at distance about 1.41, get full weight.
        const float edge = Smooth(0.4f, 1.1f, std::sqrt(u * u + v * v));
        p = Mix(p, Grey(1), haze.At(x, y) * edge * 0.6f);
    });
    return im;
}

Image LavenderSparkle() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x7A64A8)}, {1.0f, Hex(0x5A4C8C)}}, 0.8f);
    Mask glow(kW, kH);
    AddSpot(glow, 850, 250, 380, 0.5f);
    Screen(im, glow, Hex(0xFFE8FF));
    SparkleField(im, 80, 14, 80, Hex(0xFFFFFF), 1.0f, 1061);
    BokehField(im, {.count = 50, .minRadius = 8, .maxRadius = 28, .strength = 0.7f, .blur = 2},
               {Hex(0xF0D8FF)}, 1062);
    return im;
}

Image GoldenDream() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0xB08C58)}, {0.6f, Hex(0x8A6848)}, {1.0f, Hex(0x604438)}});
    Mask sun(kW, kH);
    AddSpot(sun, 300, 120, 420, 0.8f);
    Screen(im, sun, Hex(0xFFE8B0));
    BokehField(im, {.count = 55, .minRadius = 18, .maxRadius = 75, .strength = 0.7f, .blur = 3},
               {Hex(0xFFE0A0), Hex(0xFFF8E0)}, 1071);
    return im;
}

Image Petals() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0xA07890)}, {1.0f, Hex(0x805874)}}, 0.4f);
    Rng rng(1081);
    Mask petals(kW, kH), shade(kW, kH);
    for (int i = 0; i < 60; ++i) {
        // Centres reach 20 px past each border, so some petals are cut by the edge.
        const float x = rng.Range(-20, kW + 20), y = rng.Range(-20, kH + 20), a = rng.Range(0, 2 * kPi);
        const float len = rng.Range(24, 58);
        // A petal: an ellipse with a notch at its outer end.
        std::vector<Point> shape;
        for (int k = 0; k < 32; ++k) {
            const float t = 2 * kPi * float(k) / 32;
            float u = std::cos(t) * len, v = std::sin(t) * len * 0.58f;
            // Near the tip (u > 0.8 len) the outline is pushed in where |sin t| < 1/3 and out
            // beyond it; at t = 0 the tip moves from len to 0.75 len.
            if (u > len * 0.8f) u -= (1 - std::fabs(std::sin(t)) * 3) * len * 0.25f;
            shape.push_back({x + u * std::cos(a) - v * std::sin(a), y + u * std::sin(a) + v * std::cos(a)});
        }
        FillPolygon(petals, shape, rng.Range(0.75f, 1.0f));
        AddSpot(shade, x, y, len * 0.4f, 0.3f);
    }
    // A blurred copy gives the soft glow; the sharp petals are painted over it, then the shade
    // spots darken the petal centres.
    Mask soft = petals;
    Blur(soft, 6);
    Screen(im, soft, Hex(0xFFC8D8), 0.5f);
    Over(im, petals, Hex(0xFFC8DC), 0.95f);
    Multiply(im, shade, Hex(0xE070A0));
    return im;
}

Image MintSwirl() {
    Image im(kW, kH);
    im.Shade([](int x, int y, Rgb& p) {
        const float fx = float(x) / 1200, fy = float(y) / 800;
        // Offsetting x by a sine of y bends the noise into swirls.
        const float n = Fbm(fx * 3 + 0.8f * std::sin(fy * 5), fy * 3, 4, 1091);
        const float t = 0.5f + 0.5f * std::sin(6 * n + fx * 4);
        // Bands come from a sine of the noise; values of n above 0.55 fade toward the light tint,
        // and the whole result is scaled by 0.85.
        p = Mix(Mix(Hex(0x6AB0A0), Hex(0x9488C8), t), Hex(0xFFE8F0), Smooth(0.55f, 0.85f, n) * 0.8f) * 0.85f;
    });
    SparkleField(im, 30, 8, 30, Hex(0xFFFFFF), 0.6f, 1092);
    return im;
}

}  // namespace

Image DrawDream(int variant) {
    switch (variant) {
        case 0:
            return PinkHaze();
        case 1:
            return PastelBokeh();
        case 2:
            return PastelClouds();
        case 3:
            return HeartBokeh();
        case 4:
            return Bubbles();
        case 5:
            return WhiteDreamEdges();
        case 6:
            return LavenderSparkle();
        case 7:
            return GoldenDream();
        case 8:
            return Petals();
        // Any variant outside 0..8, negatives included, gives MintSwirl; through DrawTemplate,
        // variants are checked against the family's count first.
        default:
            return MintSwirl();
    }
}

}  // namespace pa::tpl

// Amazing: bold abstract overlays - fireworks, swirls, aurora, light trails and the like.
#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

// Every design starts on a two-stop LinearWash from the top colour to the bottom colour over the
// kW x kH canvas.
Image DarkBase(Rgb top, Rgb bottom) {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, top}, {1.0f, bottom}});
    return im;
}

// Per-pixel colour light: screens colour(x, y) * strength(x, y).
template <typename F>
void ScreenField(Image& im, F field) {
    // Screen blend per channel, 1-(1-p)(1-l): light can only brighten. For example, p = 0.5 and l
    // = 0.5 give 0.75. Clamp01 keeps field values outside 0 to 1 from darkening the pixel or
    // pushing it past 1.
    im.Shade([&](int x, int y, Rgb& p) {
        const Rgb l = field(float(x), float(y));
        p = {1 - (1 - p.r) * (1 - Clamp01(l.r)), 1 - (1 - p.g) * (1 - Clamp01(l.g)),
             1 - (1 - p.b) * (1 - Clamp01(l.b))};
    });
}

// Draws 64 rays, each jittered by up to 0.3 of a ray step in angle and from 75 % to 105 % of
// radius in length. Each ray is drawn as two tapered pieces, from 0.15 r to 0.6 r and from 0.6 r
// to the tip, with a spark at the tip.
void Firework(Image& im, float cx, float cy, float radius, Rgb colour, std::uint64_t seed) {
    Rng rng(seed);
    Mask trails(kW, kH), sparks(kW, kH);
    const int rays = 64;
    for (int k = 0; k < rays; ++k) {
        const float a = 2 * kPi * (float(k) + rng.Range(-0.3f, 0.3f)) / rays;
        const float r = radius * rng.Range(0.75f, 1.05f);
        // Each trail bends down a little under gravity.
        const float ex = cx + r * std::cos(a), ey = cy + r * std::sin(a) + 0.12f * r;
        const float mx = cx + 0.6f * r * std::cos(a), my = cy + 0.6f * r * std::sin(a) + 0.03f * r;
        TaperedSegment(trails, cx + 0.15f * r * std::cos(a), cy + 0.15f * r * std::sin(a), mx, my, 0.8f, 1.8f,
                       0.2f, 0.7f);
        TaperedSegment(trails, mx, my, ex, ey, 1.8f, 2.6f, 0.7f, 1.0f);
        AddSpot(sparks, ex, ey, 6, 0.9f);
    }
    // The glow is blurred from a copy, so the sharp trails stay for the second Screen; a faint
    // spot of 0.45 radius fills the centre.
    Mask glow = trails;
    Blur(glow, 8);
    AddSpot(glow, cx, cy, radius * 0.45f, 0.35f);
    Screen(im, glow, colour, 1.3f);
    Screen(im, trails, Mix(colour, Grey(1), 0.4f));
    Screen(im, sparks, Mix(colour, Grey(1), 0.7f));
}

// Four bursts at different centres and sizes, each with its own seed so their rays differ.
Image Fireworks() {
    Image im = DarkBase(Hex(0x181830), Hex(0x2C2434));
    Firework(im, 320, 260, 230, Hex(0xFF4060), 901);
    Firework(im, 850, 200, 190, Hex(0x60C0FF), 902);
    Firework(im, 700, 520, 150, Hex(0xFFD040), 903);
    Firework(im, 1080, 480, 110, Hex(0x80FF90), 904);
    return im;
}

Image Swirl() {
    Image im = DarkBase(Hex(0x302040), Hex(0x202040));
    ScreenField(im, [](float x, float y) {
        // Both offsets are divided by 600, so r is measured in units of 600 px from (600, 400) and
        // the swirl stays round.
        const float dx = (x - 600) / 600, dy = (y - 400) / 600;
        const float r = std::sqrt(dx * dx + dy * dy) + 1e-4f, a = std::atan2(dy, dx);
        // sin(4a) gives four arms, and adding 9*sqrt(r) to the phase twists them more with
        // distance; Smooth keeps only their crests and exp fades them outward.
        const float arms = std::sin(4 * a + 9 * std::sqrt(r));
        const float k = Smooth(0.1f, 0.95f, arms) * std::exp(-r * 1.1f) * 1.2f;
        return HueColour(a / (2 * kPi) + r * 0.6f) * k;
    });
    Mask core(kW, kH);
    AddSpot(core, 600, 400, 90, 0.7f);
    Screen(im, core, Hex(0xFFF0FF));
    return im;
}

Image Aurora() {
    Image im = DarkBase(Hex(0x101C30), Hex(0x22304A));
    ScreenField(im, [](float x, float y) {
        // Curtains hang from a wavy line; rays run down through them.
        const float top = 160 + 90 * std::sin(x / 260) + 60 * Fbm(x / 300, 0.3f, 3, 911);
        // Under the line, the light fades over 210 px; above it, the falloff is a narrow Gaussian,
        // down to e^-1 only 20 px above.
        const float below = y - top;
        const float body = below > 0 ? std::exp(-below / 210) : std::exp(-below * below / 400);
        // The noise is scaled by 14 across x but by 400 down y, so it changes quickly sideways and
        // slowly downward, giving vertical streaks.
        const float rays = 0.45f + 0.55f * ValueNoise(x / 14, y / 400, 912);
        const float k = body * rays * 1.1f;
        // The mix changes only between 30 and 140 px above the line; everything under it takes the
        // colour at the -30 end.
        const Rgb colour = Mix(Hex(0x40FF90), Hex(0xC050FF), Smooth(-30, -140, below));
        return colour * k;
    });
    SparkleField(im, 80, 4, 14, Hex(0xFFFFFF), 0.6f, 913);
    return im;
}

Image LightTrails() {
    Image im = DarkBase(Hex(0x1C1C2C), Hex(0x2C2428));
    Rng rng(921);
    const Rgb colours[2] = {Hex(0xFF3020), Hex(0xFFF0C0)};
    for (int c = 0; c < 2; ++c) {
        Mask m(kW, kH);
        for (int i = 0; i < 7; ++i) {
            const float y0 = 430 + float(i) * 22 + float(c) * 11 + rng.Range(-5, 5);
            // The control points run from y0+180 at x -50 to y0-280 at x 1260, and SmoothCurve
            // bends the line through them.
            const std::vector<Point> path = SmoothCurve(
                {{-50, y0 + 180}, {300, y0 + 60}, {650, y0 - 30}, {950, y0 - 120}, {1260, y0 - 280}}, 6);
            Stroke(m, path, rng.Range(1.6f, 3.2f), rng.Range(0.6f, 1.0f));
        }
        Mask glow = m;
        Blur(glow, 7);
        Screen(im, glow, colours[c], 1.5f);
        Screen(im, m, Mix(colours[c], Grey(1), 0.5f));
    }
    return im;
}

Image Galaxy() {
    Image im = DarkBase(Hex(0x100C20), Hex(0x1C1430));
    ScreenField(im, [](float x, float y) {
        // Different divisors (420 and 260) stretch the disc into an ellipse.
        const float dx = (x - 620) / 420, dy = (y - 400) / 260;
        const float r = std::sqrt(dx * dx + dy * dy) + 1e-4f, a = std::atan2(dy, dx);
        // 2a gives two arms, and the phase shifting with log r winds them into spirals.
        const float arm = 0.5f + 0.5f * std::sin(2 * a - 5.5f * std::log(r + 0.05f));
        const float n = Fbm(x / 40, y / 40, 4, 931);
        // Cubing arm sharpens the arms, the 0.25 floor keeps a faint disc between them, and
        // exp(-r*r*60) adds a small bright core.
        const float k = std::exp(-r * 1.6f) * (0.25f + 1.2f * std::pow(arm, 3.0f) * (0.5f + n));
        return Mix(Hex(0xFFD8A0), Hex(0x8090FF), Clamp01(r * 1.3f)) * k +
               Hex(0xFFF0E0) * std::exp(-r * r * 60);
    });
    SparkleField(im, 120, 3, 10, Hex(0xFFFFFF), 0.7f, 932);
    return im;
}

Image RainbowBurst() {
    Image im = DarkBase(Hex(0x302838), Hex(0x302838));
    ScreenField(im, [](float x, float y) {
        const float dx = x - 600, dy = y - 420;
        const float a = std::atan2(dy, dx), r = std::sqrt(dx * dx + dy * dy);
        // sin(a*18) makes 18 rays, and Smooth(20, 140, r) clears them from the centre, where the
        // grey glow takes over; at r = 95 the glow is e^-1.
        const float ray = Smooth(0.2f, 0.8f, 0.5f + 0.5f * std::sin(a * 18));
        const float k = ray * (0.35f + 0.65f * std::exp(-r / 500)) * Smooth(20, 140, r) * 0.85f;
        return HueColour(a / (2 * kPi)) * k + Grey(0.9f) * std::exp(-r * r / 9000);
    });
    return im;
}

Image Ribbons() {
    Image im = DarkBase(Hex(0x201830), Hex(0x182030));
    const Rgb colours[4] = {Hex(0xFF40C0), Hex(0x40D0FF), Hex(0xFFC040), Hex(0x80FF80)};
    for (int c = 0; c < 4; ++c) {
        std::vector<Point> line;
        // Four curves sampled every 8 px from x -40 to 1240, each the product of two waves whose
        // phases shift with c.
        for (int x = -40; x <= 1240; x += 8) {
            const float fx = float(x);
            line.push_back({fx, 400 + 170 * std::sin(fx / 190 + float(c) * 1.3f) *
                                          std::cos(fx / 520 - float(c) * 0.4f)});
        }
        GlowLine(im, line, colours[c], 3.0f);
    }
    return im;
}

Image Portal() {
    Image im = DarkBase(Hex(0x141830), Hex(0x181430));
    Mask rings(kW, kH);
    for (int k = 0; k < 6; ++k)
        AddRing(rings, 600, 400, 60 + 55 * float(k), 4 + float(k), 0.9f - 0.1f * float(k));
    Mask glow = rings;
    Blur(glow, 10);
    Screen(im, glow, Hex(0x6040FF), 1.6f);
    Screen(im, rings, Hex(0x90E0FF));
    Rng rng(941);
    Mask sparks(kW, kH);
    for (int i = 0; i < 160; ++i) {
        // Each spark lies along one angle, from r0 outward by 20 to 80 px.
        const float a = rng.Range(0, 2 * kPi), r0 = rng.Range(80, 360), r1 = r0 + rng.Range(20, 80);
        TaperedSegment(sparks, 600 + r0 * std::cos(a), 400 + r0 * std::sin(a), 600 + r1 * std::cos(a),
                       400 + r1 * std::sin(a), 1.6f, 0.5f, 1, 0);
    }
    Screen(im, sparks, Hex(0xD0F0FF));
    Mask core(kW, kH);
    AddSpot(core, 600, 400, 70, 1.0f);
    Screen(im, core, Hex(0xE0D8FF));
    return im;
}

Image Kaleidoscope() {
    Image im(kW, kH);
    im.Shade([](int x, int y, Rgb& p) {
        const float dx = float(x) - 600, dy = float(y) - 400;
        const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
        // Fold the angle into one of twelve mirrored wedges, then read a pattern from it.
        const float wedge = kPi / 6;
        // Folds the angle into a wedge of pi/3, then mirrors its upper half. For example, a+pi =
        // 0.7 gives f = 0.7, which exceeds pi/6, so f becomes 1.047-0.7 = 0.347.
        float f = std::fmod(a + kPi, 2 * wedge);
        if (f > wedge) f = 2 * wedge - f;
        // Coordinates inside the folded wedge, in units of 110 px, so every wedge reads the same
        // pattern.
        const float u = r * std::cos(f) / 110, v = r * std::sin(f) / 110;
        const float pattern =
            0.5f + 0.5f * std::sin(u * 2.2f + std::sin(v * 3.0f) * 1.5f) * std::cos(v * 2.6f - u);
        const Rgb c = HueColour(pattern * 0.7f + r / 1400);
        // Moves from Grey(0.32) toward the colour by at most 0.75 of the pattern, and less with
        // distance.
        p = Mix(Grey(0.32f), Mix(c, Grey(1), 0.25f), 0.75f * pattern * (0.5f + 0.5f * std::exp(-r / 700)));
    });
    return im;
}

Image Nebula() {
    Image im = DarkBase(Hex(0x140C24), Hex(0x0C1428));
    ScreenField(im, [](float x, float y) {
        // The second field has its own scale, offset and seed, so the two clouds do not line up;
        // where both are bright, the ka*kb term adds a third colour.
        const float a = Fbm(x / 260, y / 260, 6, 951), b = Fbm(x / 200 + 9, y / 200, 6, 952);
        const float ka = Smooth(0.42f, 0.78f, a), kb = Smooth(0.45f, 0.8f, b);
        return Hex(0xFF3CA0) * (ka * 0.85f) + Hex(0x30B0FF) * (kb * 0.85f) + Hex(0xFFE0A0) * (ka * kb * 0.6f);
    });
    SparkleField(im, 150, 3, 16, Hex(0xFFFFFF), 0.7f, 953);
    return im;
}

}  // namespace

// Variants 0 to 8 pick a design; any other value, negative ones included, gives the nebula.
Image DrawAmazing(int variant) {
    switch (variant) {
        case 0:
            return Fireworks();
        case 1:
            return Swirl();
        case 2:
            return Aurora();
        case 3:
            return LightTrails();
        case 4:
            return Galaxy();
        case 5:
            return RainbowBurst();
        case 6:
            return Ribbons();
        case 7:
            return Portal();
        case 8:
            return Kaleidoscope();
        default:
            return Nebula();
    }
}

}  // namespace pa::tpl

// LightC: coloured night lights - city bokeh, neon, stage spotlights, fairy lights, lasers.
#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

// A cone of light from (ax, ay) pointing down-ish at angle, with a pool where it lands.
void Spotlight(Image& im, float ax, float ay, float angle, float halfWidth, Rgb colour, float strength) {
    // along is the distance along the beam direction (cos angle, sin angle). across divides the
    // sideways offset by along, giving the tangent off the axis, so the cone widens with distance.
    // With y growing downward, angle pi/2 points straight down.
    Mask m(kW, kH);
    const float c = std::cos(angle), s = std::sin(angle);
    ShadeMask(m, [&](int x, int y, float& v) {
        const float dx = float(x) - ax, dy = float(y) - ay;
        const float along = dx * c + dy * s;
        // Pixels behind the apex stay untouched, which also keeps along > 0 for the division.
        if (along <= 0) return;
        const float across = std::fabs(-dx * s + dy * c) / along;
        v = strength * (1 - Smooth(halfWidth * 0.6f, halfWidth, across)) *
            (0.45f + 0.55f * std::exp(-along / 900));
    });
    Blur(m, 3);
    Screen(im, m, colour);
}

Image NightBase(Rgb top, Rgb bottom) {
    Image im(kW, kH);
    // With no angle given, the wash runs vertically: top colour at the top row, bottom colour at
    // the bottom.
    LinearWash(im, {{0.0f, top}, {1.0f, bottom}});
    return im;
}

Image CityBokeh() {
    Image im = NightBase(Hex(0x1C2238), Hex(0x3A2E30));
    // Large blurred lights fill the band y 300..820. Fewer, smaller ones sit higher, at y 80..420.
    // Both use the default x range.
    BokehField(
        im,
        {.count = 70, .minRadius = 14, .maxRadius = 60, .strength = 0.55f, .y0 = 300, .y1 = 820, .blur = 1},
        {Hex(0xFFB040), Hex(0xFFD880), Hex(0xFF6030), Hex(0xFFF0C0)}, 701);
    BokehField(im, {.count = 25, .minRadius = 8, .maxRadius = 26, .strength = 0.4f, .y0 = 80, .y1 = 420},
               {Hex(0x80B0FF), Hex(0xFFD080)}, 702);
    return im;
}

Image NeonRing() {
    Image im = NightBase(Hex(0x2A2040), Hex(0x201C34));
    std::vector<Point> outer, inner;
    // 180 samples per ellipse. The first point is appended again below so the stroke closes, since
    // GlowLine does not close a line itself.
    for (int k = 0; k < 180; ++k) {
        const float a = 2 * kPi * float(k) / 180;
        outer.push_back({600 + 300 * std::cos(a), 400 + 280 * std::sin(a)});
        inner.push_back({600 + 250 * std::cos(a), 400 + 232 * std::sin(a)});
    }
    outer.push_back(outer.front());
    inner.push_back(inner.front());
    GlowLine(im, outer, Hex(0xFF3CB4), 3.5f);
    GlowLine(im, inner, Hex(0x30C8FF), 2.5f);
    Mask wash(kW, kH);
    AddSpot(wash, 600, 400, 380, 0.3f);
    Screen(im, wash, Hex(0xB040FF));
    return im;
}

Image StageSpotlights() {
    Image im = NightBase(Hex(0x141420), Hex(0x242030));
    // Apexes sit above the top edge. Angle 1.25 leans right, pi/2 points down and 1.9 leans left,
    // so the outer beams cross toward the middle.
    Spotlight(im, 250, -40, 1.25f, 0.22f, Hex(0xFF3050), 0.75f);
    Spotlight(im, 600, -60, kPi / 2, 0.2f, Hex(0x4070FF), 0.8f);
    Spotlight(im, 950, -40, 1.9f, 0.22f, Hex(0x30E090), 0.75f);
    // A faint haze of cloud noise, screened at 0.15, makes the beams look as if they fall through
    // smoke.
    Mask haze = Clouds(kW, kH, 220, 0.5f, 711, 0.4f);
    Screen(im, haze, Hex(0x8080A0), 0.15f);
    return im;
}

Image FestiveBokeh() {
    Image im = NightBase(Hex(0x202030), Hex(0x282030));
    BokehField(im, {.count = 110, .minRadius = 14, .maxRadius = 44, .strength = 0.75f},
               {Hex(0xFF4040), Hex(0x40FF60), Hex(0x4080FF), Hex(0xFFD040), Hex(0xFF60E0)}, 721);
    return im;
}

Image NeonGrid() {
    Image im = NightBase(Hex(0x1A1030), Hex(0x301838));
    constexpr float horizon = 470;
    Mask grid(kW, kH);
    ShadeMask(grid, [](int x, int y, float& v) {
        // Rows at or just below the horizon are skipped, which also avoids dividing by zero.
        if (float(y) < horizon + 1) return;
        // The floor is projected in perspective. At y = 610, depth is 1 and across is (x - 600) /
        // 140. Closer to the horizon, depth grows quickly.
        const float depth = 140 / (float(y) - horizon);       // distance into the floor
        const float across = (float(x) - 600) * depth / 140;  // floor coordinate sideways
        const float fx = across / 0.9f, fz = depth / 0.9f;
        const float lx = std::fabs(fx - std::round(fx)) / (depth * 0.006f + 0.004f);
        // Both divisors grow with depth, so far lines stay wider in floor units and remain
        // visible. Depth lines thin out faster, since their divisor grows with depth squared.
        const float lz = std::fabs(fz - std::round(fz)) / (depth * depth * 0.0045f + 0.004f);
        v = std::max(std::exp(-lx * lx * 0.02f), std::exp(-lz * lz * 0.02f)) *
            Smooth(horizon, horizon + 120, float(y));
    });
    Mask glow = grid;
    Blur(glow, 5);
    Screen(im, glow, Hex(0xFF30C0), 1.4f);
    Screen(im, grid, Hex(0xFF90E8));
    Mask horizonGlow(kW, kH);
    AddSpotEllipse(horizonGlow, 600, horizon, 900, 60, 0, 0.8f);
    Screen(im, horizonGlow, Hex(0x30E0FF));
    Mask sun(kW, kH);
    Disc(sun, 600, horizon - 10, 170, 3, 0.7f);
    ShadeMask(sun, [](int, int y, float& v) {  // the striped sun of night drives
        // Only the lower 100 px of the sun above the horizon are striped, dark wherever y mod 26 <
        // 9. Anything below the horizon is cleared.
        if (float(y) > horizon - 100 && std::fmod(float(y), 26.0f) < 9) v = 0;
        if (float(y) > horizon) v = 0;
    });
    Screen(im, sun, Hex(0xFF8040));
    return im;
}

Image DiscoDots() {
    Image im = NightBase(Hex(0x181828), Hex(0x201828));
    // One Rng feeds all four colour layers. Changing the dot count or the colour loop therefore
    // moves every later dot.
    Rng rng(731);
    const Rgb colours[4] = {Hex(0xFF40A0), Hex(0x40C0FF), Hex(0xFFE040), Hex(0x80FF60)};
    for (int c = 0; c < 4; ++c) {
        Mask dots(kW, kH);
        for (int i = 0; i < 90; ++i) {
            const float x = rng.Range(0, kW), y = rng.Range(0, kH), r = rng.Range(3, 9);
            Disc(dots, x, y, r, 2.5f, rng.Range(0.6f, 1.0f));
            AddSpot(dots, x, y, r * 3, 0.2f);
        }
        Screen(im, dots, colours[c]);
    }
    Spotlight(im, 600, -80, 1.2f, 0.06f, Hex(0xFFFFFF), 0.35f);
    Spotlight(im, 600, -80, 1.95f, 0.06f, Hex(0xFFFFFF), 0.35f);
    return im;
}

Image DualGels() {
    Image im(kW, kH);
    // Angle 0 runs the wash left to right, with a dark band in the middle.
    LinearWash(im,
               {{0.0f, Hex(0x10A0C8)}, {0.45f, Hex(0x202838)}, {0.55f, Hex(0x302030)}, {1.0f, Hex(0xD02890)}},
               0);
    Mask edge(kW, kH);
    AddSpotEllipse(edge, -60, 400, 260, 600, 0, 0.6f);
    Screen(im, edge, Hex(0x60F0FF));
    // The mask is replaced before the second glow. Otherwise the left glow would be screened again
    // in the second colour.
    edge = Mask(kW, kH);
    AddSpotEllipse(edge, 1260, 400, 260, 600, 0, 0.6f);
    Screen(im, edge, Hex(0xFF70D0));
    return im;
}

Image FairyLights() {
    Image im = NightBase(Hex(0x1A1C2C), Hex(0x2A2430));
    Rng rng(741);
    Mask wire(kW, kH), bulbs(kW, kH), halo(kW, kH);
    const float strings[3][3] = {{-20, 1220, 120}, {-20, 1220, 300}, {200, 1220, 520}};
    for (const auto& st : strings) {
        std::vector<Point> line;
        for (int i = 0; i <= 60; ++i) {
            const float t = float(i) / 60;
            // The sag 4t(1 - t) peaks at t = 0.5, so each string hangs 150 px below its base
            // height at the middle.
            line.push_back({Lerp(st[0], st[1], t), st[2] + 150 * 4 * t * (1 - t)});
        }
        Stroke(wire, line, 0.9f, 0.35f);
        // Every third point from 1 to 58 takes a bulb, 20 per string, hanging 6 px below the wire.
        // Halos go on before the bulbs so the bulb cores stay brightest.
        for (int i = 1; i < 60; i += 3) {
            const Point p = line[std::size_t(i)];
            Disc(bulbs, p.x, p.y + 6, 4.5f, 2, 1);
            AddSpot(halo, p.x, p.y + 6, rng.Range(14, 24), rng.Range(0.4f, 0.7f));
        }
    }
    Screen(im, wire, Hex(0x605040));
    Screen(im, halo, Hex(0xFFB040));
    Screen(im, bulbs, Hex(0xFFF0C0));
    BokehField(
        im,
        {.count = 30, .minRadius = 20, .maxRadius = 50, .strength = 0.25f, .y0 = 500, .y1 = 820, .blur = 3},
        {Hex(0xFFC060)}, 742);
    return im;
}

Image LaserFan() {
    Image im = NightBase(Hex(0x101820), Hex(0x182028));
    Mask beams(kW, kH);
    for (int k = 0; k < 13; ++k) {
        // k = 6 points straight up. The outer beams lean ±0.78 rad. Each one is 1400 px long from
        // (600, 820).
        const float a = -kPi / 2 + (float(k) - 6) * 0.13f;
        Segment(beams, 600, 820, 600 + 1400 * std::cos(a), 820 + 1400 * std::sin(a), 1.6f, 1);
    }
    Mask glow = beams;
    Blur(glow, 6);
    Screen(im, glow, Hex(0x30FF60), 1.6f);
    Screen(im, beams, Hex(0xB0FFB0));
    Mask source(kW, kH);
    AddSpot(source, 600, 800, 80, 1);
    Screen(im, source, Hex(0xC0FFC0));
    Mask haze = Clouds(kW, kH, 200, 0.55f, 751, 0.4f);
    Screen(im, haze, Hex(0x40A060), 0.2f);
    return im;
}

Image DeepBokeh() {
    Image im = NightBase(Hex(0x281C40), Hex(0x182040));
    // A few large, heavily blurred discs give a shallow depth-of-field look.
    BokehField(im, {.count = 30, .minRadius = 50, .maxRadius = 150, .strength = 0.6f, .blur = 6},
               {Hex(0xA060FF), Hex(0x4080FF), Hex(0xFF70D0)}, 761);
    return im;
}

}  // namespace

Image DrawLightC(int variant) {
    // Variants 0..8 pick a design. Any other value, including a negative one, falls to DeepBokeh.
    switch (variant) {
        case 0:
            return CityBokeh();
        case 1:
            return NeonRing();
        case 2:
            return StageSpotlights();
        case 3:
            return FestiveBokeh();
        case 4:
            return NeonGrid();
        case 5:
            return DiscoDots();
        case 6:
            return DualGels();
        case 7:
            return FairyLights();
        case 8:
            return LaserFan();
        default:
            return DeepBokeh();
    }
}

}  // namespace pa::tpl

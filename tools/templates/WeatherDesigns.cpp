// Whether: rain, snow, fog, storms, frost and rainbows. Streaks and flakes are drawn at least
// three pixels wide so that the small cells still catch them.
#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

// Vertical two-stop wash, the backdrop for most designs in this file.
Image Overcast(Rgb top, Rgb bottom) {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, top}, {1.0f, bottom}});
    return im;
}

// Every streak goes into one mask, which is composited once with the given colour and strength.
void RainStreaks(Image& im, int count, float angle, float minLen, float maxLen, float width, Rgb colour,
                 float strength, std::uint64_t seed) {
    Rng rng(seed);
    Mask m(kW, kH);
    for (int i = 0; i < count; ++i) {
        // Starts range up to 100 px past the left, right and top edges, so slanted streaks
        // entering from outside still fill the corners.
        const float x = rng.Range(-100, kW + 100), y = rng.Range(-100, kH), len = rng.Range(minLen, maxLen);
        // Each streak leans up to 0.03 rad off the given angle. At 1.85 rad, cos ≈ -0.28 and sin ≈
        // 0.96: steep, drifting left.
        const float a = angle + rng.Range(-0.03f, 0.03f);
        Segment(m, x, y, x + len * std::cos(a), y + len * std::sin(a), width * rng.Range(0.7f, 1.3f),
                rng.Range(0.35f, 1.0f));
    }
    Screen(im, m, colour, strength);
}

void Flakes(Image& im, int count, float minR, float maxR, int blur, float strength, std::uint64_t seed) {
    Rng rng(seed);
    Mask m(kW, kH);
    for (int i = 0; i < count; ++i) {
        const float t = rng.Unit();
        // Squaring t favours small flakes: t = 0.5 lands a quarter of the way from minR to maxR.
        const float r = Lerp(minR, maxR, t * t);
        // The softness is half the radius but never below 1.5.
        Disc(m, rng.Range(0, kW), rng.Range(0, kH), r, std::max(1.5f, r * 0.5f), rng.Range(0.6f, 1.0f));
    }
    // A blur of 0 skips blurring; a positive one softens every flake in the mask.
    if (blur > 0) Blur(m, blur);
    Screen(im, m, Grey(1), strength);
}

Image Rain() {
    Image im = Overcast(Hex(0x55606E), Hex(0x404A58));
    // Two layers with their own seeds: many short fine streaks, then a few long, wide, faint ones.
    RainStreaks(im, 900, 1.85f, 40, 110, 1.6f, Hex(0xD8E4F0), 0.75f, 1101);
    RainStreaks(im, 120, 1.85f, 120, 220, 3.0f, Hex(0xE8F0FF), 0.35f, 1102);
    return im;
}

Image Snowfall() {
    Image im = Overcast(Hex(0x6C7890), Hex(0x8890A4));
    Flakes(im, 900, 2.2f, 5.5f, 0, 0.9f, 1111);
    Flakes(im, 40, 9, 18, 4, 0.8f, 1112);
    return im;
}

Image Fog() {
    Image im(kW, kH);
    im.Shade([](int x, int y, Rgb& p) {
        const float n = Fbm(float(x) / 320, float(y) / 110, 5, 1121);
        // Weights the fog toward the bottom, going from 0 at y = 150 to full at y = 650.
        const float lower = Smooth(150, 650, float(y));
        p = Mix(Hex(0x9CA4AC), Hex(0xE4E8EC), Clamp01(0.35f * lower + 0.8f * Smooth(0.35f, 0.75f, n)));
    });
    return im;
}

void Bolt(Mask& m, float x, float y, float angle, float length, float width, int depth, Rng& rng) {
    float px = x, py = y;
    // The walk takes 18 px steps, so a length of 900 gives 50 steps.
    const int steps = int(length / 18);
    for (int i = 0; i < steps; ++i) {
        // Each step wanders up to 0.6 rad off the fixed base angle, so the path zigzags without
        // losing its heading.
        const float a = angle + rng.Range(-0.6f, 0.6f);
        const float nx = px + 18 * std::cos(a), ny = py + 18 * std::sin(a);
        Segment(m, px, py, nx, ny, width, 1);
        // Each step has a 7% chance of a fork while depth remains. A fork is 0.25 to 0.45 as long
        // and 0.6 as wide, and depth 3 allows forks of forks three levels down.
        if (depth > 0 && rng.Chance(0.07f))
            Bolt(m, nx, ny, angle + rng.Range(-0.9f, 0.9f), length * rng.Range(0.25f, 0.45f), width * 0.6f,
                 depth - 1, rng);
        px = nx;
        py = ny;
    }
}

Image Lightning() {
    Image im = Overcast(Hex(0x2C2E44), Hex(0x30324A));
    Mask clouds = Clouds(kW, kH, 200, 0.55f, 1131, 0.3f);
    Over(im, clouds, Hex(0x4C4E68), 0.7f);
    Rng rng(1132);
    Mask bolt(kW, kH);
    // Starts 10 px above the top edge, heading π/2 - 0.25, which is down and slightly to the
    // right.
    Bolt(bolt, 760, -10, kPi / 2 - 0.25f, 900, 2.6f, 3, rng);
    Mask glow = bolt;
    Blur(glow, 14);
    // The blurred copy goes on first, screened at 2.5, then the sharp bolt over it.
    Screen(im, glow, Hex(0x9080FF), 2.5f);
    Screen(im, bolt, Hex(0xF0F0FF));
    Mask flash(kW, kH);
    AddSpot(flash, 760, 120, 400, 0.5f);
    Screen(im, flash, Hex(0xB0B0FF));
    return im;
}

Image DropsOnGlass() {
    Image im = Overcast(Hex(0x6A7480), Hex(0x5A6470));
    Mask haze = Clouds(kW, kH, 240, 0.5f, 1141, 0.4f);
    Screen(im, haze, Hex(0xA0B0C0), 0.3f);
    Rng rng(1142);
    Mask dark(kW, kH), light(kW, kH);
    for (int i = 0; i < 260; ++i) {
        // r runs from 4 to 24, and t squared favours small drops.
        const float x = rng.Range(0, kW), y = rng.Range(0, kH), t = rng.Unit(), r = 4 + 20 * t * t;
        // A drop: darker lower rim, bright catch-light above, a little trail above the big ones.
        AddRing(dark, x, y + r * 0.15f, r * 0.85f, r * 0.18f + 0.8f, 0.5f);
        AddSpotEllipse(light, x - r * 0.25f, y - r * 0.35f, r * 0.35f, r * 0.22f, 0, 0.9f);
        AddSpotEllipse(light, x + r * 0.2f, y + r * 0.45f, r * 0.45f, r * 0.18f, 0, 0.3f);
        // Only drops with r over 16, which needs t above about 0.77, get a trail. It runs upward
        // from the drop's top, 40 to 160 px long.
        if (r > 16) Segment(dark, x, y - r, x + rng.Range(-6, 6), y - r - rng.Range(40, 160), 1.5f, 0.25f);
    }
    Multiply(im, dark, Hex(0x404850));
    Screen(im, light, Grey(1));
    return im;
}

void FrostBranch(Mask& m, float x, float y, float angle, float length, int depth, Rng& rng) {
    const float ex = x + length * std::cos(angle), ey = y + length * std::sin(angle);
    // The width is 1 + 0.5·depth: 2.5 at the root of a depth-3 branch and 1.0 at the leaves.
    Segment(m, x, y, ex, ey, 1.0f + 0.5f * float(depth), 0.9f);
    if (depth == 0) return;
    const int children = 3;
    for (int k = 1; k <= children; ++k) {
        // Side branches leave at 1/4, 1/2 and 3/4 of the way along.
        const float t = float(k) / float(children + 1);
        const float bx = Lerp(x, ex, t), by = Lerp(y, ey, t);
        // k = 1 and 3 turn one way and k = 2 the other, each by 0.6 to 1.1 rad.
        const float side = (k % 2 ? 1.0f : -1.0f) * rng.Range(0.6f, 1.1f);
        FrostBranch(m, bx, by, angle + side, length * rng.Range(0.3f, 0.5f), depth - 1, rng);
    }
    // The tip continues at 0.55 of the length. With four children per level, a depth-3 call draws
    // 1 + 4 + 16 + 64 = 85 segments.
    FrostBranch(m, ex, ey, angle + rng.Range(-0.4f, 0.4f), length * 0.55f, depth - 1, rng);
}

Image Frost() {
    Image im(kW, kH);
    RadialWash(im, 600, 400, 560, {{0.0f, Hex(0x7C8898)}, {0.8f, Hex(0x98A8BC)}, {1.2f, Hex(0xD8E4F0)}});
    Rng rng(1151);
    Mask ice(kW, kH);
    for (int i = 0; i < 70; ++i) {
        // Seeds along the border, growing inward.
        const float t = rng.Unit() * 4;
        float x = 0, y = 0, a = 0;
        if (t < 1) {
            x = t * kW;
            y = -5;
            a = kPi / 2;
        } else if (t < 2) {
            x = kW + 5;
            y = (t - 1) * kH;
            a = kPi;
        } else if (t < 3) {
            // For example, t = 2.5 starts at mid-width, 5 px below the bottom, heading up.
            x = (t - 2) * kW;
            y = kH + 5;
            a = -kPi / 2;
        } else {
            x = -5;
            y = (t - 3) * kH;
            a = 0;
        }
        FrostBranch(ice, x, y, a + rng.Range(-0.7f, 0.7f), rng.Range(80, 190), 3, rng);
    }
    Mask glow = ice;
    Blur(glow, 4);
    Screen(im, glow, Hex(0xD0E8FF), 1.2f);
    Screen(im, ice, Grey(1), 0.9f);
    return im;
}

Image StormClouds() {
    Image im(kW, kH);
    im.Shade([](int x, int y, Rgb& p) {
        const float fx = float(x), fy = float(y);
        const float n = Fbm(fx / 260, fy / 140, 6, 1161);
        const float detail = Fbm(fx / 60, fy / 45, 4, 1162);
        // Cloud cover comes from the coarse noise and is cut by up to 85% from y = 380 to 720, so
        // the mass sits high.
        const float cloud = Smooth(0.35f, 0.6f, n) * (1 - Smooth(380, 720, fy) * 0.85f);
        const Rgb sky = Mix(Hex(0x6A7488), Hex(0xC0C4C0), Smooth(150, 760, fy));
        // Squaring the detail noise keeps most of the cloud body near the darker colour.
        const Rgb mass = Mix(Hex(0x181C28), Hex(0x5A6070), detail * detail);
        p = Mix(sky, mass, cloud);
    });
    SunRays(im, 900, 330, Hex(0xFFF0C8), 20, 0.8f, 700, 1163, 1.3f, kPi / 2);
    return im;
}

Image Rainbow() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x8898B0)}, {1.0f, Hex(0x8A9080)}});
    im.Shade([](int x, int y, Rgb& p) {
        // The centre is (600, 980), and x is divided by 1.2, so the arc is wider than it is tall.
        const float dx = (float(x) - 600) / 1.2f, dy = float(y) - 980;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float t = (r - 640) / 150;  // 0 at the inner violet edge, 1 at the outer red
        // Pixels well outside the band are left untouched.
        if (t < -0.3f || t > 1.3f) return;
        // Rises across t from -0.15 to 0.1 and falls across 0.9 to 1.15, with a peak of 0.55.
        const float k = Smooth(-0.15f, 0.1f, t) * (1 - Smooth(0.9f, 1.15f, t)) * 0.55f;
        const Rgb c = HueColour(0.78f * (1 - Clamp01(t)));
        // A per-channel screen, 1 - (1 - p)(1 - kc): it only lightens, and for values in 0 to 1 it
        // stays within 0 to 1.
        p = {1 - (1 - p.r) * (1 - k * c.r), 1 - (1 - p.g) * (1 - k * c.g), 1 - (1 - p.b) * (1 - k * c.b)};
    });
    Mask inside(kW, kH);
    AddSpotEllipse(inside, 600, 980, 760, 620, 0, 0.3f);
    Screen(im, inside, Grey(1));
    return im;
}

Image Blizzard() {
    Image im = Overcast(Hex(0x8C98A8), Hex(0xA8B0BC));
    // At 2.6 rad, cos ≈ -0.86 and sin ≈ 0.52, so the streaks run far more sideways than the rain's
    // 1.85.
    RainStreaks(im, 700, 2.6f, 30, 80, 2.8f, Grey(1), 0.8f, 1171);
    Flakes(im, 700, 3.0f, 7, 0, 1.0f, 1172);
    // 40 large flakes with blur 9.
    Flakes(im, 40, 20, 44, 9, 1.0f, 1173);
    return im;
}

Image MistySunbeams() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x8A8470)}, {1.0f, Hex(0x545C54)}});
    Mask mist = Clouds(kW, kH, 260, 0.5f, 1181, 0.35f);
    Screen(im, mist, Hex(0xE8E8D8), 0.6f);
    // The rays start from 60 px above the top edge at x = 1150, where the sun spot below sits too.
    SunRays(im, 1150, -60, Hex(0xFFE8B0), 18, 1.6f, 1400, 1182, 1.4f, 2.3f);
    Mask sun(kW, kH);
    AddSpot(sun, 1150, -20, 240, 0.8f);
    Screen(im, sun, Hex(0xFFF8E0));
    return im;
}

}  // namespace

// Variants 0 to 8 pick a design; any other value gives MistySunbeams.
Image DrawWeather(int variant) {
    switch (variant) {
        case 0:
            return Rain();
        case 1:
            return Snowfall();
        case 2:
            return Fog();
        case 3:
            return Lightning();
        case 4:
            return DropsOnGlass();
        case 5:
            return Frost();
        case 6:
            return StormClouds();
        case 7:
            return Rainbow();
        case 8:
            return Blizzard();
        default:
            return MistySunbeams();
    }
}

}  // namespace pa::tpl

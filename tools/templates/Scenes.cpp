// The start-up landscape and two photo-like scenes used to judge the templates.
#include <algorithm>

#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

// A ridge line: height above the base at column x, from octaves of 1-D noise.
float Ridge(float x, float scale, std::uint32_t seed) {
    // Dividing x by scale sets how broad the undulations are: with scale 380, columns 0 and 380
    // are one noise unit apart. The noise then goes through Smooth with edges 0.25 and 0.75 before
    // Hill multiplies it by the amplitude.
    return Smooth(0.25f, 0.75f, Fbm(x / scale, 0.5f, 5, seed, 0.55f));
}

// Paints everything below the ridge base - amplitude * noise with colour shaded by depth below it.
template <typename Colour>
void Hill(Image& im, float base, float amplitude, float scale, std::uint32_t seed, Colour colour) {
    // Each column is filled from its ridge row down to the bottom. std::max clamps the start, so a
    // ridge above row 0 still paints from the top. Later calls paint over earlier ones, so hills
    // further back must be drawn first.
    for (int x = 0; x < im.Width(); ++x) {
        const float top = base - amplitude * Ridge(float(x), scale, seed);
        for (int y = std::max(0, int(top)); y < im.Height(); ++y) {
            // cover antialiases the ridge. With top at 100.3, row 100 gets 0.7 of the colour and
            // row 101 and below get all of it. The colour callback receives x, y and the depth
            // below the ridge, which is 0 on the ridge line.
            const float cover = Clamp01(float(y) + 1 - top);
            im.At(x, y) = Mix(im.At(x, y), colour(float(x), float(y), float(y) - top), cover);
        }
    }
}

// Traces one closed outline up the left side, through the apex and down the right, fills it into a
// full-size mask and composites it in colour. Tier t sits at groundY - height * t / 4.5 with
// half-width height * 0.22 * (1 - t / 5). For height 150, tier 0 spans 33 px each side at the
// ground and tier 3 spans 13.2 px at 100 px up. Each tier adds an inner point 0.45 of the way out
// and 0.12 * height higher, which gives the stepped branches.
void Conifer(Image& im, float x, float groundY, float height, Rgb colour) {
    Mask m(im.Width(), im.Height());
    std::vector<Point> tree;
    const int tiers = 4;
    for (int t = 0; t < tiers; ++t) {
        const float y = groundY - height * float(t) / float(tiers + 0.5f);
        const float half = height * 0.22f * (1 - float(t) / float(tiers + 1));
        tree.push_back({x - half, y});
        tree.push_back({x - half * 0.45f, y - height * 0.12f});
    }
    tree.push_back({x, groundY - height});
    // The right side runs the tiers in reverse with the same y and half-width. The outline
    // therefore continues in order from the apex and mirrors the left side without crossing
    // itself.
    for (int t = tiers - 1; t >= 0; --t) {
        const float y = groundY - height * float(t) / float(tiers + 0.5f);
        const float half = height * 0.22f * (1 - float(t) / float(tiers + 1));
        tree.push_back({x + half * 0.45f, y - height * 0.12f});
        tree.push_back({x + half, y});
    }
    FillPolygon(m, tree);
    Over(im, m, colour);
}

}  // namespace

// Everything above row kWater must be finished before the water loop, because that loop copies
// those rows. The banks, firs and grass come after it so they are not mirrored. kSunX and kSunY
// place the glow, warm the clouds and centre the glitter.
Image DrawStartPicture() {
    constexpr float kSunX = 800, kSunY = 290, kWater = 540;
    Image im(kW, kH);
    LinearWash(
        im, {{0.0f, Hex(0x1F4C8E)}, {0.35f, Hex(0x5A8CC8)}, {0.58f, Hex(0xE8B88C)}, {0.7f, Hex(0xF8D8A0)}});
    Mask sun(kW, kH);
    // A wide 340 px halo and a tight 90 px core go into one mask, so they are screened together.
    AddSpot(sun, kSunX, kSunY, 340, 0.55f);
    AddSpot(sun, kSunX, kSunY, 90, 0.6f);
    Screen(im, sun, Hex(0xFFC878));
    Mask disc(kW, kH);
    Disc(disc, kSunX, kSunY, 34, 3);
    Screen(im, disc, Hex(0xFFF6E0));
    // Clouds lit warm from below near the sun, cooler away from it.
    Mask clouds = Clouds(kW, 460, 190, 0.42f, 7, 0.2f);
    im.Shade([&](int x, int y, Rgb& p) {
        if (y >= 460) return;
        // Clouds stop at row 460 and fade out through Smooth as y goes from 250 to 440, so they
        // thin before the hills.
        const float c = clouds.At(x, y) * (1 - Smooth(250, 440, float(y)));
        if (c <= 0) return;
        // near is 1 at the sun and falls by a factor of e every 380 px, so it is about 0.37 at 380
        // px. The mix factor near * 1.3 + 0.15 reaches 1, fully warm, within about 160 px of the
        // sun centre and stays at least 0.15 far away.
        const float near = std::exp(-std::hypot(float(x) - kSunX, float(y) - kSunY) / 380);
        const float shade = Fbm(float(x) / 60, float(y) / 40, 3, 8);
        const Rgb lit =
            Mix(Hex(0x8C90B0), Hex(0xFFD8B0), Clamp01(near * 1.3f + 0.15f)) * (0.8f + 0.35f * shade);
        // Cover is scaled by 0.85, so some sky colour shows even through dense cloud.
        p = Mix(p, lit, c * 0.85f);
    });
    // Far range: the ridge rises at most 140 rows above row 455. Its colour moves to the deeper
    // blue over the first 120 rows below the ridge.
    Hill(im, 455, 140, 380, 21,
         [](float, float, float d) { return Mix(Hex(0x8E94B8), Hex(0x6A7AA0), Clamp01(d / 120)); });
    // The nearer range is drawn second so it covers the lower part of the far range.
    Hill(im, 505, 80, 260, 22, [](float x, float y, float d) {
        const float n = Fbm(x / 30, y / 30, 3, 23);
        return Mix(Hex(0x4E6E78), Hex(0x34524E), Clamp01(d / 60)) * (0.9f + 0.2f * n);
    });
    // Water: the scene above mirrored about the waterline, darkened, with rippled rows.
    for (int y = int(kWater); y < kH; ++y) {
        // depth runs from 0 at the waterline toward 1 at the bottom row. It scales both the ripple
        // and the darkening.
        const float depth = (float(y) - kWater) / (kH - kWater);
        for (int x = 0; x < kW; ++x) {
            // Subtracting 0.5 lets the offset go either way. The factor 4 + 30 * depth makes
            // ripples 4 at the waterline and 34 at the bottom. Sampling y * 0.35 changes the noise
            // quickly from row to row, which gives rippled rows.
            const float ripple = (ValueNoise(float(x) / 140, float(y) * 0.35f, 31) - 0.5f) * (4 + 30 * depth);
            // Row y reads row 2 * kWater - y, so row 541 reads 539 and row 600 reads 480, shifted
            // by 0.3 of the ripple. Clamping to kWater - 1 keeps every read above the waterline,
            // in rows this loop never writes, so no reflection picks up water already drawn.
            const int sy = std::clamp(int(2 * kWater - float(y) + ripple * 0.3f), 0, int(kWater) - 1);
            const int sx = std::clamp(int(float(x) + ripple), 0, kW - 1);
            const Rgb mirror = im.At(sx, sy);
            // The reflection is darkened to 0.82 and pulled toward deep blue, by 0.2 at the
            // waterline rising to 0.65 at the bottom.
            im.At(x, y) = Mix(mirror * 0.82f, Hex(0x1C3A52), 0.2f + 0.45f * depth);
        }
    }
    // One generator serves both the glitter and the grass blades below. Changing the number of
    // glitter draws therefore changes where the blades fall.
    Rng rng(41);
    Mask glitter(kW, kH);
    for (int i = 0; i < 700; ++i) {
        const float y = rng.Range(kWater + 2, kH);
        const float spread = 30 + (y - kWater) * 0.45f;
        // Summing three unit draws and subtracting 1.5 gives a bell-shaped offset centred on the
        // sun column, so glitter clusters under the sun. The spread is 30 px at the waterline and
        // grows by 0.45 px per row.
        const float x = kSunX + (rng.Unit() + rng.Unit() + rng.Unit() - 1.5f) * spread;
        const float near = (y - kWater) / (kH - kWater);
        // Strokes lengthen and thicken toward the bottom. The length factor goes from 0.5 at the
        // waterline to 2, and the width from 0.5 to 1.1.
        const float len = rng.Range(2, 7) * (0.5f + 1.5f * near);
        Segment(glitter, x - len, y, x + len, y, 0.5f + 0.6f * near, rng.Range(0.3f, 0.9f));
    }
    Screen(im, glitter, Hex(0xFFE8B8));
    // Near banks on both sides, with a few firs, then grass in the front corner.
    auto bank = [](float x, float y, float d) {
        const float n = Fbm(x / 14, y / 9, 4, 51);
        const Rgb grass = Mix(Hex(0x5C7A2C), Hex(0x2A4418), Clamp01(d / 140));
        return grass * (0.75f + 0.45f * n);
    };
    Image left(kW, kH);
    Hill(left, 520, 1, 300, 52, bank);
    Mask leftCover(kW, kH);
    // Control points of the left bank, smoothed by SmoothCurve before filling. The mask weights
    // the bank colour over the scene, with depth measured from row 470, the top of the outline.
    std::vector<Point> leftShape = {{0, 470},   {180, 490}, {330, 540}, {470, 620},
                                    {560, 700}, {620, 800}, {0, 800}};
    FillPolygon(leftCover, SmoothCurve(leftShape, 6));
    im.Shade([&](int x, int y, Rgb& p) {
        p = Mix(p, bank(float(x), float(y), float(y) - 470), leftCover.At(x, y));
    });
    Mask rightCover(kW, kH);
    // The right bank is shallower, with depth measured from row 500, and its colour is darkened to
    // 0.8.
    std::vector<Point> rightShape = {{1200, 500}, {1080, 520}, {1000, 548}, {960, 575}, {1200, 585}};
    FillPolygon(rightCover, SmoothCurve(rightShape, 6));
    im.Shade([&](int x, int y, Rgb& p) {
        p = Mix(p, bank(float(x), float(y), float(y) - 500) * 0.8f, rightCover.At(x, y));
    });
    // Each row gives the x, ground row and height passed to Conifer. The first four trees stand at
    // the left and the last two at the right.
    const float firs[][3] = {{60, 492, 150},  {120, 500, 120},  {185, 505, 170},
                             {250, 520, 110}, {1110, 528, 120}, {1160, 522, 150}};
    for (const auto& f : firs) Conifer(im, f[0], f[1], f[2], Hex(0x1C2E1A));
    Mask blades(kW, kH);
    for (int i = 0; i < 900; ++i) {
        const float x = rng.Range(0, 600), y = rng.Range(600, 810);
        // A blade is kept only where its root lies almost fully inside the left bank, at cover
        // 0.99 or more. std::min keeps the lookup inside the mask when a draw reaches its width or
        // height.
        if (leftCover.At(std::min(int(x), kW - 1), std::min(int(y), kH - 1)) < 0.99f) continue;
        const float h = rng.Range(18, 55);
        // Each blade rises 18 to 55 px and leans up to 12 px either way.
        TaperedSegment(blades, x, y, x + rng.Range(-12, 12), y - h, 1.6f, 0.4f, 1, 0.6f);
    }
    Over(im, blades, Hex(0x3A5A1C), 0.7f);
    // Grain comes last so it covers every layer.
    Grain(im, 0.012f, 42);
    return im;
}

namespace {

// Beach: sky and clouds above row 320, sea from row 330 down to a wavy shoreline and sand below
// it. Then come the umbrella's shadow, pole and canopy, in that order, so each covers the last.
Image Beach() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x3A86D0)}, {0.38f, Hex(0xB8DCF4)}});
    Mask clouds = Clouds(kW, 320, 160, 0.35f, 61, 0.18f);
    im.Shade([&](int x, int y, Rgb& p) {
        if (y < 320) p = Mix(p, Grey(0.97f), clouds.At(x, y) * (1 - Smooth(200, 300, float(y))));
    });
    im.Shade([](int x, int y, Rgb& p) {
        if (y < 330) return;
        const float fx = float(x), fy = float(y);
        // Shoreline row for each column: 520, plus a 30-row sine with a period of about 1068 px
        // (2π * 170), plus 10 times noise.
        const float shore = 520 + 30 * std::sin(fx / 170) + 10 * Fbm(fx / 40, 1, 3, 62);
        if (fy < shore) {
            // t goes from 0 at the horizon row 330 to 1 at the shore, moving the sea from deep
            // blue to turquoise. The 12 rows just above the shore are turned to foam.
            const float t = (fy - 330) / (shore - 330);
            const float wave = Fbm(fx / 50, fy / 6, 3, 63);
            p = Mix(Hex(0x1C6A9A), Hex(0x48C8C0), t) * (0.85f + 0.3f * wave);
            if (shore - fy < 12) p = Mix(p, Grey(0.98f), 0.85f);
        } else {
            const float n = Fbm(fx / 8, fy / 8, 3, 64);
            // Sand darkens over the 300 rows below the shore.
            p = Mix(Hex(0xE8D2A8), Hex(0xC8AC7C), Clamp01((fy - shore) / 300)) * (0.92f + 0.16f * n);
        }
    });
    // A striped beach umbrella and its shadow.
    Mask shadow(kW, kH);
    // The shadow is multiplied in before the pole and canopy are drawn, so they sit on top of it.
    AddSpotEllipse(shadow, 860, 700, 170, 40, 0, 0.6f);
    Multiply(im, shadow, Hex(0x806850));
    Mask pole(kW, kH);
    Segment(pole, 840, 470, 855, 700, 3);
    Over(im, pole, Hex(0xF0F0F0));
    for (int s = 0; s < 6; ++s) {
        Mask stripe(kW, kH);
        // Six wedges split the angles from π to 2π into steps of π/6. The sine is negative there,
        // so the canopy rises above the pole top, and the +20 sets the rim ends 20 px below it: a
        // = π gives (650, 490) and a = 3π/2 gives (840, 410).
        const float a0 = kPi + kPi * float(s) / 6, a1 = kPi + kPi * float(s + 1) / 6;
        std::vector<Point> wedge = {{840, 470}};
        for (int k = 0; k <= 8; ++k) {
            const float a = Lerp(a0, a1, float(k) / 8);
            wedge.push_back({840 + 190 * std::cos(a), 470 + 80 * std::sin(a) + 20});
        }
        FillPolygon(stripe, wedge);
        // Even stripes are red and odd stripes off-white.
        Over(im, stripe, s % 2 ? Hex(0xF4F0E8) : Hex(0xD8342C));
    }
    return im;
}

// Flower: three rings of petals around (640, 410), each ring drawn over the last, then the centre
// disc and the seeds.
Image Flower() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x3C5C28)}, {1.0f, Hex(0x1C3014)}}, 0.3f);
    BokehField(im, {.count = 40, .minRadius = 30, .maxRadius = 90, .strength = 0.35f, .blur = 10},
               {Hex(0xB8D070), Hex(0x709850), Hex(0xF0E8A0)}, 71);
    Rng rng(72);
    constexpr float cx = 640, cy = 410;
    for (int layer = 0; layer < 3; ++layer) {
        // Layer 0 has 8 petals 300 px long, layer 1 has 11 at 220 px and layer 2 has 14 at 140 px,
        // so the inner rings are shorter and denser.
        const int petals = 8 + 3 * layer;
        const float len = 300 - 80 * float(layer);
        for (int k = 0; k < petals; ++k) {
            // Adding 0.5 * layer to k turns layer 1 by half a petal spacing, so its petals fall
            // between those of layer 0. Each petal also gets up to 0.08 rad of jitter.
            const float a =
                2 * kPi * (float(k) + 0.5f * float(layer)) / float(petals) + rng.Range(-0.08f, 0.08f);
            Mask petal(kW, kH);
            std::vector<Point> shape;
            for (int i = 0; i <= 48; ++i) {
                // Out along one side of the petal and back along the other.
                const float t = float(i % 25) / 24 * kPi, side = i <= 24 ? 1.0f : -1.0f;
                // For i up to 24, t runs from 0 to π and along goes from 0 to len. From i = 25, i
                // % 25 restarts t at 0 and along runs back from len toward the centre on the other
                // side. The half-width peaks at 0.26 * len halfway out, which is 78 px for a 300
                // px petal.
                const float along = len * (i <= 24 ? (1 - std::cos(t)) / 2 : (1 + std::cos(t)) / 2);
                const float across = side * len * 0.26f * std::sin(t);
                shape.push_back({cx + along * std::cos(a) - across * std::sin(a),
                                 cy + along * std::sin(a) + across * std::cos(a)});
            }
            FillPolygon(petal, shape);
            // Blurring the mask by 1 softens the petal edge before shading.
            Blur(petal, 1);
            // Lighter toward the tip, with a darker vein in the middle.
            const Rgb base = Mix(Hex(0xC8285C), Hex(0xF06890), float(layer) / 3);
            im.Shade([&](int x, int y, Rgb& p) {
                const float m = petal.At(x, y);
                if (m <= 0) return;
                const float dx = float(x) - cx, dy = float(y) - cy;
                // along is the projection onto the petal axis divided by len: 0 at the centre and
                // 1 at the tip. across is the distance from the axis divided by the widest
                // half-width. Colour runs from 0.55 of base at the centre to a pale tint at the
                // tip, and brightness from 0.8 on the axis to 1.05 at the edge, which forms the
                // darker vein.
                const float along = (dx * std::cos(a) + dy * std::sin(a)) / len;
                const float across = std::fabs(-dx * std::sin(a) + dy * std::cos(a)) / (len * 0.26f);
                const Rgb c = Mix(base * 0.55f, Mix(base, Hex(0xFFD0DC), 0.35f), Clamp01(along)) *
                              (0.8f + 0.25f * across);
                p = Mix(p, c, m);
            });
        }
    }
    Mask centre(kW, kH);
    Disc(centre, cx, cy, 55, 6);
    Over(im, centre, Hex(0xE8B020));
    Mask seeds(kW, kH);
    for (int i = 0; i < 160; ++i) {
        // Taking the square root of the unit draw spreads seeds evenly over the 50 px disc instead
        // of bunching them at the centre.
        const float r = 50 * std::sqrt(rng.Unit()), a = rng.Range(0, 2 * kPi);
        Disc(seeds, cx + r * std::cos(a), cy + r * std::sin(a), 2.5f, 1.5f);
    }
    Over(im, seeds, Hex(0x704010), 0.8f);
    Grain(im, 0.012f, 73);
    return im;
}

}  // namespace

// 0 gives the beach; any other value gives the flower.
Image DrawSamplePhoto(int which) {
    return which == 0 ? Beach() : Flower();
}

}  // namespace pa::tpl

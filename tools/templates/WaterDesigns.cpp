// Water: caustics, ripples, reflections, drops and underwater light, mostly in blues and greens.
#include <algorithm>

#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

// Shared backdrop for every design here except Waves: a fresh kW by kH image washed from the top
// colour at stop 0 to the bottom colour at stop 1.
Image Sea(Rgb top, Rgb bottom) {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, top}, {1.0f, bottom}});
    return im;
}

// Bright network where two nearest cell points are almost equally near: the look of pool caustics.
Mask CausticNet(float scale, std::uint32_t seed, float sharpness) {
    Mask m(kW, kH);
    ShadeMask(m, [&](int x, int y, float& v) {
        // Warps the lookup point before the cell search: the coordinate is divided by scale and
        // shifted by 0.35 times an Fbm taken at a 200-pixel scale, so the net's straight cell
        // edges wobble.
        const float wx = float(x) / scale + 0.35f * Fbm(float(x) / 200, float(y) / 200, 2, seed + 7);
        // The y warp uses seed + 8 and an x offset of 3, so it does not move in step with the x
        // warp.
        const float wy = float(y) / scale + 0.35f * Fbm(float(x) / 200 + 3, float(y) / 200, 2, seed + 8);
        float second = 0;
        // The nearest cell distance comes back as the result, and the second nearest is written
        // through the pointer.
        const float first = CellDistance(wx, wy, seed, &second);
        // Gives 1 where the two distances tie and falls off fast as they part: with sharpness 9, a
        // gap of 0.1 gives exp(-0.9), about 0.41, and a gap of 0.5 gives about 0.011, so only thin
        // lines stay bright.
        v = std::exp(-(second - first) * sharpness);
    });
    return m;
}

Image Caustics() {
    Image im = Sea(Hex(0x2C7890), Hex(0x1C5A78));
    Mask net = CausticNet(95, 1201, 9);
    // Blur works on the copy, so the net itself stays sharp for the second pass.
    Mask glow = net;
    Blur(glow, 6);
    // The wide halo goes on first and the thin bright lines go over it at 0.9.
    Screen(im, glow, Hex(0x60E0F0), 0.6f);
    Screen(im, net, Hex(0xD8FFFF), 0.9f);
    return im;
}

Image Ripples() {
    Image im = Sea(Hex(0x305C80), Hex(0x284C70));
    im.Shade([](int x, int y, Rgb& p) {
        float wave = 0;
        // Three drop centres whose rings are summed, so rings from different centres strengthen or
        // cancel one another where they cross.
        const float centres[3][2] = {{420, 360}, {860, 520}, {980, 160}};
        for (const auto& c : centres) {
            // x is weighted by 0.9 and y by 1.25, so a ring of a given d reaches further across
            // than down and looks like an ellipse.
            const float d = std::hypot((float(x) - c[0]) * 0.9f, (float(y) - c[1]) * 1.25f);
            // sin(d / 11) repeats every 2π·11, about 69 units of d. exp(-d / 260) drops it to 1/e
            // at d = 260, and Smooth(0, 30, d) is applied to the first 30 units at the centre.
            wave += std::sin(d / 11) * std::exp(-d / 260) * Smooth(0, 30, d);
        }
        const float k = Clamp01(wave * 0.8f);
        // Crests and troughs are split by sign: wave = 1 gives k = 0.8, and wave = -1 gives trough
        // 0.6, which the next line scales to a 0.36 mix.
        const float trough = Clamp01(-wave * 0.6f);
        p = Mix(Mix(p, Hex(0xC8F0FF), k), Hex(0x102840), trough * 0.6f);
    });
    return im;
}

Image Reflections() {
    Image im = Sea(Hex(0x203050), Hex(0x182840));
    im.Shade([](int x, int y, Rgb& p) {
        const float fx = float(x), fy = float(y);
        // Sampled at x / 70 but y / 5.5, so the noise turns into long horizontal streaks.
        const float bands = ValueNoise(fx / 70, fy / 5.5f, 1221);
        // A Gaussian column around x = 600 that sways ±40 px with sin(y / 50). One width of 260 to
        // the side, at x = 860, it is exp(-1), about 0.37.
        const float column = std::exp(-std::pow((fx - 600 - 40 * std::sin(fy / 50)) / 260, 2.0f));
        // Streaks show only where the noise runs past 0.55 toward 0.8. Inside the column they
        // reach up to 1.1 of full strength, and away from it 0.25.
        const float k = Smooth(0.55f, 0.8f, bands) * (0.25f + 0.85f * column);
        p = Mix(p, Mix(Hex(0xFFC070), Hex(0xFFF0D0), column), k);
    });
    Mask sky(kW, kH);
    // A wide, soft spot centred on the top edge at x = 600, screened over the water.
    AddSpotEllipse(sky, 600, 0, 700, 220, 0, 0.5f);
    Screen(im, sky, Hex(0xFF9060));
    return im;
}

Image Droplets() {
    Image im = Sea(Hex(0x507888), Hex(0x3C6070));
    Rng rng(1231);
    Mask shadow(kW, kH), body(kW, kH), spark(kW, kH);
    for (int i = 0; i < 90; ++i) {
        // t squared biases drops toward small ones: r runs from 10 to 44, and t = 0.5 gives 18.5.
        const float x = rng.Range(0, kW), y = rng.Range(0, kH), t = rng.Unit(), r = 10 + 34 * t * t;
        // Every drop adds to the three shared masks, and each mask is composited once after the
        // loop. The shadow is offset down and right by 0.25r and 0.35r.
        AddSpotEllipse(shadow, x + r * 0.25f, y + r * 0.35f, r * 0.9f, r * 0.8f, 0, 0.45f);
        Disc(body, x, y, r, 2.5f, 0.55f);
        // Two highlights, a tight strong one up-left and a wider faint one down-right.
        AddSpotEllipse(spark, x - r * 0.35f, y - r * 0.4f, r * 0.2f, r * 0.13f, -0.6f, 1.0f);
        AddSpotEllipse(spark, x + r * 0.3f, y + r * 0.4f, r * 0.5f, r * 0.2f, 0.4f, 0.35f);
    }
    // Order matters: the shadow darkens first, then the body and the sparks lighten on top of it.
    Multiply(im, shadow, Hex(0x284050));
    Screen(im, body, Hex(0x80D0E0), 0.6f);
    Screen(im, spark, Grey(1));
    return im;
}

Image UnderwaterLight() {
    Image im = Sea(Hex(0x3AA0B8), Hex(0x103858));
    // The rays start at y = -250, above the top edge.
    SunRays(im, 500, -250, Hex(0xC8FFF8), 28, 1.1f, 1100, 1241, 1.2f, kPi / 2 - 0.1f);
    Mask surface = CausticNet(60, 1242, 6);
    // Multiplies the net by 1 - Smooth(0, 160, y), keeping the caustic light to the top 160 rows
    // under the surface.
    ShadeMask(surface, [](int, int y, float& v) { v *= 1 - Smooth(0, 160, float(y)); });
    Screen(im, surface, Hex(0xE0FFFF), 0.7f);
    Rng rng(1243);
    Mask motes(kW, kH);
    for (int i = 0; i < 260; ++i)
        Disc(motes, rng.Range(0, kW), rng.Range(0, kH), rng.Range(1.2f, 3.0f), 1.5f, rng.Range(0.2f, 0.6f));
    Screen(im, motes, Hex(0xC0F0F0));
    return im;
}

Image RisingBubbles() {
    Image im = Sea(Hex(0x2A7898), Hex(0x184868));
    Rng rng(1251);
    Mask rims(kW, kH), shine(kW, kH);
    for (int column = 0; column < 7; ++column) {
        // Each of the 7 columns starts just below the bottom edge and climbs until y passes -40.
        float x = rng.Range(80, kW - 80), y = kH + 20;
        while (y > -40) {
            // The factor is 0.8 + 0.5·y / kH: 1.3 at the bottom edge and 0.8 at the top, so
            // bubbles are drawn smaller higher up.
            const float r = rng.Range(6, 26) * (0.5f + 0.5f * y / kH + 0.3f);
            AddRing(rims, x, y, r, 1.6f + r * 0.06f, 0.9f);
            AddSpot(shine, x - r * 0.4f, y - r * 0.4f, r * 0.25f, 0.9f);
            // The next bubble is placed 2r plus a 10 to 60 px gap higher, and x drifts up to 22 px
            // either way.
            y -= r * 2 + rng.Range(10, 60);
            x += rng.Range(-22, 22);
        }
    }
    // 50 loose small rings, with no shine spot.
    for (int i = 0; i < 50; ++i) {
        const float x = rng.Range(0, kW), y = rng.Range(0, kH), r = rng.Range(3, 9);
        AddRing(rims, x, y, r, 1.2f, 0.7f);
    }
    Screen(im, rims, Hex(0xD0F8FF));
    Screen(im, shine, Grey(1));
    return im;
}

Image Waves() {
    Image im(kW, kH);
    im.Shade([](int x, int y, Rgb& p) {
        const float fx = float(x), fy = float(y);
        // row is 0 at the top and 1 at y = 800; it widens the waves, darkens the water and
        // strengthens the crests.
        const float row = fy / 800;
        // The phase divisor grows from 16 at the top to 56 at y = 800, so the bands spread out
        // lower down. The sine and Fbm terms bend them.
        const float phase = fy / (16 + 40 * row) + 1.3f * std::sin(fx / (90 + 200 * row) + fy / 70) +
                            0.8f * Fbm(fx / 150, fy / 60, 3, 1261);
        // The phase repeats every 3. Raising the value to the 6th power keeps 1 at each peak and
        // makes 0.5^6, about 0.016, halfway down, so crests are narrow.
        const float crest = std::pow(0.5f + 0.5f * std::sin(phase * 2 * kPi / 3), 6.0f);
        const Rgb water = Mix(Hex(0x3A90A8), Hex(0x1C5470), row);
        p = Mix(water, Hex(0xE8FAFF), crest * (0.45f + 0.4f * row));
    });
    return im;
}

// A ring on the water seen at a slant: squashed vertically by 2.2.
void SlantedRing(Mask& m, float cx, float cy, float radius, float width, float strength) {
    // Bounding box: the radius plus a 12 px margin, clipped to the image.
    const int x0 = std::max(0, int(cx - radius - 12)), x1 = std::min(kW, int(cx + radius + 13));
    // Vertically the ring spans only radius / 2.2, matching the 2.2 squash in d.
    const int y0 = std::max(0, int(cy - radius / 2.2f - 12)), y1 = std::min(kH, int(cy + radius / 2.2f + 13));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float d = std::hypot(float(x) - cx, (float(y) - cy) * 2.2f);
            // For the width of 3.5 used here, 12 px past the ring gives u ≈ 3.4 and exp(-u²) ≈
            // 7e-6, so the box margin drops only a negligible tail.
            const float u = (d - radius) / width;
            // Takes the max rather than a sum, so where rings overlap the stronger one wins and no
            // pixel goes past the larger strength.
            m.At(x, y) = std::max(m.At(x, y), strength * std::exp(-u * u));
        }
}

Image RainRings() {
    Image im = Sea(Hex(0x344C64), Hex(0x243A50));
    Rng rng(1271);
    Mask rings(kW, kH);
    for (int i = 0; i < 34; ++i) {
        const float x = rng.Range(0, kW), y = rng.Range(0, kH), age = rng.Range(0.3f, 1.0f);
        for (int k = 0; k < 3; ++k) {
            // Up to three rings per impact at radii age times 150, 110 and 70.
            const float r = age * (150 - 40 * float(k));
            if (r < 8) continue;
            // Older impacts are larger and fainter. At age 0.3 the radii are 45, 33 and 21 with
            // strengths 1.1, 0.825 and 0.55. At age 1.0 they are 150, 110 and 70 with strengths
            // 0.4, 0.3 and 0.2.
            SlantedRing(rings, x, y, r, 3.5f, (1.4f - age) * (1 - 0.25f * float(k)));
        }
    }
    Screen(im, rings, Hex(0xD8ECFF));
    return im;
}

Image DeepSea() {
    Image im = Sea(Hex(0x1C5878), Hex(0x081C34));
    Mask beam(kW, kH);
    ShadeMask(beam, [](int x, int y, float& v) {
        // The beam's centre starts at x = 700 at the top and moves 0.35 px left per row, so it is
        // at 560 by y = 400.
        const float centre = 700 - float(y) * 0.35f;
        // The Gaussian width grows as 90 + 0.25y, and the 1 - Smooth(0, 800, y) factor is applied
        // down to y = 800, with a peak of 0.8.
        v = std::exp(-std::pow((float(x) - centre) / (90 + float(y) * 0.25f), 2.0f)) *
            (1 - Smooth(0, 800, float(y))) * 0.8f;
    });
    Screen(im, beam, Hex(0x80E8F0));
    Rng rng(1281);
    Mask motes(kW, kH);
    for (int i = 0; i < 500; ++i) {
        const float r = rng.Range(1.2f, 3.5f);
        Disc(motes, rng.Range(0, kW), rng.Range(0, kH), r, 1.5f, rng.Range(0.3f, 0.9f));
    }
    Mask glow = motes;
    Blur(glow, 3);
    // The blurred copy is screened at 1.5 under the sharp motes, giving each mote a halo.
    Screen(im, glow, Hex(0x60F0E0), 1.5f);
    Screen(im, motes, Hex(0xC0FFF8));
    return im;
}

Image SunGlints() {
    Image im = Sea(Hex(0x2C8098), Hex(0x1C5C78));
    im.Shade([](int x, int y, Rgb& p) {
        // Sampled at x / 80 and y / 18, so the brightness varies in horizontal swells.
        const float n = Fbm(float(x) / 80, float(y) / 18, 3, 1291);
        // For n from 0 to 1 the factor runs from 0.85 to 1.15.
        p = p * (0.85f + 0.3f * n);
    });
    Rng rng(1292);
    Mask glints(kW, kH);
    for (int i = 0; i < 700; ++i) {
        const float x = rng.Range(0, kW), y = rng.Range(0, kH);
        const float t = rng.Unit();
        // Draws with t above 0.96 become star sparkles; the rest are 8 px horizontal dashes.
        if (t > 0.96f)
            Sparkle(glints, x, y, rng.Range(18, 50), 4, 0, 0.9f, 1.4f);
        else
            Segment(glints, x - 4, y, x + 4, y, 1.6f, rng.Range(0.4f, 1.0f));
    }
    Mask glow = glints;
    Blur(glow, 4);
    Screen(im, glow, Hex(0xFFF0C0), 1.6f);
    Screen(im, glints, Hex(0xFFFFF0));
    return im;
}

}  // namespace

// Variants 0 to 8 pick a design; any other value, negative ones included, gives SunGlints.
Image DrawWater(int variant) {
    switch (variant) {
        case 0:
            return Caustics();
        case 1:
            return Ripples();
        case 2:
            return Reflections();
        case 3:
            return Droplets();
        case 4:
            return UnderwaterLight();
        case 5:
            return RisingBubbles();
        case 6:
            return Waves();
        case 7:
            return RainRings();
        case 8:
            return DeepSea();
        default:
            return SunGlints();
    }
}

}  // namespace pa::tpl

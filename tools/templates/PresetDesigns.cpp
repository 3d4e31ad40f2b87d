// Preset: general-purpose colour looks. The overlay halves the template and adds it to a darkened
// photo, so these washes sit around mid values: lighter areas lift the photo, darker ones deepen it.
#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

Image WarmSunset() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0xE0A060)}, {0.45f, Hex(0xD07868)}, {1.0f, Hex(0x6A4A70)}});
    Mask sun(kW, kH);
    // Two concentric spots: a broad glow and a small bright core.
    AddSpot(sun, 860, 220, 380, 0.55f);
    AddSpot(sun, 860, 220, 90, 0.4f);
    Screen(im, sun, Hex(0xFFD080));
    return im;
}

Image BlueHour() {
    Image im(kW, kH);
    LinearWash(im,
               {{0.0f, Hex(0x34508E)}, {0.55f, Hex(0x7088C0)}, {0.7f, Hex(0x8C98C8)}, {1.0f, Hex(0x3C4C80)}});
    Mask glow(kW, kH);
    // A wide, flat ellipse along the lower part of the picture lightens a horizon band.
    AddSpotEllipse(glow, 600, 560, 700, 110, 0, 0.25f);
    Screen(im, glow, Hex(0xE8B0C0));
    return im;
}

Image VintageSepia() {
    Image im(kW, kH);
    RadialWash(im, 600, 380, 520, {{0.0f, Hex(0xD8B888)}, {0.6f, Hex(0xB08C60)}, {1.0f, Hex(0x5C4026)}});
    // Faint scratches and dust, as on an old print.
    Rng rng(11);
    Mask marks(kW, kH);
    for (int i = 0; i < 9; ++i) {
        // The scratches are nearly vertical. Each one drifts at most 8 px sideways between its top
        // (y 0..300) and its bottom (y 450..800).
        const float x = rng.Range(40, 1160);
        Segment(marks, x, rng.Range(0, 300), x + rng.Range(-8, 8), rng.Range(450, 800), 0.8f,
                rng.Range(0.2f, 0.45f));
    }
    // The dust is drawn after the scratches from the same Rng, so changing the scratch count moves
    // the dust.
    for (int i = 0; i < 120; ++i)
        Disc(marks, rng.Range(0, 1200), rng.Range(0, 800), rng.Range(0.6f, 2.2f), 1.2f,
             rng.Range(0.2f, 0.5f));
    Screen(im, marks, Hex(0xFFF0D0));
    Grain(im, 0.025f, 12);
    return im;
}

Image SoftWhiteGlow() {
    Image im(kW, kH);
    RadialWash(im, 600, 360, 560, {{0.0f, Hex(0xF4F2F4)}, {0.5f, Hex(0xD8D6DE)}, {1.1f, Hex(0x9896A4)}});
    Mask haze(kW, kH);
    AddSpot(haze, 300, 180, 260, 0.25f);
    AddSpot(haze, 920, 600, 300, 0.2f);
    Screen(im, haze, Grey(1));
    return im;
}

Image PastelRainbow() {
    Image im(kW, kH);
    im.Shade([](int x, int y, Rgb& p) {
        // t rises along the direction (0.8, 0.6) from the top-left. At (600, 400), t = 0.5 and
        // wave ≈ -0.029, so the hue is 0.98 - 0.8 * 0.471 ≈ 0.60.
        const float t = (float(x) * 0.8f + float(y) * 0.6f) / 1440.0f;
        const float wave = 0.03f * std::sin(float(y) / 90.0f);
        // Mixing 0.45 toward white and scaling by 0.78 keeps the rainbow pale.
        p = Mix(HueColour(0.98f - 0.8f * (t + wave)), Grey(1), 0.45f) * 0.78f;
    });
    Mask shine(kW, kH);
    AddSpot(shine, 600, 400, 420, 0.3f);
    Screen(im, shine, Grey(1));
    return im;
}

Image GoldenVignette() {
    Image im(kW, kH);
    RadialWash(
        im, 600, 400, 470,
        {{0.0f, Hex(0xF0C878)}, {0.55f, Hex(0xC89440)}, {0.95f, Hex(0x4A3010)}, {1.3f, Hex(0x1C1006)}});
    SparkleField(im, 40, 3, 9, Hex(0xFFE6A0), 0.35f, 61);
    return im;
}

Image TealOrange() {
    Image im(kW, kH);
    // Passing kPi / 2 gives the same vertical direction as the default.
    LinearWash(im, {{0.0f, Hex(0x1E6E78)}, {0.5f, Hex(0x4C8C8C)}, {1.0f, Hex(0x2A5A70)}}, kPi / 2);
    Mask warm(kW, kH);
    // A tilted warm ellipse sits slightly right of and above the centre.
    AddSpotEllipse(warm, 640, 330, 520, 300, 0.2f, 0.75f);
    Screen(im, warm, Hex(0xF0903C));
    return im;
}

Image RoseBlush() {
    Image im(kW, kH);
    // Angle 0.6 runs the wash diagonally, from the top-left toward the bottom-right.
    LinearWash(im, {{0.0f, Hex(0xE8A0B0)}, {0.6f, Hex(0xC87890)}, {1.0f, Hex(0x8A4C6C)}}, 0.6f);
    Mask light(kW, kH);
    AddSpot(light, 240, 140, 360, 0.5f);
    Screen(im, light, Hex(0xFFE0E8));
    BokehField(im, {.count = 14, .minRadius = 20, .maxRadius = 55, .strength = 0.16f, .blur = 4},
               {Hex(0xFFD0E0), Hex(0xFFFFFF)}, 81);
    return im;
}

Image MintMorning() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0xA8D8B8)}, {0.5f, Hex(0x6EA890)}, {1.0f, Hex(0x2E6458)}});
    // The rays start above the top edge and use the full default spread, so only the downward half
    // reaches the picture.
    SunRays(im, 1000, -40, Hex(0xFFF6C0), 14, 0.45f, 700, 91);
    return im;
}

Image LavenderDusk() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x5A4C98)}, {0.5f, Hex(0x9A78B8)}, {1.0f, Hex(0xD8A0B8)}});
    // Cloud noise screened at 0.3 adds a soft haze over the wash.
    Mask haze = Clouds(kW, kH, 260, 0.45f, 101, 0.35f);
    Screen(im, haze, Hex(0xF0D0F0), 0.3f);
    return im;
}

}  // namespace

Image DrawPreset(int variant) {
    // Variants 0..8 pick a look. Any other value falls to LavenderDusk.
    switch (variant) {
        case 0:
            return WarmSunset();
        case 1:
            return BlueHour();
        case 2:
            return VintageSepia();
        case 3:
            return SoftWhiteGlow();
        case 4:
            return PastelRainbow();
        case 5:
            return GoldenVignette();
        case 6:
            return TealOrange();
        case 7:
            return RoseBlush();
        case 8:
            return MintMorning();
        default:
            return LavenderDusk();
    }
}

}  // namespace pa::tpl

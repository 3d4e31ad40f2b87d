// LightA (lens flares) and LightB (film light leaks and sun rays). Both sit on a dim base so that
// the photo darkens a little and the light itself carries the picture.
#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

// Dim base brightening toward the light source.
Image DimBase(float sx, float sy, Rgb base, Rgb nearSource) {
    // The base is a radial wash around the light source (sx, sy): stop 0 takes nearSource and stop
    // 1 takes base, so the picture is brightest at the source and settles to the dim base colour
    // further away.
    Image im(kW, kH);
    RadialWash(im, sx, sy, 900, {{0.0f, nearSource}, {1.0f, base}}, 1.2f);
    return im;
}

// One lens-flare variant: the source position in pixels, the dim base colour behind it, and the
// style handed to LensFlare.
struct Flare {
    float x, y;
    Rgb base;
    FlareStyle style;
};

Image LensFlareVariant(int variant) {
    // With designated initializers, any field a style leaves out keeps the member default from
    // FlareStyle's declaration.
    FlareStyle gold{.tint = Hex(0xFFC878), .size = 1.0f, .streak = 0.35f, .streakTint = Hex(0xFFB070)};
    FlareStyle blue{.tint = Hex(0xB8D8FF),
                    .size = 0.9f,
                    .streak = 1.0f,
                    .streakTint = Hex(0x5090FF),
                    .halo = 0.15f,
                    .ghosts = 6,
                    .hexGhosts = true};
    FlareStyle burst{
        .tint = Hex(0xFFF0D0), .size = 1.35f, .streak = 0.2f, .halo = 0.2f, .ghosts = 4, .spikes = 14};
    FlareStyle green{.tint = Hex(0xE8FFD8),
                     .size = 1.0f,
                     .streak = 0.3f,
                     .streakTint = Hex(0xA0FFB0),
                     .halo = 0.55f,
                     .ghosts = 9};
    FlareStyle amber{
        .tint = Hex(0xFFA850), .size = 0.9f, .streak = 0.25f, .halo = 0.25f, .ghosts = 7, .hexGhosts = true};
    FlareStyle cyan{.tint = Hex(0x90E8FF),
                    .size = 0.8f,
                    .streak = 1.3f,
                    .streakTint = Hex(0x40B0FF),
                    .halo = 0,
                    .ghosts = 5};
    FlareStyle rainbow{.tint = Hex(0xFFF8F0), .size = 1.5f, .streak = 0.15f, .halo = 0.8f, .ghosts = 5};
    FlareStyle orange{.tint = Hex(0xFF9040),
                      .size = 1.6f,
                      .streak = 0.6f,
                      .streakTint = Hex(0xFF8040),
                      .halo = 0.2f,
                      .ghosts = 6};
    FlareStyle rose{.tint = Hex(0xFFC0D8),
                    .size = 1.0f,
                    .streak = 0.4f,
                    .streakTint = Hex(0xE080FF),
                    .halo = 0.3f,
                    .ghosts = 10,
                    .hexGhosts = true,
                    .spikes = 6};
    FlareStyle ember{.tint = Hex(0xFF7838),
                     .size = 1.2f,
                     .streak = 0.5f,
                     .streakTint = Hex(0xFF6030),
                     .halo = 0.3f,
                     .ghosts = 6,
                     .spikes = 8};
    // The table's order is the variant number. Entry 0 is gold and entry 9 is ember. Some sources
    // sit near an edge, such as (50, 380), and others near the middle.
    const Flare flares[10] = {
        {200, 150, Hex(0x3E3630), gold},    {1020, 120, Hex(0x2C3444), blue}, {600, 70, Hex(0x403A34), burst},
        {1130, 340, Hex(0x303A34), green},  {170, 690, Hex(0x3C3024), amber}, {600, 400, Hex(0x242C3C), cyan},
        {430, 190, Hex(0x38383C), rainbow}, {50, 380, Hex(0x40302A), orange}, {900, 240, Hex(0x3A2E3A), rose},
        {600, 790, Hex(0x3A2820), ember},
    };
    // The variant indexes the ten-entry table directly, with no default case, so it has to lie in
    // 0..9.
    const Flare& f = flares[variant];
    // The colour near the source is the base colour moved 45% of the way toward the flare's tint.
    // The gold variant's wash therefore warms toward 0xFFC878 around (200, 150).
    Image im = DimBase(f.x, f.y, f.base, Mix(f.base, f.style.tint, 0.45f));
    // Each variant seeds its flare with 500 plus its number, so the same variant always draws the
    // same flare.
    LensFlare(im, f.x, f.y, f.style, 500 + std::uint64_t(variant));
    // Only the rose variant gets a sparkle field, drawn over the finished flare.
    if (variant == 8) SparkleField(im, 60, 2, 6, Hex(0xFFE0F0), 0.4f, 508);
    return im;
}

// A soft, irregular blob of light reaching in from outside the frame.
void Leak(Image& im, float cx, float cy, float rx, float ry, float angle, Rgb colour, float strength,
          std::uint32_t seed) {
    // The mask covers the whole picture. This lets a leak centred outside the frame, such as x =
    // -40, still light the pixels its ellipse reaches.
    Mask m(kW, kH);
    AddSpotEllipse(m, cx, cy, rx, ry, angle, strength);
    ShadeMask(m, [&](int x, int y, float& v) {
        // Only pixels the spot already reached are roughened by noise, at 0.55 plus 0.9 times the
        // Fbm value. The threshold skips the noise call for the empty rest of the mask.
        if (v > 0.002f) v *= 0.55f + 0.9f * Fbm(float(x) / 180, float(y) / 180, 3, seed);
    });
    Screen(im, m, colour);
}

// Slanted bars of light, as through window blinds.
void Blinds(Image& im, float angle, float period, Rgb colour, float strength) {
    // u is each pixel's position along the direction (cos angle, sin angle), and the bars run
    // across that direction.
    const float c = std::cos(angle), s = std::sin(angle);
    Mask m(kW, kH);
    ShadeMask(m, [&](int x, int y, float& v) {
        const float u = float(x) * c + float(y) * s;
        // phase is the fractional part of u / period. The bar is full between phases 0.2 and 0.55
        // and ramps up and down around that. With period 110, u = 44 gives phase 0.4 and a full
        // bar, while u = 88 gives phase 0.8 and no light.
        const float phase = u / period - std::floor(u / period);
        const float bar = Smooth(0.05f, 0.2f, phase) * (1 - Smooth(0.55f, 0.7f, phase));
        // The bars fade around (760, 380) with scales 480 and 330. At (1240, 380) the fade is
        // e^-1, about 0.37.
        const float fade =
            std::exp(-std::pow((float(x) - 760) / 480, 2.0f) - std::pow((float(y) - 380) / 330, 2.0f));
        v = strength * bar * fade;
    });
    // Blurring the mask before screening softens the bars' edges.
    Blur(m, 6);
    Screen(im, m, colour);
}

Image LeakVariant(int variant) {
    // Each case lays a wash first and then adds light on top. Because the light is screened, later
    // layers can only brighten what is already there.
    Image im(kW, kH);
    switch (variant) {
        case 0:  // red-orange leak from the left edge
            LinearWash(im, {{0.0f, Hex(0x5A2C24)}, {0.5f, Hex(0x3C2A28)}, {1.0f, Hex(0x2E2A2E)}}, 0);
            Leak(im, -40, 380, 520, 560, 0, Hex(0xFF4020), 1.6f, 601);
            Leak(im, 80, 220, 320, 320, 0.5f, Hex(0xFFA030), 1.5f, 602);
            Leak(im, 60, 640, 240, 260, -0.4f, Hex(0xFFD060), 1.1f, 603);
            break;
        case 1:  // golden god rays from the top-left corner
            LinearWash(im, {{0.0f, Hex(0x4E4432)}, {1.0f, Hex(0x2C2A28)}}, 0.6f);
            // The leak sits on the rays' origin at (60, 20), which brightens their source.
            SunRays(im, 60, 20, Hex(0xFFD890), 16, 1.1f, 1100, 611, 1.6f, 0.6f);
            Leak(im, 60, 20, 300, 260, 0, Hex(0xFFE8B0), 0.9f, 612);
            break;
        case 2:  // magenta and orange burn in the top-right corner
            LinearWash(im, {{0.0f, Hex(0x2E2A34)}, {1.0f, Hex(0x4A2C3C)}}, 0.0f);
            Leak(im, 1200, -20, 640, 460, 0.4f, Hex(0xFF3C90), 1.6f, 621);
            Leak(im, 1120, 80, 360, 240, 0.7f, Hex(0xFFA040), 1.5f, 622);
            Leak(im, 1180, 40, 200, 150, 0, Hex(0xFFF0C0), 1.2f, 623);
            break;
        case 3:  // sunbeams falling through haze from above
            LinearWash(im, {{0.0f, Hex(0x5A5838)}, {1.0f, Hex(0x262C22)}});
            // The rays start at y = -300, above the frame, so the beams fall in from the top.
            SunRays(im, 640, -300, Hex(0xE8FFC0), 30, 1.2f, 1300, 631, 1.5f, kPi / 2);
            Leak(im, 640, -60, 500, 200, 0, Hex(0xFFF8D0), 0.5f, 632);
            break;
        case 4: {  // film-edge leak: a streaky vertical band on the right
            LinearWash(im, {{0.0f, Hex(0x2C2A2A)}, {0.7f, Hex(0x3A2E26)}, {1.0f, Hex(0x60381E)}}, 0);
            Mask band(kW, kH);
            ShadeMask(band, [](int x, int y, float& v) {
                // Dividing x by 7 and y by 300 makes the noise change fast across the band and
                // slowly down it, which gives vertical streaks.
                const float streaks = 0.6f + 0.4f * ValueNoise(float(x) / 7, float(y) / 300, 641);
                // The band's weight peaks at x = 1060 and falls to e^-1 at 170 pixels either side.
                const float across = std::exp(-std::pow((float(x) - 1060) / 170, 2.0f));
                v = across * streaks * (0.7f + 0.3f * std::sin(float(y) / 130));
            });
            Screen(im, band, Hex(0xFFA030), 1.6f);
            Leak(im, 1100, 400, 130, 480, 0, Hex(0xFFF0A0), 1.0f, 642);
            Leak(im, 0, 700, 160, 200, 0, Hex(0xFF5020), 0.9f, 643);
            break;
        }
        case 5:  // slanted light through blinds
            LinearWash(im, {{0.0f, Hex(0x3A3026)}, {1.0f, Hex(0x2A2420)}}, 0.3f);
            Blinds(im, 0.45f, 110, Hex(0xFFD8A0), 0.85f);
            Leak(im, 1100, 100, 350, 250, 0, Hex(0xFFC070), 0.4f, 651);
            break;
        case 6: {  // prism leak: a rainbow band sweeping up from the lower left
            LinearWash(im, {{0.0f, Hex(0x30283A)}, {1.0f, Hex(0x2A2A30)}}, 0.0f);
            Mask band(kW, kH);
            Image colours(kW, kH);
            // along and across are the pixel's coordinates relative to (120, 700), rotated by
            // -0.55 radians.
            const float c = std::cos(-0.55f), s = std::sin(-0.55f);
            ShadeMask(band, [&](int x, int y, float& v) {
                const float dx = float(x) - 120, dy = float(y) - 700;
                const float along = dx * c + dy * s, across = -dx * s + dy * c;
                const float width = 60 + along * 0.25f;  // widens as it travels
                // t maps across from -width..width onto 0..1. At along = 400, width is 160, and
                // across = 0 gives t = 0.5.
                const float t = (across + width) / (2 * width);
                // The band fades in over along -80..60, fades out by exp(-along / 900) as it
                // travels, and has soft sides near t = 0 and t = 1.
                v = Smooth(0, 0.15f, t) * (1 - Smooth(0.85f, 1, t)) * std::exp(-std::max(along, 0.0f) / 900) *
                    Smooth(-80, 60, along);
                // The hue follows t clamped to 0..1, so the colours run across the band's width.
                // The band's own mask is blurred afterwards, but these colours are not.
                colours.At(x, y) = HueColour(0.8f * Clamp01(t));
            });
            Blur(band, 4);
            im.Shade([&](int x, int y, Rgb& p) {
                const float k = band.At(x, y) * 0.9f;
                const Rgb l = colours.At(x, y);
                // This is a screen blend done channel by channel with a coloured light, at up to
                // 0.9 strength. For p.r = 0.2, k = 0.9 and l.r = 1, the result is 1 - 0.8 × 0.1 =
                // 0.92.
                p = {1 - (1 - p.r) * (1 - k * l.r), 1 - (1 - p.g) * (1 - k * l.g),
                     1 - (1 - p.b) * (1 - k * l.b)};
            });
            Leak(im, 60, 760, 260, 200, 0, Hex(0xFFE8D0), 0.6f, 661);
            break;
        }
        case 7:  // warm sunset haze rising from the bottom
            LinearWash(im, {{0.0f, Hex(0x2A2632)}, {0.6f, Hex(0x503440)}, {1.0f, Hex(0x8A4830)}});
            // The rays start at (600, 900), near the bottom edge, and head along -pi/2.
            SunRays(im, 600, 900, Hex(0xFFA050), 26, 1.3f, 1000, 671, 2.0f, -kPi / 2);
            Leak(im, 600, 840, 700, 280, 0, Hex(0xFFB050), 1.5f, 672);
            break;
        case 8:  // two leaks: red on the left, yellow on the right
            LinearWash(im, {{0.0f, Hex(0x3A2428)}, {0.5f, Hex(0x2A2828)}, {1.0f, Hex(0x3A3424)}}, 0);
            Leak(im, -60, 500, 380, 520, 0.2f, Hex(0xFF3050), 1.5f, 681);
            Leak(im, 1260, 260, 400, 460, -0.2f, Hex(0xFFD040), 1.5f, 682);
            Leak(im, 1200, 240, 120, 160, 0, Hex(0xFFFFE0), 0.6f, 683);
            break;
        // Any variant other than 0..8, negative ones included, falls through to this peach design.
        default:  // peach haze from the top with a small warm sun
            LinearWash(im, {{0.0f, Hex(0x7A5A50)}, {1.0f, Hex(0x3A3034)}});
            Leak(im, 380, -80, 800, 420, 0, Hex(0xFFB898), 1.5f, 691);
            Leak(im, 1100, 820, 460, 240, 0, Hex(0xFF8070), 1.2f, 693);
            SunRays(im, 330, 60, Hex(0xFFE0C0), 18, 0.6f, 700, 694);
            // The flare shares the sun's centre at (330, 60) and uses its own seed, 692.
            LensFlare(im, 330, 60,
                      {.tint = Hex(0xFFD8B0), .size = 0.8f, .streak = 0.3f, .halo = 0.15f, .ghosts = 4}, 692);
            break;
    }
    return im;
}

}  // namespace

Image DrawLightA(int variant) {
    // The variant goes straight to the flare table, so it has to lie in 0..9.
    return LensFlareVariant(variant);
}
Image DrawLightB(int variant) {
    return LeakVariant(variant);
}

}  // namespace pa::tpl

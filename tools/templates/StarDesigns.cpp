// Star: star fields, sparkles, bursts and glitter. Points of light are drawn several pixels wide
// with a glow, since a cell samples only one pixel in eight of the template.
#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

// Stars of mixed size: a disc for the body and a faint glow around it.
void StarDots(Image& im, int count, float minR, float maxR, std::initializer_list<Rgb> colours,
              std::uint64_t seed, float x0 = 0, float y0 = 0, float x1 = kW, float y1 = kH) {
    // Each colour gets its own mask. Every star goes into one mask chosen at random, as a disc
    // plus a glow four times its radius, and each mask is then screened once with its colour.
    // Cubing t skews sizes toward small: with minR 1.2 and maxR 4.5, t = 0.5 gives 1.2 + 3.3 / 8 ≈
    // 1.61.
    Rng rng(seed);
    std::vector<Mask> layers(colours.size(), Mask(kW, kH));
    for (int i = 0; i < count; ++i) {
        const float x = rng.Range(x0, x1), y = rng.Range(y0, y1), t = rng.Unit();
        const float r = Lerp(minR, maxR, t * t * t);
        Mask& m = layers[std::size_t(rng.Below(int(colours.size())))];
        Disc(m, x, y, r, 1.5f, rng.Range(0.6f, 1.0f));
        AddSpot(m, x, y, r * 4, 0.25f);
    }
    // initializer_list has no operator[], so colours are read through begin().
    for (std::size_t c = 0; c < colours.size(); ++c) Screen(im, layers[c], colours.begin()[c]);
}

Image NightSky() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x1E2850)}, {0.7f, Hex(0x34406A)}, {1.0f, Hex(0x4A4A70)}});
    StarDots(im, 700, 1.2f, 4.5f, {Hex(0xFFFFFF), Hex(0xC8D8FF), Hex(0xFFE8C0)}, 801);
    SparkleField(im, 14, 20, 60, Hex(0xE0E8FF), 0.8f, 802);
    return im;
}

Image Twinkles() {
    Image im(kW, kH);
    RadialWash(im, 600, 400, 700, {{0.0f, Hex(0x5A5C74)}, {1.0f, Hex(0x3C3C54)}});
    SparkleField(im, 90, 16, 110, Hex(0xFFFFFF), 1.0f, 811);
    StarDots(im, 160, 1.5f, 3.5f, {Hex(0xFFFFFF)}, 812);
    return im;
}

Image GoldenBursts() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x4A3A28)}, {1.0f, Hex(0x2E2620)}}, 0.5f);
    const float bursts[][3] = {
        {260, 220, 300}, {900, 180, 220}, {700, 560, 260}, {180, 620, 150}, {1080, 600, 120}};
    Mask m(kW, kH);
    for (const auto& b : bursts) {
        // Each burst is two eight-ray sparkles, the second at 0.55 of the radius and turned by
        // π/8, plus a spot at a quarter of the radius. All bursts share one mask that is screened
        // once.
        Sparkle(m, b[0], b[1], b[2], 8, 0.2f, 0.9f, 3.5f);
        Sparkle(m, b[0], b[1], b[2] * 0.55f, 8, 0.2f + kPi / 8, 0.5f, 2.5f);
        AddSpot(m, b[0], b[1], b[2] * 0.25f, 0.7f);
    }
    Screen(im, m, Hex(0xFFD890));
    StarDots(im, 120, 1.5f, 3, {Hex(0xFFE0A0)}, 821);
    return im;
}

Image Glitter() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x5A4468)}, {1.0f, Hex(0x684A40)}}, 0.4f);
    // 2600 stars sized 2 to 4.5 px in four colours make the dense glitter.
    StarDots(im, 2600, 2.0f, 4.5f, {Hex(0xFFD870), Hex(0xFFFFFF), Hex(0xFF90C8), Hex(0xA0D0FF)}, 831);
    SparkleField(im, 40, 12, 40, Hex(0xFFF0D0), 0.9f, 832);
    return im;
}

Image MilkyWay() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x181C38)}, {1.0f, Hex(0x2C2A4C)}});
    // A band of glow from lower left to upper right, clumpy and dusted with stars.
    Mask band(kW, kH);
    ShadeMask(band, [](int x, int y, float& v) {
        const float across = (float(x) * 0.55f + float(y) * 0.83f - 700) / 170;
        const float n = Fbm(float(x) / 120, float(y) / 120, 5, 841);
        v = std::exp(-across * across) * (0.35f + 0.9f * n);
    });
    Screen(im, band, Hex(0xC8A8FF), 0.7f);
    Mask dust(kW, kH);
    ShadeMask(dust, [&](int x, int y, float& v) {
        // Dust appears only inside the band and where the noise is high, with Smooth from 0.55 to
        // 0.75 cutting it into clumps.
        v = band.At(x, y) * Smooth(0.55f, 0.75f, Fbm(float(x) / 50, float(y) / 50, 4, 842));
    });
    Screen(im, dust, Hex(0xFFE0C0), 0.6f);
    StarDots(im, 900, 1.2f, 3.8f, {Hex(0xFFFFFF), Hex(0xD0E0FF)}, 843);
    return im;
}

Image ShootingStars() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x202848)}, {1.0f, Hex(0x3C3458)}});
    StarDots(im, 400, 1.2f, 3.5f, {Hex(0xFFFFFF)}, 851);
    Rng rng(852);
    Mask trails(kW, kH);
    for (int i = 0; i < 6; ++i) {
        const float x = rng.Range(200, 1150), y = rng.Range(40, 520), len = rng.Range(180, 420);
        // At angle 0.78π the cosine is negative and the sine positive, so each trail runs left and
        // down from its head at (x, y). It tapers from 3.5 to 0.6 wide, and a spot marks the head.
        const float a = kPi * 0.78f + rng.Range(-0.08f, 0.08f);
        TaperedSegment(trails, x, y, x + len * std::cos(a), y + len * std::sin(a), 3.5f, 0.6f, 1, 0);
        AddSpot(trails, x, y, 10, 0.9f);
    }
    // The glow is a blurred copy screened at 1.5 first; the sharp trails go on top in white.
    Mask glow = trails;
    Blur(glow, 5);
    Screen(im, glow, Hex(0x90C0FF), 1.5f);
    Screen(im, trails, Hex(0xFFFFFF));
    return im;
}

Image PaperStars() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x4C4070)}, {1.0f, Hex(0x6A4A70)}});
    Rng rng(861);
    Mask stars(kW, kH), glow(kW, kH);
    for (int i = 0; i < 34; ++i) {
        const float x = rng.Range(0, kW), y = rng.Range(0, kH), t = rng.Unit();
        // Radii run from 14 to 60 px, skewed small by squaring t. Each star has five points, an
        // inner radius 0.45 of the outer and a turn of up to 0.4 rad.
        const float r = 14 + 46 * t * t;
        FillPolygon(stars, StarPoints(x, y, r, r * 0.45f, 5, rng.Range(-0.4f, 0.4f)), rng.Range(0.7f, 1.0f));
        AddSpot(glow, x, y, r * 1.6f, 0.35f);
    }
    Screen(im, glow, Hex(0xFFE890));
    Screen(im, stars, Hex(0xFFE070));
    return im;
}

Image StarTrails() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x141C34)}, {1.0f, Hex(0x303858)}});
    constexpr float px = 960, py = 120;
    Rng rng(871);
    Mask arcs(kW, kH);
    for (int i = 0; i < 260; ++i) {
        // Arcs circle the point (960, 120). The square root spreads radii so the outer, longer
        // arcs are as dense per area as the inner ones. Each arc sweeps 0.45 rad in 24 segments.
        const float r = 20 + 1100 * std::sqrt(rng.Unit()), a0 = rng.Range(0, 2 * kPi), sweep = 0.45f;
        const float bright = rng.Range(0.35f, 1.0f);
        std::vector<Point> arc;
        for (int k = 0; k <= 24; ++k) {
            const float a = a0 + sweep * float(k) / 24;
            arc.push_back({px + r * std::cos(a), py + r * std::sin(a)});
        }
        Stroke(arcs, arc, rng.Range(1.2f, 2.4f), bright);
    }
    Mask glow = arcs;
    Blur(glow, 3);
    Screen(im, glow, Hex(0x90B0FF), 1.2f);
    Screen(im, arcs, Hex(0xF0F0FF));
    return im;
}

Image WandTrail() {
    Image im(kW, kH);
    LinearWash(im, {{0.0f, Hex(0x3A3460)}, {1.0f, Hex(0x5A4060)}}, 0.3f);
    // The path starts and ends beyond the image edges, so the trail crosses the whole picture.
    const std::vector<Point> path =
        SmoothCurve({{-40, 760}, {300, 560}, {520, 620}, {760, 380}, {1000, 260}, {1240, 60}}, 6);
    Mask trail(kW, kH);
    Stroke(trail, path, 24, 1.0f);
    Blur(trail, 14);
    Screen(im, trail, Hex(0xFFA8F0));
    Rng rng(881);
    Mask sparks(kW, kH);
    for (int i = 0; i < 420; ++i) {
        // Each spark is anchored at a random path point and thrown up to 90 px in a random
        // direction. 15% are long sparkles of 35 to 90 px; the rest are 8 to 18 px.
        const Point p = path[std::size_t(rng.Below(int(path.size())))];
        const float spread = rng.Range(0, 90);
        const float a = rng.Range(0, 2 * kPi);
        const float len = rng.Chance(0.15f) ? rng.Range(35, 90) : rng.Range(8, 18);
        Sparkle(sparks, p.x + spread * std::cos(a), p.y + spread * std::sin(a), len, 4, 0,
                rng.Range(0.5f, 1.0f), 1.4f);
    }
    Screen(im, sparks, Hex(0xFFF4D0));
    return im;
}

Image StardustCorners() {
    Image im(kW, kH);
    RadialWash(im, 600, 400, 700, {{0.0f, Hex(0x5E6078)}, {1.0f, Hex(0x3A3A5E)}});
    Rng rng(891);
    Mask dust(kW, kH), sparks(kW, kH);
    // Dust and sparkles gather around the top-left corner and the point (1200, 800).
    const Point corners[2] = {{0, 0}, {1200, 800}};
    for (const Point c : corners) {
        for (int i = 0; i < 1500; ++i) {
            // Raising the draw to the power 1.4 pulls radii toward the corner, so the dust thins
            // out toward 520 px.
            const float r = 520 * std::pow(rng.Unit(), 1.4f), a = rng.Range(0, 2 * kPi);
            const float x = c.x + r * std::cos(a), y = c.y + r * std::sin(a);
            Disc(dust, x, y, rng.Range(2.0f, 4.5f), 1.5f, rng.Range(0.5f, 1));
        }
        for (int i = 0; i < 24; ++i) {
            const float r = 440 * rng.Unit(), a = rng.Range(0, 2 * kPi);
            Sparkle(sparks, c.x + r * std::cos(a), c.y + r * std::sin(a), rng.Range(30, 100), 4, 0, 1, 2.0f);
        }
        AddSpot(dust, c.x, c.y, 340, 0.6f);
    }
    Screen(im, dust, Hex(0xB8D8FF));
    Screen(im, sparks, Hex(0xFFE8FF));
    return im;
}

}  // namespace

// Variants 0 to 8 pick a named design; every other value, including negatives, draws
// StardustCorners.
Image DrawStar(int variant) {
    switch (variant) {
        case 0:
            return NightSky();
        case 1:
            return Twinkles();
        case 2:
            return GoldenBursts();
        case 3:
            return Glitter();
        case 4:
            return MilkyWay();
        case 5:
            return ShootingStars();
        case 6:
            return PaperStars();
        case 7:
            return StarTrails();
        case 8:
            return WandTrail();
        default:
            return StardustCorners();
    }
}

}  // namespace pa::tpl

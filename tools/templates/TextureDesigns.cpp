// Texture: surfaces the photo is multiplied by. Values stay mostly between 170 and 255 so that the
// photo shows through; the grain is coarse enough to survive the small cells.
#include <vector>

#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

// Fills with tint * f(x, y), where f is a brightness mostly within 0.68..1.
template <typename F>
Image Surface(Rgb tint, F f) {
    // Each pixel is tint times f clamped to 0..1, so the tint is the lightest colour a design can
    // reach.
    Image im(kW, kH);
    im.Shade([&](int x, int y, Rgb& p) { p = tint * Clamp01(f(float(x), float(y))); });
    return im;
}

// u and v count periods. Cells whose floor sum is even carry a thread running one way, and the
// rest run the other way. round = sin(across * π) is 0 at a thread's edges and 1 at its middle.
// Smooth(0, gap, round) darkens the gaps, and dip shades along the thread. For period 10 at (5,
// 2): u = 0.5, v = 0.2, warp, round = 1 and dip ≈ 0.94.
float Weave(float x, float y, float period, float gap) {
    // Threads over and under: alternate cells are warp and weft.
    const float u = x / period, v = y / period;
    const bool warp = (int(std::floor(u)) + int(std::floor(v))) % 2 == 0;
    const float across = warp ? u - std::floor(u) : v - std::floor(v);
    const float along = warp ? v - std::floor(v) : u - std::floor(u);
    const float round = std::sin(across * kPi);
    const float dip = 0.85f + 0.15f * std::sin(along * kPi);
    return Smooth(0, gap, round) * (0.55f + 0.45f * round) * dip;
}

Image Canvas() {
    return Surface(Hex(0xFFFBF2), [](float x, float y) {
        // Fine 10 px threads with narrow gaps, laid over broad 90 px noise.
        const float threads = Weave(x, y, 10, 0.3f);
        const float n = Fbm(x / 90, y / 90, 4, 1301);
        return 0.76f + 0.2f * threads + 0.12f * (n - 0.5f);
    });
}

// Crumpled paper: straight folds across the sheet, each turning the planes on its two sides a
// little towards and away from the light, so the sheet breaks into lit and shaded facets that
// read even on a small cell.
Image Paper() {
    // Each fold is the line nx * x + ny * y = offset through a random point. (nx, ny) is a unit
    // vector, so d is the signed distance in pixels from that line.
    struct Fold {
        float nx, ny, offset, strength;
    };
    Rng rng(1311);
    std::vector<Fold> folds;
    for (int i = 0; i < 22; ++i) {
        const float a = rng.Range(0, kPi), x = rng.Range(0, kW), y = rng.Range(0, kH);
        const float nx = std::cos(a), ny = std::sin(a);
        folds.push_back({nx, ny, nx * x + ny * y, rng.Range(0.025f, 0.055f)});
    }
    return Surface(Hex(0xFFF8EA), [&](float x, float y) {
        float light = 0.84f;
        for (const Fold& f : folds) {
            const float d = f.nx * x + f.ny * y - f.offset;
            // Each fold lightens one side and darkens the other by its strength. The change is
            // weighted by 1 - 0.6 * Smooth(0, 120, |d|), so it is strongest near the fold. Across
            // 22 folds the signs combine into patches of different brightness.
            light += f.strength * (d > 0 ? 1.0f : -1.0f) * (1 - 0.6f * Smooth(0, 120, std::abs(d)));
            light -= 0.09f * (1 - Smooth(0, 2.2f, std::abs(d)));  // the crease itself
        }
        return light + 0.04f * (Fbm(x / 30, y / 30, 3, 1312) - 0.5f);
    });
}

// Herringbone twill: columns of diagonal ribs, leaning one way and then the other, the only
// slanted pattern of the family.
Image Linen() {
    // Columns 80 px wide alternate their lean, so ribs slope one way in even columns and the other
    // way in odd ones and meet at each column edge. A rib repeats every 34 px along y.
    constexpr float kColumn = 80, kRib = 34;
    return Surface(Hex(0xF6F0E4), [](float x, float y) {
        const int column = int(std::floor(x / kColumn));
        const float lean = column % 2 == 0 ? 1.0f : -1.0f;
        const float along = (y + lean * (x - column * kColumn)) / kRib;
        const float rib = 0.5f + 0.5f * std::sin(along * 2 * kPi);
        // seam darkens the 3 px on either side of each column boundary.
        const float seam = 1 - Smooth(0, 3, std::min(std::fmod(x, kColumn), kColumn - std::fmod(x, kColumn)));
        const float slub = Fbm(x / 200, y / 14, 3, 1323);
        return 0.7f + 0.24f * rib - 0.12f * seam + 0.08f * (slub - 0.5f);
    });
}

Image Brick() {
    // Rows are 64 px high, bricks 150 px long, and odd rows are shifted by 75. edge is the
    // distance to the nearest side of the brick. At (100, 70): row 1, bx = 25, by = 6 and edge =
    // 6, inside the mortar ramp.
    constexpr float kRow = 64, kBrick = 150, kMortar = 7;
    return Surface(Hex(0xFFE8DC), [](float x, float y) {
        const float row = std::floor(y / kRow);
        const float offset = std::fmod(row, 2.0f) * kBrick / 2;
        const float bx = std::fmod(x + offset, kBrick), by = std::fmod(y, kRow);
        const float edge = std::min(std::min(bx, kBrick - bx), std::min(by, kRow - by));
        // brickId is one value per brick, so every pixel of a brick reads the same noise and the
        // whole brick gets one tone.
        const float brickId = std::floor((x + offset) / kBrick) * 13 + row * 7;
        const float tone = 0.08f * ValueNoise(brickId, 0.5f, 1331);
        const float surface = 0.1f * Fbm(x / 12, y / 12, 3, 1332);
        // The mortar weight rises as edge drops from 7 to 3.5 and lerps toward 0.95, so joints are
        // pale. bevel shades the 6 px just inside each joint.
        const float mortar = 1 - Smooth(kMortar * 0.5f, kMortar, edge);
        const float bevel = 0.06f * Smooth(kMortar + 6, kMortar, edge);
        return Lerp(0.78f + tone + surface - bevel, 0.95f, mortar);
    });
}

Image Wood() {
    return Surface(Hex(0xFFECD4), [](float x, float y) {
        // Planks are 160 px high, and each is shifted 37 px in py so the rings do not line up
        // across planks. The ring sine repeats about every 47 px (2π * 7.5) before warping. seam
        // darkens 3 px on each side of a plank boundary.
        const float plank = std::floor(y / 160);
        const float py = y + plank * 37;
        const float warp = 28 * Fbm(x / 400, py / 90, 3, 1341);
        const float rings = 0.5f + 0.5f * std::sin((py + warp + 6 * std::sin(x / 300 + plank)) / 7.5f);
        const float grain = ValueNoise(x / 60, py / 1.8f, 1342);
        const float seam = Smooth(3, 0, std::min(std::fmod(y, 160.0f), 160 - std::fmod(y, 160.0f)));
        return 0.8f + 0.1f * rings + 0.07f * grain - 0.18f * seam;
    });
}

// Rough-cast concrete: dark pits and pale aggregate large enough to stay as specks on a cell,
// over broad damp patches.
Image Concrete() {
    // The pits and stones masks are drawn once, before Surface. The callback only reads them at
    // the pixel it is shading.
    Rng rng(1351);
    Mask pits(kW, kH), stones(kW, kH);
    for (int i = 0; i < 900; ++i)
        Disc(pits, rng.Range(0, kW), rng.Range(0, kH), rng.Range(2.5f, 7), 1.5f, rng.Range(0.6f, 1));
    for (int i = 0; i < 500; ++i)
        Disc(stones, rng.Range(0, kW), rng.Range(0, kH), rng.Range(4, 10), 2, rng.Range(0.5f, 1));
    return Surface(Hex(0xF0F0EE), [&](float x, float y) {
        const float damp = Fbm(x / 160, y / 160, 5, 1352);
        const float fine = ValueNoise(x / 3, y / 3, 1353);
        return 0.7f + 0.3f * damp + 0.05f * fine + 0.12f * stones.At(int(x), int(y)) -
               0.32f * pits.At(int(x), int(y));
    });
}

Image Leather() {
    return Surface(Hex(0xFFE8D0), [](float x, float y) {
        float second = 0;
        // The cell pattern is 30 px across, with x nudged by noise so the cell borders wander.
        // crease rises from 0 as second - first grows to 0.25, lightening cell interiors against
        // their borders.
        const float wx = x / 30 + 0.3f * ValueNoise(x / 80, y / 80, 1361);
        const float first = CellDistance(wx, y / 30, 1362, &second);
        const float crease = Smooth(0.0f, 0.25f, second - first);
        const float mottle = Fbm(x / 220, y / 220, 3, 1363);
        const float pore = ValueNoise(x / 2.5f, y / 2.5f, 1364);
        return 0.66f + 0.2f * crease + 0.1f * (1 - first) + 0.1f * (mottle - 0.5f) + 0.04f * pore;
    });
}

Image Crackle() {
    return Surface(Hex(0xFFF8EC), [](float x, float y) {
        float second = 0;
        // Both warp terms use seed 1371; x is shifted by 5 for wy so the two offsets differ.
        const float wx = x / 70 + 0.25f * Fbm(x / 40, y / 40, 2, 1371),
                    wy = y / 70 + 0.25f * Fbm(x / 40 + 5, y / 40, 2, 1371);
        const float first = CellDistance(wx, wy, 1372, &second);
        const float crack = 1 - Smooth(0.0f, 0.045f, second - first);
        float fineSecond = 0;
        // Fine cracks reuse the warped coordinates at three times the frequency, with their own
        // seed.
        const float fineFirst = CellDistance(wx * 3, wy * 3, 1373, &fineSecond);
        const float fine = 1 - Smooth(0.0f, 0.06f, fineSecond - fineFirst);
        const float age = Fbm(x / 300, y / 300, 3, 1374);
        return 0.93f - 0.28f * crack - 0.08f * fine - 0.1f * age;
    });
}

Image Burlap() {
    return Surface(Hex(0xFFEFD8), [](float x, float y) {
        // Threads are shifted by 3 times the noise and woven at a 26 px period with gap 0.7, wider
        // than the canvas gap of 0.3. The hair noise is stretched to 14 px along y against 2.5 px
        // along x.
        const float jx = x + 3 * ValueNoise(x / 30, y / 30, 1381),
                    jy = y + 3 * ValueNoise(x / 30 + 9, y / 30, 1381);
        const float threads = Weave(jx, jy, 26, 0.7f);
        const float hair = ValueNoise(x / 2.5f, y / 14, 1382);
        const float dye = Fbm(x / 240, y / 240, 3, 1383);
        return 0.64f + 0.3f * threads + 0.06f * hair + 0.08f * (dye - 0.5f);
    });
}

Image Stone() {
    return Surface(Hex(0xF6F2EC), [](float x, float y) {
        float second = 0;
        const float wx = x / 120 + 0.2f * Fbm(x / 60, y / 60, 2, 1391),
                    wy = y / 90 + 0.2f * Fbm(x / 60 + 3, y / 60, 2, 1391);
        const float first = CellDistance(wx, wy, 1392, &second);
        const float gap = Smooth(0.03f, 0.09f, second - first);
        const float face = Fbm(x / 25, y / 25, 4, 1393);
        const float dome = 1 - first * 0.35f;
        return Lerp(0.66f, 0.8f * dome + 0.14f * face + 0.06f, gap);
    });
}

}  // namespace

// Variants 0 to 8 pick a named surface; any other value gives Stone.
Image DrawTexture(int variant) {
    switch (variant) {
        case 0:
            return Canvas();
        case 1:
            return Paper();
        case 2:
            return Linen();
        case 3:
            return Brick();
        case 4:
            return Wood();
        case 5:
            return Concrete();
        case 6:
            return Leather();
        case 7:
            return Crackle();
        case 8:
            return Burlap();
        default:
            return Stone();
    }
}

}  // namespace pa::tpl

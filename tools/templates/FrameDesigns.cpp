// Frame: a frame picture and its mask (white shows the frame, black keeps the photo). Both are
// drawn from one description in height units (x 0..1.5, y 0..1) so that they line up whatever
// their pixel sizes. The picture carries frame material everywhere; inside the opening it carries
// the colour of whatever partly covers the photo (a shadow, tape, an aged tint).
#include <algorithm>

#include "Designs.h"
#include "Motifs.h"

namespace pa::tpl {

namespace {

constexpr float kRight = 1.5f;

struct FramePoint {
    float cover;  // mask value
    Rgb colour;   // frame picture
};

// Signed distance to the rectangular opening inset by the given margins (negative inside).
float Opening(float x, float y, float left, float top, float right, float bottom, float radius = 0) {
    const float hw = (kRight - left - right) / 2, hh = (1 - top - bottom) / 2;
    return RoundRectDistance(x, y, left + hw, top + hh, hw, hh, radius);
}

float Cover(float d, float px) {
    return Smooth(-px, px, d);
}  // 1 outside the opening

// Which side of the frame a point belongs to, by the nearest outer edge: 0 top, 1 right, 2 bottom, 3 left.
int Side(float x, float y) {
    const float d[4] = {y, kRight - x, 1 - y, x};
    return int(std::min_element(d, d + 4) - d);
}

// Light falls from the top left: lit sides brighter, the others in shade.
float SideLight(int side) {
    return side == 0 || side == 3 ? 1.12f : 0.82f;
}

FramePoint Wood(float x, float y, float px) {
    constexpr float b = 0.085f;
    const float d = Opening(x, y, b, b, b, b);
    const int side = Side(x, y);
    const float along = side % 2 == 0 ? x : y,
                across = side % 2 == 0 ? std::min(y, 1 - y) : std::min(x, kRight - x);
    const float t = across / b;  // 0 at the outer edge, 1 at the opening
    const float grain =
        0.5f + 0.5f * std::sin((across * 900 + 14 * Fbm(along * 6, across * 40, 3, 1501)) / 3);
    const float fibre = ValueNoise(along * 120, across * 1800, 1502);
    Rgb wood = Mix(Hex(0x5A3014), Hex(0x9A5E2C), 0.35f + 0.4f * grain + 0.25f * fibre);
    // Moulding: a rounded outer rim, a flat, and a lip falling into the opening.
    const float profile = 0.85f + 0.25f * std::cos(t * kPi * 1.6f) - 0.35f * Smooth(0.85f, 1.0f, t);
    wood = wood * (profile * SideLight(side));
    if (d < 0) return {0.55f * std::exp(d / 0.012f), Hex(0x140A04)};  // the lip's shadow on the photo
    return {Cover(d, px), wood};
}

FramePoint GoldOrnate(float x, float y, float px) {
    constexpr float b = 0.11f;
    const float d = Opening(x, y, b, b, b, b);
    if (d < 0) return {0.5f * std::exp(d / 0.01f), Hex(0x201004)};
    const int side = Side(x, y);
    const float along = side % 2 == 0 ? x : y,
                across = side % 2 == 0 ? std::min(y, 1 - y) : std::min(x, kRight - x);
    const float t = std::min(across / b, 1.0f);
    // Ridges and coves across the moulding, beads in the cove, leaves on the middle ridge.
    float height = 0.6f * std::sin(Clamp01(t / 0.18f) * kPi) +
                   0.7f * std::sin(Clamp01((t - 0.42f) / 0.3f) * kPi) +
                   0.5f * std::sin(Clamp01((t - 0.86f) / 0.14f) * kPi);
    const float bead = std::max(0.0f, std::cos(along * 160)) * std::sin(Clamp01((t - 0.2f) / 0.2f) * kPi);
    const float leaf =
        std::fabs(std::sin(along * 55 + 3 * (t - 0.57f))) * std::sin(Clamp01((t - 0.42f) / 0.3f) * kPi);
    height += 0.45f * bead + 0.35f * leaf;
    // Rosettes on the corners.
    const float cx = x < kRight / 2 ? b * 0.5f : kRight - b * 0.5f, cy = y < 0.5f ? b * 0.5f : 1 - b * 0.5f;
    const float rr = std::hypot(x - cx, y - cy);
    if (rr < b * 0.46f)
        height = 0.9f + 0.5f * std::cos(std::atan2(y - cy, x - cx) * 8) * (1 - rr / (b * 0.46f)) - rr / b;
    const float slope = std::sin(t * 25 + bead * 2 + leaf) * 0.5f;
    const float shine = Clamp01(0.35f + 0.45f * height + 0.25f * slope) * SideLight(side);
    const Rgb gold =
        Sample({{0.0f, Hex(0x3A2408)}, {0.35f, Hex(0x8A6020)}, {0.7f, Hex(0xD8AC50)}, {1.0f, Hex(0xFFF0B0)}},
               Clamp01(shine + 0.06f * (ValueNoise(x * 300, y * 300, 1511) - 0.5f)));
    return {Cover(d, px), gold};
}

FramePoint WhiteMat(float x, float y, float px) {
    constexpr float frame = 0.028f, mat = 0.125f;
    const float outer = Opening(x, y, frame, frame, frame, frame);
    const float d = Opening(x, y, mat, mat, mat, mat);
    if (d < 0) return {0.3f * std::exp(d / 0.006f), Hex(0x302820)};
    if (outer > 0) {  // thin black frame with a soft sheen
        const float sheen = 0.08f + 0.1f * Smooth(frame, 0, std::min({x, y, kRight - x, 1 - y}));
        return {Cover(d, px), Grey(sheen)};
    }
    const float bevel = 0.008f;
    const float paper = 0.94f + 0.03f * (ValueNoise(x * 500, y * 500, 1521) - 0.5f);
    Rgb colour = Hex(0xF6F3EC) * paper;
    if (d < bevel) colour = Hex(0xE8E0CC) * (SideLight(Side(x, y)) * 0.95f);  // the cut edge of the mat
    const float shadow = 0.12f * std::exp(outer / 0.01f);                     // the frame's shadow on the mat
    return {Cover(d, px), colour * (1 - shadow)};
}

FramePoint Polaroid(float x, float y, float px) {
    const float d = Opening(x, y, 0.06f, 0.065f, 0.06f, 0.24f);
    if (d < 0) return {0.25f * std::exp(d / 0.004f), Hex(0x403830)};
    const float n = ValueNoise(x * 400, y * 400, 1531) * 0.03f + Fbm(x * 6, y * 6, 3, 1532) * 0.04f;
    const float edge = 0.05f * Smooth(0.012f, 0, std::min({x, y, kRight - x, 1 - y}));
    return {Cover(d, px), Hex(0xF8F6F0) * (0.96f + n - edge)};
}

// Sprocket holes in bands of height band at the top and bottom; returns the hole's distance.
float Sprocket(float x, float y, float band, float pitch) {
    const float cy = y < 0.5f ? band / 2 : 1 - band / 2;
    const float cx = (std::floor(x / pitch) + 0.5f) * pitch;
    return RoundRectDistance(x, y, cx, cy, pitch * 0.26f, band * 0.22f, 0.008f);
}

FramePoint FilmStrip(float x, float y, float px) {
    constexpr float band = 0.15f;
    const float d = Opening(x, y, 0.03f, band, 0.03f, band, 0.012f);
    if (d < 0) return {0, Grey(0)};
    const float hole = Sprocket(x, y, band, 0.1f);
    const float cover = Cover(d, px);
    if (hole < 0) return {cover, Grey(0.97f)};
    Rgb base = Grey(0.06f + 0.04f * Fbm(x * 30, y * 30, 2, 1541));
    // Edge print: small orange marks between the holes and the frame.
    const float my = y < 0.5f ? band * 0.9f : 1 - band * 0.9f;
    if (std::fabs(y - my) < 0.008f && std::fmod(x, 0.3f) < 0.06f && std::fmod(x * 40, 1.0f) < 0.6f)
        base = Hex(0xE08A30);
    return {cover, Mix(base, Grey(0.97f), Smooth(px, -px, hole))};
}

FramePoint OldPhoto(float x, float y, float px) {
    // The paper's outline: corners rounded and frayed by wear.
    const float fray = 0.012f * Fbm(x * 40, y * 40, 3, 1551);
    const float corner = 0.045f + 0.03f * ValueNoise(x * 2, y * 2, 1552);
    const float paper = RoundRectDistance(x, y, 0.75f, 0.5f, 0.75f - 0.012f, 0.5f - 0.012f, corner) + fray;
    const float d = Opening(x, y, 0.065f, 0.065f, 0.065f, 0.065f);
    const float stain = Fbm(x * 5, y * 5, 4, 1553);
    const Rgb cream = Mix(Hex(0xEADCB8), Hex(0xB89860), Smooth(0.5f, 0.8f, stain));
    if (paper > 0) return {1, Mix(cream, Hex(0x2A1E14), Smooth(-px, px, paper))};
    // A crease across the lower right corner, pale where the emulsion cracked.
    const float crease = std::fabs((x - 1.1f) * 0.8f + (y - 0.9f)) - 0.002f;
    const float creaseCover = 0.7f * Smooth(0.004f, 0, crease) * Smooth(0.95f, 1.25f, x + y * 0.5f);
    if (d < 0) {
        // An aged tint over the photo, heavier where the paper is stained.
        const float age = 0.28f + 0.18f * Smooth(0.55f, 0.9f, stain);
        return {std::max(age, creaseCover), Mix(Hex(0xA88458), Hex(0xF0E8D8), creaseCover)};
    }
    return {1, Mix(cream * (0.95f + 0.05f * ValueNoise(x * 300, y * 300, 1554)), Hex(0xF8F0E0), creaseCover)};
}

FramePoint NegativeDouble(float x, float y, float px) {
    constexpr float band = 0.14f;
    const float left = Opening(x, y, 0.025f, band, kRight / 2 + 0.015f, band, 0.01f);
    const float right = Opening(x, y, kRight / 2 + 0.015f, band, 0.025f, band, 0.01f);
    const float d = std::min(left, right);
    if (d < 0) return {0.18f, Hex(0xD07838)};  // the orange cast of the film base over the picture
    const float hole = Sprocket(x, y, band, 0.083f);
    const Rgb base = Mix(Hex(0x6A2C0C), Hex(0x8A4418), Fbm(x * 20, y * 20, 2, 1561));
    if (hole < 0) return {Cover(d, px), Hex(0xFFE8C8)};
    return {Cover(d, px), Mix(base, Hex(0xFFE8C8), Smooth(px, -px, hole))};
}

// A strip of tape from (x0, y0) to (x1, y1), half-width w; returns 0..1 coverage.
float Tape(float x, float y, float x0, float y0, float x1, float y1, float w, float px) {
    const float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    const float along = ((x - x0) * dx + (y - y0) * dy) / len,
                across = std::fabs(-(x - x0) * dy + (y - y0) * dx) / len;
    // Torn ends: a zigzag along the short sides.
    const float zig = 0.006f * std::fabs(std::fmod(across * 60, 2.0f) - 1);
    const float inLength = Smooth(-px, px, along - zig) * Smooth(-px, px, len - along - zig);
    return inLength * Smooth(px, -px, across - w);
}

FramePoint Scrapbook(float x, float y, float px) {
    constexpr float b = 0.09f;
    const float print = Opening(x, y, b, b, b, b);
    const float photo = Opening(x, y, b + 0.018f, b + 0.018f, b + 0.018f, b + 0.018f);
    // Kraft paper with pink polka dots, darkened by the print's shadow.
    const float pitch = 0.07f;
    const float row = std::floor(y / pitch);
    const float ox = std::fmod(row, 2.0f) * pitch / 2;
    const float dot =
        std::hypot(std::fmod(x + ox, pitch) - pitch / 2, std::fmod(y, pitch) - pitch / 2) - 0.012f;
    Rgb colour = Mix(Hex(0xD8B890), Hex(0xC8A478), ValueNoise(x * 200, y * 200, 1571));
    colour = Mix(colour, Hex(0xF0A8B8), Smooth(px, -px, dot));
    colour = colour * (1 - 0.3f * Smooth(0.02f, 0, Opening(x - 0.006f, y - 0.008f, b, b, b, b)));
    if (print < 0) colour = Hex(0xFAF8F2);
    float cover = Cover(photo, px);
    const float tapes[2] = {Tape(x, y, 0.02f, 0.2f, 0.3f, -0.02f, 0.04f, px),
                            Tape(x, y, 1.2f, -0.02f, 1.48f, 0.2f, 0.04f, px)};
    for (const float t : tapes) {
        if (t <= 0) continue;
        const Rgb tape = Hex(0xF4ECC8) * (0.94f + 0.06f * ValueNoise(x * 600, y * 90, 1572));
        colour = Mix(colour, tape, t * (cover > 0.5f ? 0.7f : 1.0f));
        cover = std::max(cover, 0.72f * t);
    }
    return {cover, colour};
}

FramePoint PaintedBorder(float x, float y, float px) {
    constexpr float b = 0.085f;
    const int side = Side(x, y);
    const float along = side % 2 == 0 ? x : y;
    const float across = side % 2 == 0 ? y : x;
    // The brush leaves a ragged inner edge, streaked along its direction.
    const float ragged = 0.03f * (Fbm(along * 9, 0.5f + float(side), 4, 1581) - 0.5f) +
                         0.012f * (ValueNoise(along * 2.5f, across * 90, 1582) - 0.5f);
    const float d = Opening(x, y, b, b, b, b, 0.02f) + ragged;
    const float streak = ValueNoise(along * 3, across * 140, 1583);
    const Rgb paint =
        Mix(Hex(0x163E4A), Hex(0x2E6E78), 0.3f + 0.5f * streak) * (0.9f + 0.15f * SideLight(side));
    // Bristle gaps near the edge let some photo through.
    const float bristles = Smooth(0.3f, 0.6f, streak + Smooth(0.0f, 0.03f, d));
    return {Cover(d, 2 * px) * (d < 0.03f ? bristles : 1.0f), paint};
}

FramePoint ShadowBox(float x, float y, float px) {
    constexpr float frame = 0.07f, depth = 0.045f;
    const float outer = Opening(x, y, frame, frame, frame, frame);
    const float d = Opening(x, y, frame + depth, frame + depth, frame + depth, frame + depth);
    if (d < 0) {
        // The box's shadow falls on the photo from the top and left.
        const float fromTop = y - (frame + depth), fromLeft = x - (frame + depth);
        const float shadow = 0.85f * std::max(std::exp(-fromTop / 0.035f), std::exp(-fromLeft / 0.035f)) +
                             0.5f * std::exp(d / 0.015f);
        return {Clamp01(shadow), Hex(0x060606)};
    }
    if (outer < 0) {
        // The inner walls: the top wall in shadow, the bottom one lit.
        const int side = Side(x, y);
        const float wall[4] = {0.1f, 0.2f, 0.34f, 0.14f};
        return {Cover(d, px), Grey(wall[side] * (0.9f + 0.2f * Smooth(0, -depth, outer)))};
    }
    const float edge = std::min({x, y, kRight - x, 1 - y});
    return {1, Grey(0.13f + 0.1f * Smooth(0.012f, 0, edge) + 0.02f * ValueNoise(x * 300, y * 300, 1591))};
}

FramePoint FrameAt(int variant, float x, float y, float px) {
    switch (variant) {
        case 0:
            return Wood(x, y, px);
        case 1:
            return GoldOrnate(x, y, px);
        case 2:
            return WhiteMat(x, y, px);
        case 3:
            return Polaroid(x, y, px);
        case 4:
            return FilmStrip(x, y, px);
        case 5:
            return OldPhoto(x, y, px);
        case 6:
            return NegativeDouble(x, y, px);
        case 7:
            return Scrapbook(x, y, px);
        case 8:
            return PaintedBorder(x, y, px);
        default:
            return ShadowBox(x, y, px);
    }
}

}  // namespace

Image DrawFramePicture(int variant) {
    Image im(kW, kH);
    const float unit = 1.0f / kH;
    im.Shade([&](int x, int y, Rgb& p) {
        p = FrameAt(variant, (float(x) + 0.5f) * unit, (float(y) + 0.5f) * unit, unit).colour;
    });
    return im;
}

Mask DrawFrameMask(int variant) {
    Mask m(kMaskW, kMaskH);
    const float unit = 1.0f / kMaskH;
    ShadeMask(m, [&](int x, int y, float& v) {
        v = Clamp01(FrameAt(variant, (float(x) + 0.5f) * unit, (float(y) + 0.5f) * unit, unit).cover);
    });
    return m;
}

}  // namespace pa::tpl

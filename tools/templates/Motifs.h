#pragma once
// Motifs several families share: washes, vignettes, flares, rays, clouds and fields of small lights.
#include <initializer_list>

#include "Draw.h"

namespace pa::tpl {

struct Stop {
    float at;
    Rgb colour;
};
Rgb Sample(std::initializer_list<Stop> stops, float t);

// Linear gradient along the direction angle (0 = left to right, pi/2 = top to bottom).
void LinearWash(Image& image, std::initializer_list<Stop> stops, float angle = kPi / 2);
// Radial gradient around (cx, cy); t = distance / radius, stretched by aspect horizontally.
void RadialWash(Image& image, float cx, float cy, float radius, std::initializer_list<Stop> stops,
                float aspect = 1.5f);
// Darkens toward the corners: mix toward colour by strength, starting at inner (0..1 of the half-diagonal).
void Vignette(Image& image, float strength, float inner = 0.45f, Rgb colour = {});
// Film grain of the given amplitude, the same in all channels.
void Grain(Image& image, float amount, std::uint64_t seed);

// A photographic lens flare from a bright source at (sx, sy): glow, halo, streak and a chain of
// ghosts through the picture centre.
struct FlareStyle {
    Rgb tint = Hex(0xFFD9A0);
    float size = 1;       // scales the source glow and ghosts
    float streak = 0.5f;  // strength of the horizontal streak
    Rgb streakTint = Hex(0x9FC8FF);
    float halo = 0.35f;  // strength of the rainbow halo ring
    int ghosts = 7;
    bool hexGhosts = false;
    int spikes = 0;  // starburst spikes around the source
};
void LensFlare(Image& image, float sx, float sy, const FlareStyle& style, std::uint64_t seed);

// Soft rays fanning from (sx, sy); count rays of random widths, fading with distance.
void SunRays(Image& image, float sx, float sy, Rgb colour, int count, float strength, float reach,
             std::uint64_t seed, float spread = 2 * kPi, float direction = 0);
// Soft cloud cover 0..1 from noise: scale in pixels per noise cell, coverage 0..1.
Mask Clouds(int width, int height, float scale, float coverage, std::uint32_t seed, float softness = 0.25f);

// Random lens-bokeh discs in the given colours within a box; each colour is screened as one layer
// so that overlapping discs mix like light.
struct BokehStyle {
    int count = 40;
    float minRadius = 10, maxRadius = 40;
    float strength = 0.5f;
    float x0 = 0, y0 = 0, x1 = 1200, y1 = 800;
    int blur = 0;
};
void BokehField(Image& image, const BokehStyle& style, std::initializer_list<Rgb> colours,
                std::uint64_t seed);
// Many sparkles, most small and a few large.
void SparkleField(Image& image, int count, float minLen, float maxLen, Rgb colour, float strength,
                  std::uint64_t seed, int rays = 4);

// A smooth closed or open curve through points (Catmull-Rom), sampled every step pixels.
std::vector<Point> SmoothCurve(std::initializer_list<Point> points, float step, bool closed = false);
std::vector<Point> SmoothCurve(const std::vector<Point>& points, float step, bool closed = false);
// Strokes a polyline into a mask with a gaussian half-width, by maximum.
void Stroke(Mask& m, const std::vector<Point>& line, float width, float value = 1);
// A glowing line: thin bright core plus wide dim glow, screened in colour.
void GlowLine(Image& image, const std::vector<Point>& line, Rgb colour, float width, float strength = 1);

}  // namespace pa::tpl

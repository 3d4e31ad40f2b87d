#pragma once
// Small drawing kit for the template designs: float pictures and masks, a seeded generator, value
// noise, soft shapes and glows. Everything is deterministic: no clock, no library distributions.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "effects/Bitmap24.h"

namespace pa::tpl {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
constexpr Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
constexpr Rgb operator-(Rgb a, Rgb b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
constexpr Rgb operator*(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
constexpr Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
constexpr Rgb Mix(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}
// 0xRRGGBB as written in colour pickers.
constexpr Rgb Hex(std::uint32_t rrggbb) {
    return {float((rrggbb >> 16) & 0xFF) / 255.0f, float((rrggbb >> 8) & 0xFF) / 255.0f,
            float(rrggbb & 0xFF) / 255.0f};
}
constexpr Rgb Grey(float v) {
    return {v, v, v};
}
// Hue 0..1 around the colour wheel at full saturation and value.
Rgb HueColour(float hue);

constexpr float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

inline constexpr float kPi = 3.14159265358979f;

// splitmix64: the same sequence everywhere for a given seed.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    float Unit() { return float(Next() >> 40) / float(1u << 24); }  // [0, 1)
    float Range(float low, float high) { return low + (high - low) * Unit(); }
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
    bool Chance(float p) { return Unit() < p; }

  private:
    std::uint64_t state_;
};

// Smooth lattice noise in [0, 1]; one unit of x or y is one lattice cell.
float ValueNoise(float x, float y, std::uint32_t seed);
// Octaves of value noise, normalised to [0, 1].
float Fbm(float x, float y, int octaves, std::uint32_t seed, float gain = 0.5f);
// Distance to the nearest of jittered cell points (cellular noise), in cell units.
float CellDistance(float x, float y, std::uint32_t seed, float* second = nullptr);

// A single-channel layer, 0..1, used for coverage, glow strength and the masks themselves.
class Mask {
  public:
    Mask(int width, int height, float fill = 0);
    int Width() const { return width_; }
    int Height() const { return height_; }
    float& At(int x, int y) { return v_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    float At(int x, int y) const { return v_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    std::span<float> Values() { return v_; }
    std::span<const float> Values() const { return v_; }

  private:
    int width_, height_;
    std::vector<float> v_;
};

// A float RGB picture, 0..1 per channel.
class Image {
  public:
    Image(int width, int height, Rgb fill = {});
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb& At(int x, int y) { return p_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    const Rgb& At(int x, int y) const { return p_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }

    // Calls f(x, y, pixel) for every pixel, top row first.
    template <typename F>
    void Shade(F f) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) f(x, y, At(x, y));
    }

  private:
    int width_, height_;
    std::vector<Rgb> p_;
};

template <typename F>
void ShadeMask(Mask& m, F f) {
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x) f(x, y, m.At(x, y));
}

// ---- Layers combined into a picture ----
// 1 - (1 - pixel)(1 - gain * m * colour): light added without ever clipping hard.
void Screen(Image& image, const Mask& m, Rgb colour, float gain = 1);
// Paints colour with opacity m.
void Over(Image& image, const Mask& m, Rgb colour, float opacity = 1);
// Darkens: pixel * mix(1, colour, m).
void Multiply(Image& image, const Mask& m, Rgb colour);

// ---- Stamps into a mask (combined with the existing value by maximum unless said) ----
// Gaussian spot exp(-(d/r)^2) of peak strength, added.
void AddSpot(Mask& m, float cx, float cy, float radius, float strength = 1);
// Elliptic gaussian with radii rx, ry turned by angle (radians), added.
void AddSpotEllipse(Mask& m, float cx, float cy, float rx, float ry, float angle, float strength = 1);
// Flat disc with a soft edge (soft pixels wide), combined by maximum.
void Disc(Mask& m, float cx, float cy, float radius, float soft, float value = 1);
// A lens-bokeh disc: flat body, brighter rim, soft edge; added.
void Bokeh(Mask& m, float cx, float cy, float radius, float strength, float rim = 0.35f);
// Gaussian ring of the given radius and half-width, added.
void AddRing(Mask& m, float cx, float cy, float radius, float width, float strength = 1);
// A line segment with a gaussian cross-section of half-width w, by maximum.
void Segment(Mask& m, float x0, float y0, float x1, float y1, float width, float value = 1);
// A line whose width and value taper linearly from the start to the end, by maximum.
void TaperedSegment(Mask& m, float x0, float y0, float x1, float y1, float w0, float w1, float v0, float v1);
// A sparkle: core spot and `rays` thin spikes of length len, added.
void Sparkle(Mask& m, float cx, float cy, float len, int rays, float angle, float strength = 1,
             float thickness = 1.2f);
// Even-odd polygon with anti-aliased edges, painted by maximum.
struct Point {
    float x, y;
};
void FillPolygon(Mask& m, std::span<const Point> points, float value = 1);
// Points of a five-pointed (or n-pointed) star.
std::vector<Point> StarPoints(float cx, float cy, float outer, float inner, int points, float angle);
// Points of a heart of the given height, centred on (cx, cy).
std::vector<Point> HeartPoints(float cx, float cy, float height, float angle = 0);

// ---- Whole-layer operations ----
void Blur(Mask& m, int radius);  // three box passes, close to a gaussian of sigma ~ radius
void Blur(Image& image, int radius);
void ClampMask(Mask& m);

// Signed distance to a rounded rectangle centred on (cx, cy) with half sizes hw, hh.
float RoundRectDistance(float x, float y, float cx, float cy, float hw, float hh, float radius);

// ---- Output ----
Bitmap24 ToBitmap(const Image& image);
Bitmap24 ToBitmap(const Mask& m);  // grey
// 8-bit palette BMP with a 256-entry grey ramp: 14 + 40 byte headers, bottom-up rows padded to 4.
std::vector<std::uint8_t> EncodeGreyBmp8(const Mask& m);

}  // namespace pa::tpl

/*
 * Implements the drawing kit: colour and hashing helpers, lattice and cellular noise, stamps that
 * write soft shapes into a Mask, blend modes that apply a Mask to an Image, separable blurs, and
 * conversion to Bitmap24 or to an 8-bit grey BMP byte stream. A design builds Masks with the
 * stamps, folds them into an Image through Screen, Over or Multiply, and the catalogue then
 * encodes the result. Each stamp visits only the pixel box around its shape clipped to the mask,
 * so shapes crossing the border are cut and shapes wholly outside touch nothing. All randomness
 * comes from seeded Rng or the coordinate hash, so a seed always yields the same pixels.
 */
#include "Draw.h"

#include <algorithm>

namespace pa::tpl {

Rgb HueColour(float hue) {
    // Wraps hue into [0, 1) first, so 1.25 and -0.75 both act as 0.25.
    hue -= std::floor(hue);
    const float h = hue * 6;
    // Each channel is a clamped triangle over six sextants. Example hue 0.25: h = 1.5, r = 1.5 - 1
    // = 0.5, g = 2 - 0.5 clamps to 1, b = 2 - 2.5 clamps to 0, giving (0.5, 1, 0).
    const float r = Clamp01(std::fabs(h - 3) - 1);
    const float g = Clamp01(2 - std::fabs(h - 2));
    const float b = Clamp01(2 - std::fabs(h - 4));
    return {r, g, b};
}

std::uint64_t Rng::Next() {
    // Adds a fixed odd step to the state, then scrambles a copy with shifts and multiplies; all
    // arithmetic wraps modulo 2^64, which is defined for unsigned types. Every call advances
    // state_, so the order of calls decides which number each caller receives.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // Mixes seed and lattice coordinates into 32 bits; negative coordinates convert to unsigned,
    // so cells left of or above the origin hash like any others.
    std::uint32_t h = seed * 0x9E3779B1u ^ std::uint32_t(x) * 0x85EBCA77u ^ std::uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // Keeps the top 24 bits and divides by 2^24, so the result lies in [0, 1) and every value is
    // exact in a float.
    return float(Hash(x, y, seed) >> 8) / 16777216.0f;
}

// Clipped pixel box around a centre.
struct Box {
    int x0, y0, x1, y1;  // x1, y1 exclusive
};
Box BoxAround(const Mask& m, float minX, float minY, float maxX, float maxY) {
    // Floors the low bounds, ceils the high ones plus one for the exclusive end, then clamps to
    // the mask. A shape wholly off the mask gives x0 >= x1 or y0 >= y1, so the callers' loops run
    // zero times.
    return {std::max(0, int(std::floor(minX))), std::max(0, int(std::floor(minY))),
            std::min(m.Width(), int(std::ceil(maxX)) + 1), std::min(m.Height(), int(std::ceil(maxY)) + 1)};
}

// One running-sum box pass over n values spaced by stride, edges clamped.
void BoxPass(float* data, int n, std::size_t stride, int r, std::vector<float>& copy) {
    // The line is copied first because the output overwrites values the running sum still needs;
    // at() clamps indices so samples past either end repeat the end value.
    copy.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) copy[std::size_t(i)] = data[std::size_t(i) * stride];
    auto at = [&](int i) { return copy[std::size_t(std::clamp(i, 0, n - 1))]; };
    float sum = 0;
    // Starts with the window over -r..r centred on index 0, then each step adds the value entering
    // at i+r+1 and drops the one leaving at i-r. Example r = 1, values 3, 6, 9: windows 3+3+6,
    // 3+6+9, 6+9+9 give 4, 6, 8.
    for (int i = -r; i <= r; ++i) sum += at(i);
    const float scale = 1.0f / float(2 * r + 1);
    for (int i = 0; i < n; ++i) {
        data[std::size_t(i) * stride] = sum * scale;
        sum += at(i + r + 1) - at(i - r);
    }
}

}  // namespace

float ValueNoise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = std::int32_t(fx), iy = std::int32_t(fy);
    const float tx = x - fx, ty = y - fy;
    // Smootherstep 6t^5 - 15t^4 + 10t^3 has zero first and second derivatives at cell borders, so
    // the blend of the four corners shows no creases; at integer x, y the corner hash comes back
    // exactly.
    const float sx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    const float sy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    const float a = HashUnit(ix, iy, seed), b = HashUnit(ix + 1, iy, seed);
    const float c = HashUnit(ix, iy + 1, seed), d = HashUnit(ix + 1, iy + 1, seed);
    // Bilinear mix of corner values that are each in [0, 1), so the result stays in [0, 1).
    return Lerp(Lerp(a, b, sx), Lerp(c, d, sx), sy);
}

float Fbm(float x, float y, int octaves, std::uint32_t seed, float gain) {
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed, offset by o * 7919, so octaves are not copies of one
        // another.
        sum += amplitude * ValueNoise(x, y, seed + std::uint32_t(o) * 7919u);
        total += amplitude;
        amplitude *= gain;
        // Rotate a little between octaves so lattice lines do not line up.
        const float nx = x * 1.6f - y * 1.2f + 5.3f, ny = x * 1.2f + y * 1.6f + 1.7f;
        x = nx;
        y = ny;
    }
    // Dividing by the summed amplitudes keeps the range of a single octave; with gain 0.5 and
    // three octaves the weights 1, 0.5 and 0.25 sum to 1.75.
    return sum / total;
}

float CellDistance(float x, float y, std::uint32_t seed, float* second) {
    const auto ix = std::int32_t(std::floor(x)), iy = std::int32_t(std::floor(y));
    // No distance within the 3x3 block reaches 9 (the farthest is under 3), so with nine
    // candidates both values are always replaced.
    float best = 9, next = 9;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            // One feature point per cell, jittered inside it by two hashes with different seeds;
            // only the 3x3 cells around the point's own cell are searched.
            const float px = float(ix + i) + HashUnit(ix + i, iy + j, seed);
            const float py = float(iy + j) + HashUnit(ix + i, iy + j, seed + 101u);
            const float d = std::hypot(px - x, py - y);
            if (d < best) {
                next = best;
                best = d;
            } else if (d < next) {
                next = d;
            }
        }
    // The second-nearest distance is written only when the caller passes a pointer.
    if (second) *second = next;
    return best;
}

Mask::Mask(int width, int height, float fill)
    : width_(width), height_(height), v_(std::size_t(width) * std::size_t(height), fill) {}

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), p_(std::size_t(width) * std::size_t(height), fill) {}

void Screen(Image& image, const Mask& m, Rgb colour, float gain) {
    image.Shade([&](int x, int y, Rgb& p) {
        const float k = m.At(x, y) * gain;
        // Pixels whose weighted mask is not positive are skipped, so an empty mask leaves the
        // image untouched.
        if (k <= 0) return;
        // Each channel factor is clamped, so inputs in 0..1 never leave 0..1. Example pixel 0.5
        // with k * colour 0.5: 1 - 0.5 * 0.5 = 0.75.
        p.r = 1 - (1 - p.r) * (1 - Clamp01(k * colour.r));
        p.g = 1 - (1 - p.g) * (1 - Clamp01(k * colour.g));
        p.b = 1 - (1 - p.b) * (1 - Clamp01(k * colour.b));
    });
}

void Over(Image& image, const Mask& m, Rgb colour, float opacity) {
    image.Shade([&](int x, int y, Rgb& p) {
        // Clamped weight, then a linear mix toward colour; k = 0.25 moves the pixel a quarter of
        // the way.
        const float k = Clamp01(m.At(x, y) * opacity);
        if (k > 0) p = Mix(p, colour, k);
    });
}

void Multiply(Image& image, const Mask& m, Rgb colour) {
    image.Shade([&](int x, int y, Rgb& p) {
        const float k = Clamp01(m.At(x, y));
        // Mask 0 keeps the pixel, 1 multiplies it by colour, values between blend from white;
        // there is no gain here, unlike Screen.
        if (k > 0) p = p * Mix(Grey(1), colour, k);
    });
}

void AddSpot(Mask& m, float cx, float cy, float radius, float strength) {
    AddSpotEllipse(m, cx, cy, radius, radius, 0, strength);
}

void AddSpotEllipse(Mask& m, float cx, float cy, float rx, float ry, float angle, float strength) {
    // Cut-off at three radii, where exp(-9) is about 0.0001, matches the d2 < 9 test below.
    const float reach = 3 * std::max(rx, ry);
    const Box b = BoxAround(m, cx - reach, cy - reach, cx + reach, cy + reach);
    const float c = std::cos(angle), s = std::sin(angle);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            // Rotates the offset of the pixel centre by -angle into the ellipse frame and scales
            // each axis by its radius; overlapping spots add and can exceed 1.
            const float u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
            const float d2 = u * u + v * v;
            if (d2 < 9) m.At(x, y) += strength * std::exp(-d2);
        }
}

void Disc(Mask& m, float cx, float cy, float radius, float soft, float value) {
    const float reach = radius + soft;
    const Box b = BoxAround(m, cx - reach, cy - reach, cx + reach, cy + reach);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            // The fade runs from radius - soft/2 to radius + soft/2 + 0.5. Example radius 10, soft
            // 4: full value up to d = 8, zero from d = 12.5; taking the maximum keeps repeated
            // discs from brightening.
            const float k = value * (1 - Smooth(radius - soft * 0.5f, radius + soft * 0.5f + 0.5f, d));
            if (k > m.At(x, y)) m.At(x, y) = k;
        }
}

void Bokeh(Mask& m, float cx, float cy, float radius, float strength, float rim) {
    // The edge is at least 1.5 px wide or 8% of the radius, whichever is larger.
    const float soft = std::max(1.5f, radius * 0.08f);
    const float reach = radius + soft;
    const Box b = BoxAround(m, cx - reach, cy - reach, cx + reach, cy + reach);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            const float body = 1 - Smooth(radius - soft, radius + 0.5f, d);
            if (body <= 0) continue;
            const float edge = Smooth(radius * 0.55f, radius, d);
            // Weight rises from 0.75 at the centre to 0.75 + rim at the edge, starting at 55% of
            // the radius; rim 0.35 gives 1.1 on the rim.
            m.At(x, y) += strength * body * (0.75f + rim * edge);
        }
}

void AddRing(Mask& m, float cx, float cy, float radius, float width, float strength) {
    const float reach = radius + 3 * width;
    const Box b = BoxAround(m, cx - reach, cy - reach, cx + reach, cy + reach);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            // Gaussian across the circle in units of width, cut at three widths, which matches
            // reach above.
            const float u = (d - radius) / width;
            if (u * u < 9) m.At(x, y) += strength * std::exp(-u * u);
        }
}

void TaperedSegment(Mask& m, float x0, float y0, float x1, float y1, float w0, float w1, float v0, float v1) {
    const float reach = 3 * std::max(w0, w1);
    const Box b = BoxAround(m, std::min(x0, x1) - reach, std::min(y0, y1) - reach, std::max(x0, x1) + reach,
                            std::max(y0, y1) + reach);
    const float dx = x1 - x0, dy = y1 - y0;
    // Floored so a zero-length segment becomes a round spot at (x0, y0) instead of dividing by
    // zero.
    const float len2 = std::max(1e-6f, dx * dx + dy * dy);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const float px = float(x) + 0.5f - x0, py = float(y) + 0.5f - y0;
            // Clamping t to 0..1 projects pixels beyond either end onto that end, giving round
            // caps; width and value are then read at the same t.
            const float t = Clamp01((px * dx + py * dy) / len2);
            const float ex = px - t * dx, ey = py - t * dy;
            const float w = Lerp(w0, w1, t);
            const float u2 = (ex * ex + ey * ey) / (w * w);
            if (u2 >= 9) continue;
            const float k = Lerp(v0, v1, t) * std::exp(-u2);
            if (k > m.At(x, y)) m.At(x, y) = k;
        }
}

void Segment(Mask& m, float x0, float y0, float x1, float y1, float width, float value) {
    TaperedSegment(m, x0, y0, x1, y1, width, width, value, value);
}

void Sparkle(Mask& m, float cx, float cy, float len, int rays, float angle, float strength, float thickness) {
    const Box b = BoxAround(m, cx - len, cy - len, cx + len, cy + len);
    std::vector<float> cs(static_cast<std::size_t>(rays)), sn(static_cast<std::size_t>(rays));
    for (int k = 0; k < rays; ++k) {
        // Rays are spaced evenly around the full circle, starting at angle.
        const float a = angle + 2 * kPi * float(k) / float(rays);
        cs[std::size_t(k)] = std::cos(a);
        sn[std::size_t(k)] = std::sin(a);
    }
    // The core spot is at least 1 px wide or 7% of len.
    const float core = std::max(1.0f, len * 0.07f);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d2 = dx * dx + dy * dy;
            if (d2 > len * len) continue;
            float v = std::exp(-d2 / (core * core));
            for (int k = 0; k < rays; ++k) {
                const float along = dx * cs[std::size_t(k)] + dy * sn[std::size_t(k)];
                // Only rays pointing toward this pixel contribute, so each spike runs one way from
                // the centre.
                if (along <= 0) continue;
                const float perp = -dx * sn[std::size_t(k)] + dy * cs[std::size_t(k)];
                const float f = 1 - along / len;
                // f is 1 at the centre and 0 at the tip, so a spike narrows from 1.65 * thickness
                // to 0.35 * thickness while its strength falls as f^2.
                const float w = thickness * (0.35f + 1.3f * f);
                v += f * f * std::exp(-perp * perp / (w * w));
            }
            m.At(x, y) += strength * v;
        }
}

void FillPolygon(Mask& m, std::span<const Point> points, float value) {
    // Fewer than three points enclose nothing, and the mask is left unchanged.
    if (points.size() < 3) return;
    float minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(m.Height() - 1, int(std::ceil(maxY)));
    const int w = m.Width();
    // One spare cell, because a span clamped to end at x = w writes its partial end into index w,
    // which is never read back.
    std::vector<float> cover(std::size_t(w) + 1);
    std::vector<float> xs;
    constexpr int kSub = 4;
    for (int y = y0; y <= y1; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        bool any = false;
        for (int s = 0; s < kSub; ++s) {
            const float sy = float(y) + (float(s) + 0.5f) / kSub;
            xs.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Point a = points[i], b = points[(i + 1) % points.size()];
                // Half-open crossing test: a vertex on the scanline counts once and horizontal
                // edges never count, so crossings come in pairs and sorted pairs are the inside
                // spans (even-odd).
                if ((a.y <= sy) != (b.y <= sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                // Spans are clamped to [0, w]; each covered cell gets its overlap divided by kSub.
                // Example span 2.25..4.5: cell 2 gets 0.75/4, cell 3 gets 1/4, cell 4 gets 0.5/4.
                const float a = std::clamp(xs[i], 0.0f, float(w)), b = std::clamp(xs[i + 1], 0.0f, float(w));
                if (b <= a) continue;
                any = true;
                const int ia = int(a), ib = int(b);
                // A span inside a single pixel adds only its own width.
                if (ia == ib) {
                    cover[std::size_t(ia)] += (b - a) / kSub;
                    continue;
                }
                cover[std::size_t(ia)] += (float(ia + 1) - a) / kSub;
                for (int x = ia + 1; x < ib; ++x) cover[std::size_t(x)] += 1.0f / kSub;
                cover[std::size_t(ib)] += (b - float(ib)) / kSub;
            }
        }
        // Rows with no span skip the write loop; others are combined by maximum, scaled by value.
        if (!any) continue;
        for (int x = 0; x < w; ++x) {
            const float k = Clamp01(cover[std::size_t(x)]) * value;
            if (k > m.At(x, y)) m.At(x, y) = k;
        }
    }
}

std::vector<Point> StarPoints(float cx, float cy, float outer, float inner, int points, float angle) {
    std::vector<Point> p;
    for (int i = 0; i < 2 * points; ++i) {
        // 2 * points vertices spaced pi/points apart, alternating outer and inner radius; the
        // first outer vertex points toward smaller y, the top row.
        const float a = angle - kPi / 2 + kPi * float(i) / float(points);
        const float r = (i % 2 == 0) ? outer : inner;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

std::vector<Point> HeartPoints(float cx, float cy, float height, float angle) {
    std::vector<Point> p;
    const float k = height / 30.0f;  // the curve spans about 30 units from tip to lobes
    const float c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < 96; ++i) {
        const float t = 2 * kPi * float(i) / 96;
        const float st = std::sin(t);
        // Samples the parametric heart at 96 steps; y is negated so the tip, at t = pi and y =
        // 19.5 units before scaling, points toward larger y.
        const float x = 16 * st * st * st;
        const float y =
            -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) + 2.5f;
        // Rotates by angle, then scales by k about (cx, cy).
        p.push_back({cx + k * (x * c - y * s), cy + k * (x * s + y * c)});
    }
    return p;
}

void Blur(Mask& m, int radius) {
    // A radius below 1 leaves the mask unchanged.
    if (radius < 1) return;
    std::vector<float> copy;
    float* data = m.Values().data();
    const auto w = std::size_t(m.Width());
    // Three rounds of row then column box passes, in place; one copy buffer is reused, so cost per
    // pass does not grow with radius.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < m.Height(); ++y) BoxPass(data + std::size_t(y) * w, m.Width(), 1, radius, copy);
        for (int x = 0; x < m.Width(); ++x) BoxPass(data + std::size_t(x), m.Height(), w, radius, copy);
    }
}

void Blur(Image& image, int radius) {
    // Splits the image into three channel masks, blurs each, then writes them back; needs three
    // extra full-size masks.
    Mask channel[3] = {Mask(image.Width(), image.Height()), Mask(image.Width(), image.Height()),
                       Mask(image.Width(), image.Height())};
    image.Shade([&](int x, int y, Rgb& p) {
        channel[0].At(x, y) = p.r;
        channel[1].At(x, y) = p.g;
        channel[2].At(x, y) = p.b;
    });
    for (Mask& c : channel) Blur(c, radius);
    image.Shade([&](int x, int y, Rgb& p) {
        p = {channel[0].At(x, y), channel[1].At(x, y), channel[2].At(x, y)};
    });
}

void ClampMask(Mask& m) {
    // Cuts sums above 1 left by the additive stamps, and negatives to 0.
    for (float& v : m.Values()) v = Clamp01(v);
}

float RoundRectDistance(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    const float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // Negative inside, zero on the edge, positive outside. Example centre 0, hw = hh = 10, radius
    // 2, point (13, 0): qx = 5, qy = -8, outside = 5, giving 5 - 2 = 3 px outside.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

namespace {
std::uint8_t Byte(float v) {
    // Clamps, then rounds to nearest: 0.5 gives 127.5, which rounds to 128.
    return std::uint8_t(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

Bitmap24 ToBitmap(const Image& image) {
    Bitmap24 out(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        std::uint8_t* row = out.RowPtr(y);
        for (int x = 0; x < image.Width(); ++x, row += 3) {
            const Rgb& p = image.At(x, y);
            // Channels are written blue, green, red within each 3-byte pixel.
            row[0] = Byte(p.b);
            row[1] = Byte(p.g);
            row[2] = Byte(p.r);
        }
    }
    return out;
}

Bitmap24 ToBitmap(const Mask& m) {
    Bitmap24 out(m.Width(), m.Height());
    for (int y = 0; y < m.Height(); ++y) {
        std::uint8_t* row = out.RowPtr(y);
        // The same byte goes to all three channels, so the mask comes out grey.
        for (int x = 0; x < m.Width(); ++x, row += 3) row[0] = row[1] = row[2] = Byte(m.At(x, y));
    }
    return out;
}

namespace {
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    // Little-endian byte order, as BMP headers use.
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
}  // namespace

std::vector<std::uint8_t> EncodeGreyBmp8(const Mask& m) {
    // Rows are padded to a multiple of 4 bytes: width 841 takes 844.
    const std::size_t rowBytes = (std::size_t(m.Width()) + 3) / 4 * 4;
    // File header 14 plus info header 40 plus 256 palette entries of 4 bytes gives 1078. Fields
    // not set below, such as compression, stay zero from the initial fill.
    const std::size_t dataOffset = 14 + 40 + 256 * 4;
    const std::size_t size = dataOffset + rowBytes * std::size_t(m.Height());
    std::vector<std::uint8_t> out(size, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, std::uint32_t(size));
    Put32(out, 10, std::uint32_t(dataOffset));
    Put32(out, 14, 40);
    Put32(out, 18, std::uint32_t(m.Width()));
    Put32(out, 22, std::uint32_t(m.Height()));  // positive: rows stored bottom-up
    Put16(out, 26, 1);
    Put16(out, 28, 8);
    Put32(out, 34, std::uint32_t(rowBytes * std::size_t(m.Height())));
    Put32(out, 38, 2835);  // 72 dpi
    Put32(out, 42, 2835);
    Put32(out, 46, 256);
    for (std::size_t i = 0; i < 256; ++i) {
        const std::size_t at = 54 + 4 * i;
        // Each entry holds blue, green and red equal to its index, so a pixel byte reads directly
        // as grey level.
        out[at] = out[at + 1] = out[at + 2] = std::uint8_t(i);
    }
    for (int y = 0; y < m.Height(); ++y) {
        // Mask row 0 goes to the last file row, matching the positive height.
        const std::size_t row = dataOffset + std::size_t(m.Height() - 1 - y) * rowBytes;
        for (int x = 0; x < m.Width(); ++x) out[row + std::size_t(x)] = Byte(m.At(x, y));
    }
    return out;
}

}  // namespace pa::tpl

/*
 * Shared drawing motifs built on Image and Mask. Gradients map each pixel to a position t and look
 * up a colour in a sorted list of stops. Lights, rays, clouds and lines are first built as float
 * coverage in a Mask, then screened onto the image in one colour. Each random motif takes a seed
 * and makes its own Rng. Its output therefore depends only on its arguments and on the order in
 * which it draws numbers, and reordering those draws changes the picture.
 */
#include "Motifs.h"

#include <algorithm>

namespace pa::tpl {

// Stops must be non-empty and sorted by at, since the first one is dereferenced unchecked. Below
// the first stop the result is its colour, and past the last it is the last colour. In between,
// the first stop whose at reaches t and the stop before it are blended. With stops
// {0,A},{0.45,B},{1,C} and t = 0.7, the pair is B and C, blended by Smooth(0.45, 1, 0.7).
Rgb Sample(std::initializer_list<Stop> stops, float t) {
    const Stop* first = stops.begin();
    if (t <= first->at) return first->colour;
    for (const Stop* s = first + 1; s != stops.end(); ++s)
        if (t <= s->at) {
            const Stop* p = s - 1;
            return Mix(p->colour, s->colour, Smooth(p->at, s->at, t));
        }
    return (stops.end() - 1)->colour;
}

void LinearWash(Image& image, std::initializer_list<Stop> stops, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Project the corners so that t runs 0..1 across the whole picture in that direction.
    const float w = float(image.Width()), h = float(image.Height());
    // Each corner's projection onto (c, s). At angle pi/2, c is about 0 and s is 1, so the corners
    // give about 0, 0, h, h and t is y / h.
    const float corners[4] = {0, w * c, h * s, w * c + h * s};
    const float lo = *std::min_element(corners, corners + 4), hi = *std::max_element(corners, corners + 4);
    image.Shade(
        [&](int x, int y, Rgb& p) { p = Sample(stops, ((float(x) * c + float(y) * s) - lo) / (hi - lo)); });
}

// Only dx is divided by aspect, so with aspect 1.5 t reaches 1 at 1.5 * radius sideways but at
// radius vertically. Beyond that, t > 1 samples the last stops, which is why callers put stops
// past 1.
void RadialWash(Image& image, float cx, float cy, float radius, std::initializer_list<Stop> stops,
                float aspect) {
    image.Shade([&](int x, int y, Rgb& p) {
        const float dx = (float(x) - cx) / aspect, dy = float(y) - cy;
        p = Sample(stops, std::sqrt(dx * dx + dy * dy) / radius);
    });
}

// u and v run -1..1 from the centre, so d is 1 in the corners and about 0.707 at the middle of
// each edge. The ramp ends at 1.05, so even the corners get slightly less than the full strength.
void Vignette(Image& image, float strength, float inner, Rgb colour) {
    const float cx = float(image.Width()) / 2, cy = float(image.Height()) / 2;
    image.Shade([&](int x, int y, Rgb& p) {
        const float u = (float(x) - cx) / cx, v = (float(y) - cy) / cy;
        const float d = std::sqrt((u * u + v * v) / 2);
        p = Mix(p, colour, strength * Smooth(inner, 1.05f, d));
    });
}

void Grain(Image& image, float amount, std::uint64_t seed) {
    Rng rng(seed);
    // One draw per pixel gives the same grey offset in all channels, scaled by 2 * amount about
    // rng.Unit() - 0.5. The pattern therefore depends on the order in which Shade visits pixels.
    image.Shade([&](int, int, Rgb& p) { p = p + Grey((rng.Unit() - 0.5f) * 2 * amount); });
}

void LensFlare(Image& image, float sx, float sy, const FlareStyle& st, std::uint64_t seed) {
    const int w = image.Width(), h = image.Height();
    Rng rng(seed);
    Mask glow(w, h);
    AddSpot(glow, sx, sy, 300 * st.size, 0.55f);
    AddSpot(glow, sx, sy, 100 * st.size, 1.0f);
    Screen(image, glow, st.tint);
    Mask core(w, h);
    AddSpot(core, sx, sy, 22 * st.size, 1.2f);
    // The spike angle is drawn only when spikes > 0. Turning spikes on or off therefore shifts
    // every later draw, and so moves the ghosts.
    if (st.spikes > 0)
        Sparkle(core, sx, sy, 330 * st.size, st.spikes, rng.Range(0, kPi), 0.55f, 2.2f * st.size);
    Screen(image, core, Mix(st.tint, Grey(1), 0.7f));
    if (st.streak > 0) {
        Mask streak(w, h);
        AddSpotEllipse(streak, sx, sy, 700 * st.size, 4.5f * st.size, 0, st.streak);
        AddSpotEllipse(streak, sx, sy, 250 * st.size, 14 * st.size, 0, st.streak * 0.4f);
        Screen(image, streak, st.streakTint);
    }
    if (st.halo > 0) {
        const float r = 190 * st.size;
        const Rgb channels[3] = {{1, 0.2f, 0.1f}, {0.2f, 1, 0.3f}, {0.1f, 0.3f, 1}};
        for (int c = 0; c < 3; ++c) {
            Mask ring(w, h);
            // The three channel rings have radii 1.05r, 1.0r and 0.95r, which splits the halo into
            // colour fringes.
            AddRing(ring, sx, sy, r * (1.05f - 0.05f * float(c)), 9 * st.size, st.halo);
            Screen(image, ring, channels[c]);
        }
    }
    // Ghosts sit on the line from the source through the centre, mostly beyond it.
    const float vx = float(w) / 2 - sx, vy = float(h) / 2 - sy;
    const Rgb palette[5] = {Hex(0x7FE0A0), Hex(0xB090FF), Hex(0xFFB060), Hex(0x70B0FF), Hex(0xFF80B0)};
    for (int g = 0; g < st.ghosts; ++g) {
        // t = 1 is the picture centre. With 7 ghosts, g = 0 and a jitter of 0.5, t = 0.35 + 1.9 *
        // 0.5 / 7 ≈ 0.49. Over all g, t spans about 0.38..2.22.
        const float t = 0.35f + 1.9f * (float(g) + rng.Range(0.1f, 0.9f)) / float(st.ghosts);
        const float gx = sx + vx * t, gy = sy + vy * t;
        const float r = st.size * rng.Range(12, 75);
        Mask ghost(w, h);
        if (st.hexGhosts) {
            std::vector<Point> hex;
            for (int k = 0; k < 6; ++k)
                hex.push_back({gx + r * std::cos(kPi / 3 * float(k) + 0.3f),
                               gy + r * std::sin(kPi / 3 * float(k) + 0.3f)});
            FillPolygon(ghost, hex, rng.Range(0.18f, 0.36f));
            Blur(ghost, 2);
        } else {
            Bokeh(ghost, gx, gy, r, rng.Range(0.16f, 0.34f), 0.6f);
        }
        Screen(image, ghost, palette[rng.Below(5)]);
    }
    Mask dot(w, h);
    // t = 2 places the dot at the source's mirror point through the centre: (w - sx, h - sy).
    AddSpot(dot, sx + vx * 2, sy + vy * 2, 26 * st.size, 0.35f);
    Screen(image, dot, st.tint);
}

void SunRays(Image& image, float sx, float sy, Rgb colour, int count, float strength, float reach,
             std::uint64_t seed, float spread, float direction) {
    const auto noiseSeed = std::uint32_t(seed);
    // Noise is sampled at the unit direction times k, so the value depends only on the angle and
    // streaks outward as rays. A circle of radius k has circumference count, so about count noise
    // cells pass around the source.
    const float k = float(count) / (2 * kPi);
    Mask rays(image.Width(), image.Height());
    ShadeMask(rays, [&](int x, int y, float& v) {
        const float dx = float(x) - sx, dy = float(y) - sy;
        // The + 1 keeps the division defined at the source pixel itself.
        const float d = std::sqrt(dx * dx + dy * dy) + 1;
        const float ux = dx / d, uy = dy / d;
        float window = 1;
        if (spread < 2 * kPi) {
            const float off =
                std::acos(std::clamp(ux * std::cos(direction) + uy * std::sin(direction), -1.0f, 1.0f));
            // off is the angle between this pixel's direction and direction. Rays are full within
            // 0.3 * spread of it and gone beyond 0.5 * spread. The default spread of 2 * kPi skips
            // this window.
            window = 1 - Smooth(spread * 0.3f, spread * 0.5f, off);
        }
        // The early return leaves v as it was, so pixels outside the fan add nothing.
        if (window <= 0) return;
        // Broad soft rays with finer ones inside them.
        const float broad = ValueNoise(ux * k + 50, uy * k + 50, noiseSeed);
        const float fine = ValueNoise(ux * k * 3.1f + 80, uy * k * 3.1f + 80, noiseSeed + 1);
        const float ray = Smooth(0.3f, 0.9f, broad) * (0.55f + 0.45f * Smooth(0.2f, 0.8f, fine));
        // The rays fade as exp(-d / reach). The last factor suppresses them within 0.08 * reach of
        // the source, so the centre does not blow out.
        v = strength * window * ray * std::exp(-d / reach) * Smooth(0, reach * 0.08f, d);
    });
    Blur(rays, 3);
    Screen(image, rays, colour);
}

Mask Clouds(int width, int height, float scale, float coverage, std::uint32_t seed, float softness) {
    Mask m(width, height);
    ShadeMask(m, [&](int x, int y, float& v) {
        const float n = Fbm(float(x) / scale, float(y) / (scale * 0.7f), 5, seed);
        // Raising coverage lowers the threshold. With coverage 0.45 and softness 0.35, noise below
        // 0.2 is clear sky and above 0.9 is full cloud. The y scale is 0.7 of x, so the cells come
        // out wider than tall.
        v = Smooth(1 - coverage - softness, 1 - coverage + softness, n);
    });
    return m;
}

void BokehField(Image& image, const BokehStyle& st, std::initializer_list<Rgb> colours, std::uint64_t seed) {
    Rng rng(seed);
    std::vector<Mask> layers(colours.size(), Mask(image.Width(), image.Height()));
    for (int i = 0; i < st.count; ++i) {
        const float x = rng.Range(st.x0, st.x1), y = rng.Range(st.y0, st.y1);
        const float t = rng.Unit();
        // Squaring t favours small discs. With radii 10..40 and t = 0.5, r = 10 + 30 * 0.25 =
        // 17.5.
        const float r = Lerp(st.minRadius, st.maxRadius, t * t);
        // Discs of one colour collect in that colour's layer. Each layer is blurred once and
        // screened once, so discs overlapping within a layer add before screening.
        const std::size_t c = std::size_t(rng.Below(int(colours.size())));
        Bokeh(layers[c], x, y, r, st.strength * rng.Range(0.45f, 1.0f));
    }
    for (std::size_t c = 0; c < colours.size(); ++c) {
        if (st.blur > 0) Blur(layers[c], st.blur);
        Screen(image, layers[c], colours.begin()[c]);
    }
}

void SparkleField(Image& image, int count, float minLen, float maxLen, Rgb colour, float strength,
                  std::uint64_t seed, int rays) {
    Rng rng(seed);
    Mask m(image.Width(), image.Height());
    for (int i = 0; i < count; ++i) {
        const float x = rng.Range(0, float(image.Width())), y = rng.Range(0, float(image.Height()));
        const float t = rng.Unit();
        // Cubing t makes most sparkles short. With lengths 3..9 and t = 0.5, len = 3 + 6 * 0.125 =
        // 3.75. The stroke width below grows slowly with len.
        const float len = Lerp(minLen, maxLen, t * t * t);
        Sparkle(m, x, y, len, rays, rng.Range(-0.2f, 0.2f), strength * rng.Range(0.5f, 1.0f),
                0.9f + len * 0.02f);
    }
    Screen(image, m, colour);
}

std::vector<Point> SmoothCurve(const std::vector<Point>& pts, float step, bool closed) {
    std::vector<Point> out;
    const int n = int(pts.size());
    // Open curves repeat their end points by clamping the index. Closed curves wrap, and the
    // double modulo keeps i = -1 mapping to n - 1. pts must not be empty.
    auto at = [&](int i) {
        if (closed) return pts[std::size_t((i % n + n) % n)];
        return pts[std::size_t(std::clamp(i, 0, n - 1))];
    };
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const Point p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Steps per segment come from the chord length divided by step, with at least one. A
        // segment of 25 px at step 10 gets 2 samples.
        const int steps = std::max(1, int(std::hypot(p2.x - p1.x, p2.y - p1.y) / step));
        for (int s = 0; s < steps; ++s) {
            const float t = float(s) / float(steps), t2 = t * t, t3 = t2 * t;
            auto cr = [&](float a, float b, float c, float d) {
                // Uniform Catmull-Rom: at t = 0 this returns b, so each segment starts exactly on
                // its point. Because t < 1, the segment's end is left to the next segment or to
                // the final push.
                return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                               (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    // The end point is never produced inside the loop. A closed curve ends back on the first
    // point.
    out.push_back(closed ? pts.front() : pts.back());
    return out;
}

std::vector<Point> SmoothCurve(std::initializer_list<Point> points, float step, bool closed) {
    return SmoothCurve(std::vector<Point>(points), step, closed);
}

void Stroke(Mask& m, const std::vector<Point>& line, float width, float value) {
    // A line of fewer than two points draws nothing.
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        Segment(m, line[i].x, line[i].y, line[i + 1].x, line[i + 1].y, width, value);
}

void GlowLine(Image& image, const std::vector<Point>& line, Rgb colour, float width, float strength) {
    Mask core(image.Width(), image.Height());
    Stroke(core, line, width, strength);
    // The glow is a blurred copy of the core, with a blur radius of 4 * width but at least 2. It
    // is screened with an extra factor of 2.2. The core goes on top in the colour mixed 0.55
    // toward Grey(1).
    Mask glow = core;
    Blur(glow, std::max(2, int(width * 4)));
    Screen(image, glow, colour, 2.2f);
    Screen(image, core, Mix(colour, Grey(1), 0.55f));
}

}  // namespace pa::tpl

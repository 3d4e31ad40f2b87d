// Writes a camera-like test photo: sky, sun, hills, water and fine sensor-like noise, so the
// codecs see the detail of a real picture. Deterministic: the same bytes on every run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/JpegCodec.h"
#include "files/PictureFile.h"

namespace {

// Scrambles a 64-bit value by adding a constant and then doing two xor-shift and multiply rounds.
// Fed its own output from a fixed seed, it yields the same noise sequence on every run.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pa_make_photo OUT.jpg [WIDTH HEIGHT]\n");
        return 2;
    }
    // Width and height are read only when both are given. With just OUT.jpg and one number, 6000 x
    // 4000 is kept. std::stoi throws on text that is not a number.
    const int width = argc > 3 ? std::stoi(argv[2]) : 6000;
    const int height = argc > 3 ? std::stoi(argv[3]) : 4000;
    pa::Bitmap24 photo = pa::Bitmap24::Uninitialized(width, height);
    std::uint64_t state = 42;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = photo.RowPtr(y);
        const double v = double(y) / height;
        for (int x = 0; x < width; ++x, p += 3) {
            const double u = double(x) / width;
            // hill and shore are the fractions of the height where sky gives way to grass and
            // grass to water, and both wave with u. For example, at u = 0 the hill line sits at
            // 0.55 + 0.04 * sin(1), about 0.584.
            const double hill = 0.55 + 0.08 * std::sin(u * 9.0) + 0.04 * std::sin(u * 31.0 + 1.0);
            const double shore = 0.72 + 0.01 * std::sin(u * 57.0);
            double r, g, b;
            if (v < hill) {  // sky with a sun
                const double sun = std::exp(-((u - 0.7) * (u - 0.7) + (v - 0.25) * (v - 0.25)) * 400.0);
                r = 90 + 120 * v + 140 * sun;
                g = 140 + 80 * v + 110 * sun;
                b = 230 - 40 * v + 20 * sun;
            } else if (v < shore) {  // grass and trees with leafy detail
                const double leaf =
                    std::sin(x * 0.9) * std::sin(y * 1.3) * 18 + std::sin(x * 0.05 + y * 0.07) * 25;
                r = 60 + leaf;
                g = 110 + leaf * 1.2 + 30 * (v - hill);
                b = 40 + leaf * 0.5;
            } else {  // water with ripples
                const double ripple = std::sin(y * 0.8 + std::sin(x * 0.02) * 3) * 20;
                r = 40 + ripple;
                g = 90 + ripple;
                b = 150 + ripple * 1.5;
            }
            state = Mix(state);
            // state & 15 is 0..15, so noise runs from -8 to 7, one step more below zero than
            // above.
            const double noise = double(int(state & 15) - 8);
            const auto clamp = [](double c) { return std::uint8_t(c < 0 ? 0 : (c > 255 ? 255 : c)); };
            // Blue goes in the first byte and red in the last. Each channel is clamped to 0..255
            // before the cast.
            p[0] = clamp(b + noise);
            p[1] = clamp(g + noise * 0.8);
            p[2] = clamp(r + noise * 1.1);
        }
    }
    pa::WriteJpegFile(photo, argv[1]);
    return 0;
}

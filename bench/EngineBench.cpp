// Codecs and overlays at camera size. Run: build/bin/pa_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "effects/Overlays.h"
#include "files/BmpCodec.h"
#include "files/JpegCodec.h"

namespace pa::bench {
namespace {

void BM_DecodeJpeg(benchmark::State& state) {
    // Encoded once before the loop, so only the decoding of the camera-size file is timed.
    const auto file = EncodeJpeg(CameraPicture());
    for (auto _ : state) benchmark::DoNotOptimize(DecodeJpeg(file));
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

// A photo stored on its side: decoded and turned upright (orientation 6) as the loader reads it.
void BM_DecodeTurnedPhoto(benchmark::State& state) {
    const std::vector<std::uint8_t> plain = EncodeJpeg(CameraPicture());
    // An APP1 Exif segment holding one little-endian directory entry: Orientation (0x0112) = 6.
    const std::uint8_t exif[] = {0xFF, 0xE1, 0,    34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                                 1,    0,    0x12, 1,  3,   0,   1,   0,   0, 0, 6,   0,   0,  0, 0, 0, 0, 0};
    // The split point is fixed at 20 bytes. If the encoder's header were longer, the segment would
    // land inside it, and the orientation check below would report it.
    std::vector<std::uint8_t> file(plain.begin(), plain.begin() + 20);  // after the JFIF header
    file.insert(file.end(), std::begin(exif), std::end(exif));
    file.insert(file.end(), plain.begin() + 20, plain.end());
    // Decoded once before timing. If the orientation does not come back as 6, the benchmark is
    // reported as an error, so no untagged decode is timed.
    if (DecodeJpegPhoto(file).metadata.orientation != 6) state.SkipWithError("the photo is not tagged");
    for (auto _ : state) benchmark::DoNotOptimize(DecodeJpegPhoto(file));
}
BENCHMARK(BM_DecodeTurnedPhoto)->Unit(benchmark::kMillisecond);

void BM_EncodeJpeg(benchmark::State& state) {
    const Bitmap24& picture = CameraPicture();
    // A reference to the shared static picture, so no copy is made before encoding.
    for (auto _ : state) benchmark::DoNotOptimize(EncodeJpeg(picture));
}
BENCHMARK(BM_EncodeJpeg)->Unit(benchmark::kMillisecond);

void BM_DecodeBmp(benchmark::State& state) {
    const auto file = EncodeBmp24(CameraPicture());
    for (auto _ : state) benchmark::DoNotOptimize(DecodeBmp(file));
}
BENCHMARK(BM_DecodeBmp)->Unit(benchmark::kMillisecond);

void BM_EncodeBmp(benchmark::State& state) {
    const Bitmap24& picture = CameraPicture();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeBmp24(picture));
}
BENCHMARK(BM_EncodeBmp)->Unit(benchmark::kMillisecond);

// Each overlay on a fresh copy of the camera picture, with a 1200 x 800 template.
template <typename Run>
void Overlay(benchmark::State& state, Run run) {
    const TemplateSource& templates = SyntheticTemplates();
    for (auto _ : state) {
        // The copy is made with timing paused because each overlay changes its target in place.
        // Reusing one target would stack each overlay on the previous result.
        state.PauseTiming();
        Bitmap24 target = CameraPicture();
        state.ResumeTiming();
        run(target, templates);
        // Keeps the compiler from discarding overlay work whose result is otherwise unused.
        benchmark::DoNotOptimize(target);
    }
}

void BM_PresetPic(benchmark::State& s) {
    // Each lambda fixes its arguments, so every iteration repeats identical work on the same
    // template source.
    Overlay(s, [](Bitmap24& t, const TemplateSource& src) { PresetPic(t, 1, 0.5, 0, src); });
}
void BM_Texture(benchmark::State& s) {
    Overlay(s, [](Bitmap24& t, const TemplateSource& src) { Texture(t, 10, 0, src); });
}
void BM_Edge(benchmark::State& s) {
    Overlay(s, [](Bitmap24& t, const TemplateSource& src) { Edge(t, 11, 0, 0x008000, src); });
}
void BM_Frame(benchmark::State& s) {
    Overlay(s, [](Bitmap24& t, const TemplateSource& src) { Frame(t, 12, 0, src); });
}
// Reported in milliseconds, like the codec benchmarks above.
BENCHMARK(BM_PresetPic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Texture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Edge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pa::bench

// The pixel families and their helpers at pane size (camera:0, 400 x 267) and camera size
// (camera:1, 6000 x 4000). The pane figures bound a slider drag and a cell fill; the camera
// ones bound Save. A camera-size picture is split over PELLUCIDART_THREADS threads (every core by
// default): Time is wall time, CPU the whole process's, helper threads included.
#include <benchmark/benchmark.h>

#include <random>

#include "BenchSupport.h"
#include "effects/Art.h"
#include "effects/ColorTint.h"
#include "effects/Sketch.h"
#include "effects/Tone.h"

namespace pa::bench {
namespace {

const Bitmap24& Source(const benchmark::State& state) {
    return state.range(0) ? CameraPicture() : PanePicture();
}

// Runs an effect on a fresh copy of the chosen picture each time; the copy is not timed.
void OnCopy(benchmark::State& state, void (*run)(Bitmap24&)) {
    const Bitmap24& source = Source(state);
    for (auto _ : state) {
        state.PauseTiming();
        Bitmap24 target = source;
        state.ResumeTiming();
        run(target);
        benchmark::DoNotOptimize(target);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(source.Width()) * source.Height());
}

#define PA_BOTH_SIZES \
    ArgName("camera")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()

BENCHMARK_CAPTURE(OnCopy, GrayScale, [](Bitmap24& t) { GrayScale(t); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, Contrast0_3, [](Bitmap24& t) { LinearLevels(t, 0, 0.3); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, CornerAverage3, [](Bitmap24& t) { CornerAverage(t, 3); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, BlurPasses2, [](Bitmap24& t) { BlurPasses(t, 2); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, BlurPasses30, [](Bitmap24& t) { BlurPasses(t, 30); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, ColorTint3, [](Bitmap24& t) { ColorTint(t, 3); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, SketchGrey1, [](Bitmap24& t) { SketchPic(t, 1); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, SketchColour9, [](Bitmap24& t) { SketchPic(t, 9); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, ReliefLowerLeft, [](Bitmap24& t) { ReliefLowerLeft(t); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, ReliefUpperLeft, [](Bitmap24& t) { ReliefUpperLeft(t); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, Scatter2, [](Bitmap24& t) {
    std::mt19937 random(1);
    Scatter(t, 2, random);
})->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, Scatter50, [](Bitmap24& t) {
    std::mt19937 random(1);
    Scatter(t, 50, random);
})->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, Equalize, [](Bitmap24& t) { Equalize(t); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, Mosaic5, [](Bitmap24& t) { Mosaic(t, 5); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, Saturation700, [](Bitmap24& t) { Saturation(t, 700); })->PA_BOTH_SIZES;
BENCHMARK_CAPTURE(OnCopy, Inversion, [](Bitmap24& t) { ArtPic(t, 9, std::nullopt); })->PA_BOTH_SIZES;

// The dodge alone, with the inverted picture as the blend (made before timing starts).
void BM_ColorDodge(benchmark::State& state) {
    const Bitmap24& source = Source(state);
    Bitmap24 blend = source;
    LinearLevels(blend, 0, -1.0);
    for (auto _ : state) {
        state.PauseTiming();
        Bitmap24 target = source;
        state.ResumeTiming();
        ColorDodge(target, blend);
        benchmark::DoNotOptimize(target);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(source.Width()) * source.Height());
}
BENCHMARK(BM_ColorDodge)->PA_BOTH_SIZES;

}  // namespace
}  // namespace pa::bench

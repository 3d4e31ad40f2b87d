// The editor's interactive paths as the window runs them, at pane size with the shipped template
// library beside the program, and F, the yardstick their targets are given in: the
// `djpeg | cjpeg -quality 90` round trip of a 6000 x 4000 photo, timed in the same run.
// Run: build/bin/pa_workspace_bench (needs the library: build the pa_template_library target).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "files/JpegCodec.h"
#include "files/TemplateFile.h"
#include "workspace/Workspace.h"

namespace pa::bench {
namespace {

std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

bool HaveLibrary(benchmark::State& state) {
    if (std::filesystem::exists(ProgramFolder() / "pic" / "12" / "m10.gph")) return true;
    state.SkipWithError("no template library beside the program");
    return false;
}

void BM_F_DjpegCjpegRoundTrip(benchmark::State& state) {
    const std::filesystem::path photo =
        std::filesystem::temp_directory_path() / "pa-workspace-bench-photo.jpg";
    {
        const auto bytes = EncodeJpeg(CameraPicture());
        std::FILE* out = std::fopen(photo.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    const std::string command = "djpeg '" + photo.string() + "' | cjpeg -quality 90 > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("djpeg | cjpeg failed (libjpeg-turbo-progs)");
    std::filesystem::remove(photo);
}
BENCHMARK(BM_F_DjpegCjpegRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A family button: the ten 150 x 150 cells from the pane picture.
void FillCells(benchmark::State& state, EffectKind kind) {
    if (!HaveLibrary(state)) return;
    const TemplateLibrary templates(ProgramFolder());
    Workspace workspace(templates);
    workspace.InstallPicture(PanePicture());
    for (auto _ : state) benchmark::DoNotOptimize(workspace.FillEffectCells(kind));
}
BENCHMARK_CAPTURE(FillCells, Preset, kPresetKind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FillCells, Edge, kEdgeKind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FillCells, Frame, kFrameKind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FillCells, Color, kColorKind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FillCells, Sketch, kSketchKind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FillCells, Art, kArtKind)->Unit(benchmark::kMillisecond);

// A cell click: the variant rendered on the 400 x 267 working picture.
void Preview(benchmark::State& state, EffectKind kind, int variant) {
    if (!HaveLibrary(state)) return;
    const TemplateLibrary templates(ProgramFolder());
    Workspace workspace(templates);
    workspace.InstallPicture(PanePicture());
    workspace.FillEffectCells(kind);
    for (auto _ : state) benchmark::DoNotOptimize(workspace.ClickCell(variant));
}
BENCHMARK_CAPTURE(Preview, Preset, kPresetKind, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Preview, Frame, kFrameKind, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Preview, Sketch, kSketchKind, 9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Preview, ArtBlur, kArtKind, 4)->Unit(benchmark::kMillisecond);

// The slider dragged: Art's blur at its most passes re-rendered on every position.
void BM_SliderMove(benchmark::State& state) {
    if (!HaveLibrary(state)) return;
    const TemplateLibrary templates(ProgramFolder());
    Workspace workspace(templates);
    workspace.InstallPicture(PanePicture());
    workspace.FillEffectCells(kArtKind);
    workspace.ClickCell(4);
    for (auto _ : state) benchmark::DoNotOptimize(workspace.SetSliderPosition(30));
}
BENCHMARK(BM_SliderMove)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pa::bench

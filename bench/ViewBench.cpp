// The full-size view: from the menu command to the result on screen for a 6000 x 4000 photo with
// one step of each kind of effect (templates from the shipped library), and one paint of the
// visible part of a 12000 x 9000 picture at fit and at 100 %.
// Run: build/bin/pa_view_bench (offscreen unless QT_QPA_PLATFORM says otherwise).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <filesystem>

#include "BenchSupport.h"
#include "files/JpegCodec.h"
#include "files/TemplateFile.h"
#include "ui/ActualSizeForm.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"
#include "ui/ZoomCanvas.h"
#include "workspace/Catalogue.h"

namespace pa::bench {
namespace {

std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

void ShowActualSize(benchmark::State& state, EffectKind kind, int variant) {
    if (kind > 0 && !std::filesystem::exists(ProgramFolder() / "pic" / "12" / "m10.gph")) {
        state.SkipWithError("no template library beside the program");
        return;
    }
    const TemplateLibrary templates(ProgramFolder());
    const auto opened = std::make_shared<const Bitmap24>(CameraPicture());
    const auto standIn = std::make_shared<const Bitmap24>(PanePicture());
    std::vector<AppliedStep> steps;
    if (kind > 0) steps.push_back({.kind = kind, .values = {.variant = variant, .value = std::nullopt}});
    for (auto _ : state) {
        TActualSizeForm view(templates);
        view.resize(1200, 800);
        view.Follow({opened, steps}, standIn);
        view.show();
        while (!view.Ready()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        benchmark::DoNotOptimize(view.Canvas()->grab());
    }
}
BENCHMARK_CAPTURE(ShowActualSize, NoSteps, kBaseKind, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ShowActualSize, Star, kStarKind, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ShowActualSize, Frame, kFrameKind, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ShowActualSize, Color, kColorKind, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ShowActualSize, Sketch, kSketchKind, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ShowActualSize, ArtBlur, kArtKind, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole way in the editor: a camera photo opened (PA_VIEW_PHOTO, else a 6000 x 4000 one made
// here), Sketch variant 3 previewed, then View > Actual Size until the full-size result is on
// screen. Reports the picture's megapixels.
void ShowInEditor(benchmark::State& state) {
    std::filesystem::path photo = qEnvironmentVariable("PA_VIEW_PHOTO").toStdString();
    const std::filesystem::path made = std::filesystem::temp_directory_path() / "pa-view-bench-photo.jpg";
    if (photo.empty()) {
        const auto bytes = EncodeJpeg(CameraPicture());
        std::FILE* out = std::fopen(made.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        photo = made;
    }
    TMainForm form(ProgramFolder());
    form.show();
    form.OpenPicture(photo);
    form.findChild<QPushButton*>(QStringLiteral("ButtonSketch"))->click();
    auto* cell = form.findChild<TImageView*>(QStringLiteral("EffectCell3"));
    emit cell->clicked(cell);
    QAction* command = form.findChild<QAction*>(QStringLiteral("MenuActualSize"));
    for (auto _ : state) {
        command->trigger();
        auto* view = form.findChild<TActualSizeForm*>(QStringLiteral("TActualSizeForm"));
        while (!view->Ready()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QApplication::processEvents();  // the paint
        state.PauseTiming();
        view->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["megapixels"] =
        form.State().OpenedPicture().Width() * double(form.State().OpenedPicture().Height()) / 1e6;
    std::filesystem::remove(made);
}
BENCHMARK(ShowInEditor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One paint of a 1920 x 1080 window over a 12000 x 9000 picture.
void PaintVisible(benchmark::State& state, bool fit) {
    static const Bitmap24 huge(12000, 9000);
    const QSize full(huge.Width(), huge.Height());
    const double zoom = fit ? 1080.0 / 9000 : 1.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SampleVisible(huge, full, zoom, QPoint(fit ? 240 : -5000, fit ? 0 : -4000),
                                               QRect(0, 0, 1920, 1080)));
}
BENCHMARK_CAPTURE(PaintVisible, Fit, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintVisible, At100, false)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pa::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

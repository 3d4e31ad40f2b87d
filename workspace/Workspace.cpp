#include "Workspace.h"

#include <utility>

#include "Replay.h"
#include "effects/Pixels.h"

namespace pa {

namespace {

// Raises a flag for the life of a long loop, also when a template fails, and tells the observer
// on both edges.
class BusyScope {
  public:
    BusyScope(bool& flag, const std::function<void()>& observer) : flag_(flag), observer_(observer) {
        flag_ = true;
        if (observer_) observer_();
    }
    ~BusyScope() {
        flag_ = false;
        if (observer_) observer_();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& flag_;
    const std::function<void()>& observer_;
};

}  // namespace

Workspace::Workspace(const TemplateSource& templates) : templates_(templates) {
    for (Bitmap24& cell : cells_) cell = Bitmap24(kCellWidth, kCellHeight);
    InstallPicture(Bitmap24());
}

bool Workspace::InstallPicture(Bitmap24 picture) {
    if (Busy()) return false;
    screenRect_ = FitImageToPane(picture.Width(), picture.Height(), kPaneWidth, kPaneHeight);
    preview_ = StretchNearest(picture, screenRect_.width, screenRect_.height);
    previewRect_ = FitImageToPane(preview_.Width(), preview_.Height(), kPaneWidth, kPaneHeight);
    working_ = preview_;
    opened_ = std::make_shared<const Bitmap24>(std::move(picture));
    history_.ResetHistory(working_);
    canApply_ = false;  // the preview no longer shows a clicked variant
    return true;
}

void Workspace::HideEffectControls() {
    colorBoxVisible_ = false;
    slider_.visible = false;
}

bool Workspace::FillEffectCells(EffectKind kind, const ProgressFn& progress) {
    if (Busy() || !FindFamily(kind)) return false;
    const BusyScope busy(filling_, busyObserver_);
    fillingKind_ = kind;
    HideEffectControls();
    const ColorValue colour = edgeColor_;
    // The window shows each cell as it is made; a failed template puts the old family back whole.
    std::array<Bitmap24, kCellCount> previous = cells_;
    try {
        if (progress) progress(0, kCellCount);
        for (int i = 0; i < kCellCount; ++i) {
            Bitmap24 scratch = StretchNearest(working_, kCellWidth, kCellHeight);
            ApplyEffect(scratch, kind, {.variant = i, .value = std::nullopt, .edgeColor = colour},
                        templates_);
            cells_[std::size_t(i)] = std::move(scratch);
            if (progress) progress(i + 1, kCellCount);
        }
    } catch (...) {
        cells_ = std::move(previous);
        throw;
    }
    currentKind_ = kind;
    canApply_ = false;
    colorBoxVisible_ = kind == kEdgeKind;
    return true;
}

bool Workspace::RefreshEffectCells(const ProgressFn& progress) {
    if (currentKind_ <= 0) return false;
    return FillEffectCells(currentKind_, progress);
}

StepValues Workspace::ValuesFor(int variant, const SliderState& slider) const {
    return {.variant = variant,
            .value = slider.visible ? std::optional<int>(slider.position) : std::nullopt,
            .edgeColor = edgeColor_};
}

Bitmap24 Workspace::RenderPreview(EffectKind kind, int variant, const SliderState& slider) const {
    Bitmap24 scratch = working_;
    ApplyEffect(scratch, kind, ValuesFor(variant, slider), templates_);
    return scratch;
}

bool Workspace::ClickCell(int variant) {
    if (Busy() || currentKind_ == kNoKind) return false;
    SliderState slider;
    if (const auto range = ParameterSlider(currentKind_, variant))
        slider = {true, range->minimum, range->maximum, range->start};
    Bitmap24 preview = RenderPreview(currentKind_, variant, slider);
    // Rendered first, so a template that fails leaves the whole state as it was.
    preview_ = std::move(preview);
    slider_ = slider;
    colorBoxVisible_ = currentKind_ == kEdgeKind;
    currentVariant_ = variant;
    canApply_ = true;
    return true;
}

bool Workspace::SetEdgeColor(ColorValue colour) {
    if (Busy()) return false;
    edgeColor_ = colour;
    return true;
}

bool Workspace::SetSliderPosition(int position) {
    if (Busy()) return false;
    slider_.position = ClampInt(position, slider_.minimum, slider_.maximum);
    if (!slider_.visible || !ParameterSlider(currentKind_, currentVariant_)) return false;
    preview_ = RenderPreview(currentKind_, currentVariant_, slider_);
    return true;
}

bool Workspace::Apply() {
    if (Busy() || !canApply_) return false;
    canApply_ = false;
    working_ = preview_;
    history_.TruncateAfter(history_.CurrentIndex());
    history_.AppendStep(working_, currentKind_, ValuesFor(currentVariant_, slider_));
    return true;
}

bool Workspace::Undo() {
    if (Busy() || !history_.StepBack()) return false;
    working_ = preview_ = history_.Current().picture;
    canApply_ = false;
    return true;
}

bool Workspace::Redo() {
    if (Busy() || !history_.StepForward()) return false;
    working_ = preview_ = history_.Current().picture;
    canApply_ = false;
    return true;
}

std::optional<Bitmap24> Workspace::ReplayHistory(const ProgressFn& progress) {
    if (Busy()) return std::nullopt;
    const BusyScope busy(replaying_, busyObserver_);
    return pa::ReplayHistory(history_, *opened_, templates_, progress);
}

std::vector<AppliedStep> Workspace::ResultSteps() const {
    std::vector<AppliedStep> steps = history_.AppliedSteps();
    if (canApply_) steps.push_back({.kind = currentKind_, .values = ValuesFor(currentVariant_, slider_)});
    return steps;
}

}  // namespace pa

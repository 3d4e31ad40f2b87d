#include "Workspace.h"

#include <utility>

#include "effects/Pixels.h"

namespace pa {

namespace {

// Raises a flag for the life of a fill, also when a template fails.
class BusyScope {
  public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

Workspace::Workspace(const TemplateSource& templates) : templates_(templates) {
    for (Bitmap24& cell : cells_) cell = Bitmap24(kCellWidth, kCellHeight);
    InstallPicture(Bitmap24());
}

bool Workspace::InstallPicture(Bitmap24 picture) {
    if (busy_) return false;
    screenRect_ = FitImageToPane(picture.Width(), picture.Height(), kPaneWidth, kPaneHeight);
    preview_ = StretchNearest(picture, screenRect_.width, screenRect_.height);
    previewRect_ = FitImageToPane(preview_.Width(), preview_.Height(), kPaneWidth, kPaneHeight);
    working_ = preview_;
    opened_ = std::move(picture);
    return true;
}

void Workspace::HideEffectControls() {
    colorBoxVisible_ = false;
    slider_.visible = false;
}

bool Workspace::FillEffectCells(EffectKind kind, const ProgressFn& progress) {
    if (busy_) return false;
    const BusyScope busy(busy_);
    fillingKind_ = kind;
    HideEffectControls();
    const ColorValue colour = edgeColor_;
    // The window shows each cell as it is made; a failed template puts the old family back whole.
    std::array<Bitmap24, kCellCount> previous = cells_;
    try {
        if (progress) progress(0, kCellCount);
        for (int i = 0; i < kCellCount; ++i) {
            Bitmap24 scratch = StretchNearest(working_, kCellWidth, kCellHeight);
            RenderVariant(scratch, kind, i, colour, std::nullopt, templates_);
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

Bitmap24 Workspace::RenderPreview(EffectKind kind, int variant, const SliderState& slider) const {
    Bitmap24 scratch = working_;
    const std::optional<int> parameter = slider.visible ? std::optional<int>(slider.position) : std::nullopt;
    RenderVariant(scratch, kind, variant, edgeColor_, parameter, templates_);
    return scratch;
}

bool Workspace::ClickCell(int variant) {
    if (busy_ || currentKind_ == kNoKind) return false;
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

bool Workspace::SetSliderPosition(int position) {
    slider_.position = ClampInt(position, slider_.minimum, slider_.maximum);
    if (busy_ || !slider_.visible || !ParameterSlider(currentKind_, currentVariant_)) return false;
    preview_ = RenderPreview(currentKind_, currentVariant_, slider_);
    return true;
}

}  // namespace pa

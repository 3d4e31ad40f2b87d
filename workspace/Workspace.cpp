/*
 * Keeps the editing session's state: the picture as opened, a reduced working picture and preview
 * for the fixed pane, optional device-size screen pictures for a larger pane, the family's cells,
 * the slider and the step history. Every change refuses while a long loop holds the busy flag. A
 * cell is filled, then clicked to preview a variant, and Apply moves the preview into the working
 * picture and the history. Undo and Redo take pictures back from the history and the screen
 * records. Full-size results are only ever rebuilt from the opened picture and the recorded steps.
 */
#include "Workspace.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Replay.h"
#include "effects/Pixels.h"

namespace pa {

namespace {

// Raises a flag for the life of a long loop, also when a template fails, and tells the observer
// on both edges.
class BusyScope {
  public:
    // Holds the observer by reference, so the function must outlive the scope; the destructor
    // lowers the flag also when the loop throws.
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
    // Cells are blank bitmaps of cell size from the start, and the empty picture gives every other
    // member a value.
    for (Bitmap24& cell : cells_) cell = Bitmap24(kCellWidth, kCellHeight);
    InstallPicture(Bitmap24());
}

bool Workspace::InstallPicture(Bitmap24 picture, PictureMetadata metadata) {
    if (Busy()) return false;
    // For 800 x 600 the screen rect is 356 x 267 at (22, 0). The preview is stretched to that
    // size, so fitting it again only centres it at the same place.
    screenRect_ = FitImageToPane(picture.Width(), picture.Height(), kPaneWidth, kPaneHeight);
    preview_ = StretchNearest(picture, screenRect_.width, screenRect_.height);
    previewRect_ = FitImageToPane(preview_.Width(), preview_.Height(), kPaneWidth, kPaneHeight);
    working_ = preview_;
    opened_ = std::make_shared<const Bitmap24>(std::move(picture));
    openedMetadata_ = std::move(metadata);
    // The history starts from the reduced working picture, not the full-size one.
    history_.ResetHistory(working_);
    canApply_ = false;  // the preview no longer shows a clicked variant
    RebuildScreenPictures();
    return true;
}

bool Workspace::SetScreenPanes(int paneWidth, int paneHeight, double deviceScale) {
    if (Busy()) return false;
    // Returns early when nothing changed, which keeps the screen records that a rebuild would
    // drop.
    if (paneWidth == screenPaneWidth_ && paneHeight == screenPaneHeight_ && deviceScale == deviceScale_)
        return true;
    screenPaneWidth_ = std::max(paneWidth, 1);
    screenPaneHeight_ = std::max(paneHeight, 1);
    deviceScale_ = deviceScale > 0 ? deviceScale : 1.0;
    RebuildScreenPictures();
    return true;
}

bool Workspace::ScreenScaled() const {
    // Only a pane other than 400 x 267, or a scale other than 1, gets screen pictures of its own.
    return screenPaneWidth_ != kPaneWidth || screenPaneHeight_ != kPaneHeight || deviceScale_ != 1.0;
}

PaneRect Workspace::ScreenPaneRect() const {
    return FitImageToPane(opened_->Width(), opened_->Height(), screenPaneWidth_, screenPaneHeight_);
}

void Workspace::RebuildScreenPictures() {
    screenRecords_.clear();
    ShowScreenRecord();
}

void Workspace::ShowScreenRecord() {
    // Both are emptied first; an empty screen working picture is what FillEffectCells reads as
    // having none.
    screenWorking_ = screenPreview_ = Bitmap24();
    if (!ScreenScaled() || opened_->Empty()) {
        screenRecords_.clear();
        return;
    }
    const PaneRect r = ScreenPaneRect();
    // A 356-wide rect at scale 1.25 gives 445 device pixels.
    const int width = int(RoundHalfEven(r.width * deviceScale_));
    const int height = int(RoundHalfEven(r.height * deviceScale_));
    // Undo and Redo come back to pictures already made at this size.
    screenRecords_.resize(history_.TailIndex() + 1);
    // An empty record is a slot not yet made for that history entry.
    Bitmap24& record = screenRecords_[history_.CurrentIndex()];
    if (!record.Empty()) {
        screenWorking_ = screenPreview_ = record;
        return;
    }
    try {
        // Made from the opened picture at device size with the history's steps, rather than
        // enlarged from the reduced working picture.
        Bitmap24 screen = StretchNearest(*opened_, width, height);
        ApplySteps(screen, history_.AppliedSteps(), templates_);
        screenWorking_ = std::move(screen);
    } catch (...) {
        // A template gone since: the working picture, enlarged, still shows the edit.
        screenWorking_ = StretchNearest(working_, width, height);
    }
    // The fallback is recorded too, so Undo and Redo do not retry it until the records are
    // rebuilt.
    record = screenWorking_;
    screenPreview_ = screenWorking_;
    // Without a clicked variant, the screen preview is the working picture itself.
    if (!canApply_) return;
    try {
        screenPreview_ = RenderScreenPreview(currentKind_, currentVariant_, slider_);
    } catch (...) {
        screenPreview_ = StretchNearest(preview_, width, height);
    }
}

Bitmap24 Workspace::RenderScreenPreview(EffectKind kind, int variant, const SliderState& slider) const {
    if (!ScreenScaled()) return {};
    Bitmap24 scratch = screenWorking_;
    ApplyEffect(scratch, kind, ValuesFor(variant, slider), templates_);
    return scratch;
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
        // On a doubled screen the cells are made at device size from the screen's own picture.
        const bool deviceCells = deviceScale_ != 1.0 && !screenWorking_.Empty();
        const Bitmap24& source = deviceCells ? screenWorking_ : working_;
        const int cellWidth = deviceCells ? int(RoundHalfEven(kCellWidth * deviceScale_)) : kCellWidth;
        const int cellHeight = deviceCells ? int(RoundHalfEven(kCellHeight * deviceScale_)) : kCellHeight;
        for (int i = 0; i < kCellCount; ++i) {
            Bitmap24 scratch = StretchNearest(source, cellWidth, cellHeight);
            // Cells are made with no slider value, whatever the slider shows.
            ApplyEffect(scratch, kind, {.variant = i, .value = std::nullopt, .edgeColor = colour},
                        templates_);
            cells_[std::size_t(i)] = std::move(scratch);
            if (progress) progress(i + 1, kCellCount);
        }
    } catch (...) {
        cells_ = std::move(previous);
        throw;
    }
    // The shown family and the colour box change only once every cell is made.
    currentKind_ = kind;
    canApply_ = false;
    colorBoxVisible_ = kind == kEdgeKind;
    return true;
}

bool Workspace::RefreshEffectCells(const ProgressFn& progress) {
    // A kind of zero or below means no family has been filled yet.
    if (currentKind_ <= 0) return false;
    return FillEffectCells(currentKind_, progress);
}

StepValues Workspace::ValuesFor(int variant, const SliderState& slider) const {
    // The value is recorded only while the slider is visible, which matches CheckedValue's -1 for
    // a variant without one.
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
    // A variant with a slider starts it at the range's start; otherwise the slider stays hidden.
    if (const auto range = ParameterSlider(currentKind_, variant))
        slider = {true, range->minimum, range->maximum, range->start};
    Bitmap24 preview = RenderPreview(currentKind_, variant, slider);
    Bitmap24 screenPreview = RenderScreenPreview(currentKind_, variant, slider);
    // Rendered first, so a template that fails leaves the whole state as it was.
    preview_ = std::move(preview);
    screenPreview_ = std::move(screenPreview);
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
    // The clamped position is stored before the checks, so it is kept even where false is
    // returned.
    slider_.position = ClampInt(position, slider_.minimum, slider_.maximum);
    if (!slider_.visible || !ParameterSlider(currentKind_, currentVariant_)) return false;
    // RenderPreview runs before any picture member changes, so a failing template leaves the
    // previews as they were.
    Bitmap24 preview = RenderPreview(currentKind_, currentVariant_, slider_);
    screenPreview_ = RenderScreenPreview(currentKind_, currentVariant_, slider_);
    preview_ = std::move(preview);
    return true;
}

bool Workspace::Apply() {
    if (Busy() || !canApply_) return false;
    canApply_ = false;
    working_ = preview_;
    screenWorking_ = screenPreview_;
    // Steps that could be redone are dropped before the new one is appended.
    history_.TruncateAfter(history_.CurrentIndex());
    history_.AppendStep(working_, currentKind_, ValuesFor(currentVariant_, slider_));
    if (ScreenScaled()) {
        // This leaves the new record at index CurrentIndex(), where ShowScreenRecord looks for it.
        screenRecords_.resize(history_.CurrentIndex());
        screenRecords_.push_back(screenWorking_);
    }
    return true;
}

bool Workspace::Undo() {
    if (Busy() || !history_.StepBack()) return false;
    // The preview is reset too, so no clicked variant stays shown.
    working_ = preview_ = history_.Current().picture;
    canApply_ = false;
    ShowScreenRecord();
    return true;
}

bool Workspace::Redo() {
    if (Busy() || !history_.StepForward()) return false;
    working_ = preview_ = history_.Current().picture;
    canApply_ = false;
    ShowScreenRecord();
    return true;
}

std::optional<Bitmap24> Workspace::ReplayHistory(const ProgressFn& progress) {
    if (Busy()) return std::nullopt;
    const BusyScope busy(replaying_, busyObserver_);
    // Rebuilt at full size from the opened picture; a failing step throws and the busy scope still
    // lowers its flag.
    return pa::ReplayHistory(history_, *opened_, templates_, progress);
}

bool Workspace::WriteHistory(const std::function<void(const Bitmap24& picture, const RowCount& ready)>& write,
                             const ProgressFn& progress) {
    if (Busy()) return false;
    const BusyScope busy(replaying_, busyObserver_);
    const Bitmap24& opened = *opened_;
    // Left uninitialised because the copy below fills every row before the stream tells the steps
    // it has arrived.
    Bitmap24 picture = Bitmap24::Uninitialized(opened.Width(), opened.Height());
    const std::vector<AppliedStep> steps = history_.AppliedSteps();
    const auto copy = [&](const RowCount& arrived) {
        constexpr int kRows = 64;
        // Blocks of 64 rows tell arrival as they come: a 150-row picture tells 64, 128 and then
        // 150.
        for (int y = 0; y < opened.Height(); y += kRows) {
            const int end = std::min(opened.Height(), y + kRows);
            std::memcpy(picture.RowPtr(y), opened.RowPtr(y), std::size_t(end - y) * opened.RowBytes());
            arrived(end);
        }
    };
    StreamSteps(picture, steps, templates_, copy, [&](const RowCount& ready) { write(picture, ready); }, progress);
    return true;
}

std::vector<AppliedStep> Workspace::ResultSteps() const {
    std::vector<AppliedStep> steps = history_.AppliedSteps();
    // Includes the variant previewed but not yet applied, with its slider value and colour.
    if (canApply_) steps.push_back({.kind = currentKind_, .values = ValuesFor(currentVariant_, slider_)});
    return steps;
}

}  // namespace pa

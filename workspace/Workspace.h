#pragma once
// The editing workspace behind the main window: the picture at full and at pane size, the preview,
// the ten effect cells, the state of the parameter controls and the history of applied steps. The
// window only shows what this holds and forwards its events here, so all of it is testable without
// a display.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ApplyEffect.h"
#include "Catalogue.h"
#include "History.h"
#include "PaneFit.h"
#include "Progress.h"
#include "StreamSteps.h"
#include "effects/Bitmap24.h"
#include "effects/TemplateSource.h"
#include "files/PictureMetadata.h"

namespace pa {

inline constexpr int kCellWidth = 150;
inline constexpr int kCellHeight = 150;
inline constexpr int kCellCount = 10;

// The slider and its value box: shown only for the Art variants that take a parameter.
struct SliderState {
    bool visible = false;
    int minimum = 0, maximum = 10, position = 0;
};

class Workspace {
  public:
    // The templates are read afresh on every render; the source must outlive the workspace.
    explicit Workspace(const TemplateSource& templates);

    // Takes a freshly loaded picture: OpenedPicture keeps it whole, the working picture is it
    // fitted to the pane, and the preview starts as a copy of the working picture. The history
    // starts afresh from the working picture and Apply is off. Ignored (false) while a fill or a
    // replay is running. The picture's metadata stays beside OpenedPicture for Save to write back.
    bool InstallPicture(Bitmap24 picture, PictureMetadata metadata = {});

    const Bitmap24& OpenedPicture() const { return *opened_; }
    const PictureMetadata& OpenedMetadata() const { return openedMetadata_; }
    // The same picture, shared with a reader on another thread: a picture opened meanwhile
    // replaces it here without pulling it from under that reader.
    std::shared_ptr<const Bitmap24> SharedOpenedPicture() const { return opened_; }
    const Bitmap24& WorkingPicture() const { return working_; }  // the source pane's picture
    const Bitmap24& PreviewPicture() const { return preview_; }
    // Where the source and preview image controls sit in their panes.
    PaneRect ScreenRect() const { return screenRect_; }
    PaneRect PreviewRect() const { return previewRect_; }

    // How the window draws the panes: each `paneWidth` x `paneHeight` layout pixels (more than
    // 400 x 267 in a window larger than the layout), each layout pixel `deviceScale` device pixels
    // wide (2 on a doubled screen). Away from 400 x 267 at 1 the panes are also kept at their size
    // on the screen, made from the picture itself: the source pane replays the steps at that size,
    // the preview renders on it, and (deviceScale above 1) the cells are made at device size. At
    // 400 x 267 and 1 the screen pictures are the working and preview pictures and the cells are
    // 150 x 150, exactly as without this. Refused (false) while a long loop runs.
    bool SetScreenPanes(int paneWidth, int paneHeight, double deviceScale);
    double ScreenDeviceScale() const { return deviceScale_; }
    // Where the image controls sit in a pane of the screen size (layout pixels).
    PaneRect ScreenPaneRect() const;
    const Bitmap24& ScreenWorkingPicture() const { return ScreenScaled() ? screenWorking_ : working_; }
    const Bitmap24& ScreenPreviewPicture() const { return ScreenScaled() ? screenPreview_ : preview_; }

    // A cell: 150 x 150, or that many layout pixels at device size.
    const Bitmap24& Cell(int index) const { return cells_.at(std::size_t(index)); }
    EffectKind CurrentKind() const { return currentKind_; }
    int CurrentVariant() const { return currentVariant_; }
    // The family whose button carries the marker: the one being filled, else the current one.
    EffectKind MarkedKind() const { return filling_ ? fillingKind_ : currentKind_; }
    // A cell of the current family has been clicked since its cells were made.
    bool CanApply() const { return canApply_; }
    bool CanUndo() const { return !history_.AtBase(); }
    bool CanRedo() const { return !history_.AtTail(); }
    // A fill or a replay is under way (and the window is processing its messages in between).
    bool Busy() const { return filling_ || replaying_; }
    // Called whenever Busy() changes, so the window's controls follow it.
    void SetBusyObserver(std::function<void()> observer) { busyObserver_ = std::move(observer); }

    ColorValue EdgeColor() const { return edgeColor_; }
    // A new edge colour for the next fill, preview and Apply; refused (false) while a long loop runs,
    // since Apply would record it beside a preview drawn with the old one.
    bool SetEdgeColor(ColorValue colour);
    bool ColorBoxVisible() const { return colorBoxVisible_; }
    const SliderState& Slider() const { return slider_; }

    // The common body of the fifteen family handlers: the working picture squeezed to 150 x 150
    // with each variant of the family rendered on it, cell by cell. At the end the family becomes
    // CurrentKind and Apply is off. Returns false, changing nothing, for a kind that is no family
    // and while a fill or a replay runs.
    // A template that cannot be read throws; the cells, CurrentKind and Apply then stay as before.
    bool FillEffectCells(EffectKind kind, const ProgressFn& progress = {});
    // Fills the cells of CurrentKind again (after the source picture changed); false before any family.
    bool RefreshEffectCells(const ProgressFn& progress = {});

    // A click on cell `variant`: renders it onto the preview and enables Apply; Art variants with a
    // parameter show the slider at its start. Does nothing (false) before the first family or
    // during a fill or a replay. A template that cannot be read throws and changes nothing.
    bool ClickCell(int variant);
    // The slider moved: keeps the position within range and re-renders the preview when the clicked
    // Art variant takes it. Returns whether the preview was rendered. Refused, keeping the old
    // position, while a long loop runs: the preview could not follow it.
    bool SetSliderPosition(int position);

    // The applied steps. Every picture in it has the working picture's size.
    const TQueueData& History() const { return history_; }
    // The previewed result becomes the working picture and is recorded with the values it was
    // rendered with; steps that could have been redone are dropped for good. Needs a clicked cell
    // and leaves Apply off. False, changing nothing, when refused.
    bool Apply();
    // The previous (next) record's stored picture becomes the working and the preview picture; no
    // rendering. Apply is off afterwards. False at the base (tail) or while a long loop runs.
    bool Undo();
    bool Redo();
    // The edited picture at full size: a copy of OpenedPicture with the steps up to the current
    // one applied. Nothing while a fill or another replay runs, since a change to the history in
    // between steps would pull the list from under the loop. A failing step throws; nothing changes.
    std::optional<Bitmap24> ReplayHistory(const ProgressFn& progress = {});
    // The same picture handed to `write` as its rows become final, for Save: the copy, the steps
    // and the writing overlap (see StreamSteps). False, writing nothing, while busy.
    // `write` is given the picture and the wait for its rows.
    bool WriteHistory(const std::function<void(const Bitmap24& picture, const RowCount& ready)>& write,
                      const ProgressFn& progress = {});
    // The steps of the full-size result as Save would write it once the previewed variant is
    // applied: the steps up to the current one, then the previewed one while Apply is on.
    std::vector<AppliedStep> ResultSteps() const;

  private:
    bool ScreenScaled() const;
    // The screen pictures made again from the picture as opened and the steps up to the current one.
    void RebuildScreenPictures();
    // The current record's screen picture, made if it is not kept yet.
    void ShowScreenRecord();
    Bitmap24 RenderScreenPreview(EffectKind kind, int variant, const SliderState& slider) const;
    void HideEffectControls();
    // What a variant renders and records with: the slider position while it shows, the edge colour.
    StepValues ValuesFor(int variant, const SliderState& slider) const;
    // The preview renderer: Art reads the slider while it shows, Edge the chosen colour.
    Bitmap24 RenderPreview(EffectKind kind, int variant, const SliderState& slider) const;

    const TemplateSource& templates_;
    std::shared_ptr<const Bitmap24> opened_;
    PictureMetadata openedMetadata_;
    Bitmap24 working_, preview_;
    PaneRect screenRect_, previewRect_;
    int screenPaneWidth_ = kPaneWidth, screenPaneHeight_ = kPaneHeight;
    double deviceScale_ = 1.0;
    Bitmap24 screenWorking_, screenPreview_;  // empty while the working and preview pictures serve
    std::vector<Bitmap24> screenRecords_;     // by history record; empty where not made yet
    std::array<Bitmap24, kCellCount> cells_;
    EffectKind currentKind_ = kNoKind;
    EffectKind fillingKind_ = kNoKind;
    int currentVariant_ = 0;
    bool canApply_ = false;
    bool filling_ = false;
    bool replaying_ = false;
    ColorValue edgeColor_ = kDefaultEdgeColor;
    bool colorBoxVisible_ = false;
    SliderState slider_;
    TQueueData history_;
    std::function<void()> busyObserver_;
};

}  // namespace pa

// The Effect menu and everything the effect strip does: the fifteen family handlers that fill the
// cells, a click on a cell, the slider and the edge colour box.
#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <cmath>

#include "ColorBox.h"
#include "ImageView.h"
#include "MainForm.h"
#include "ProgressPump.h"
#include "QtText.h"
#include "effects/Pixels.h"

namespace pa {

namespace {

// A number typed into the value box as a slider position: rounded, and held within the range.
std::optional<int> SliderValueFromText(const QLocale& locale, const QString& text,
                                       const SliderState& slider) {
    if (!slider.visible) return std::nullopt;
    bool number = false;
    const double value = locale.toDouble(text.trimmed(), &number);
    if (!number || std::isnan(value)) return std::nullopt;
    if (value <= slider.minimum) return slider.minimum;
    if (value >= slider.maximum) return slider.maximum;
    return int(RoundHalfEven(value));
}

}  // namespace

void TMainForm::CreateEffectMenu() {
    QMenu* menu = menuBar()->addMenu(tr("Effe&ct"));  // E is Edit's
    menu->setObjectName(QStringLiteral("MenuEffect"));
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        const Family& f = kFamilies[i];
        const bool inMenu = !f.menu.empty();
        auto* action = new QAction(ToQString(inMenu ? f.menuCaption : f.buttonCaption), this);
        // LightB and LightC have a button only; their actions are named after it.
        action->setObjectName(inMenu ? ToQString(f.menu) : ToQString(f.button) + QStringLiteral("Action"));
        connect(action, &QAction::triggered, this, [this, kind = f.kind] { RunFamilyHandler(kind, true); });
        if (inMenu) menu->addAction(action);
        BindButton(familyButtons_[i], action);
        familyActions_[i] = action;
    }
}

void TMainForm::suitempButtonPresetClick(bool fromUser) {
    RunFamilyHandler(kPresetKind, fromUser);
}
void TMainForm::suitempButtonSketchClick(bool fromUser) {
    RunFamilyHandler(kSketchKind, fromUser);
}
void TMainForm::suitempButtonLightClick(bool fromUser) {
    RunFamilyHandler(kLightKind, fromUser);
}
void TMainForm::ButtonLightBClick(bool fromUser) {
    RunFamilyHandler(kLightBKind, fromUser);
}
void TMainForm::ButtonLightCClick(bool fromUser) {
    RunFamilyHandler(kLightCKind, fromUser);
}
void TMainForm::suitempButtonStarClick(bool fromUser) {
    RunFamilyHandler(kStarKind, fromUser);
}
void TMainForm::suitempButtonAmazingClick(bool fromUser) {
    RunFamilyHandler(kAmazingKind, fromUser);
}
void TMainForm::suitempButtonWaterClick(bool fromUser) {
    RunFamilyHandler(kWaterKind, fromUser);
}
void TMainForm::suitempButtonDreamClick(bool fromUser) {
    RunFamilyHandler(kDreamKind, fromUser);
}
void TMainForm::suitempButtonWhetherClick(bool fromUser) {
    RunFamilyHandler(kWhetherKind, fromUser);
}
void TMainForm::suitempButtonColorClick(bool fromUser) {
    RunFamilyHandler(kColorKind, fromUser);
}
void TMainForm::suitempButtonArtClick(bool fromUser) {
    RunFamilyHandler(kArtKind, fromUser);
}
void TMainForm::suitempButtonTextureClick(bool fromUser) {
    RunFamilyHandler(kTextureKind, fromUser);
}
void TMainForm::suitempButtonEdgeClick(bool fromUser) {
    RunFamilyHandler(kEdgeKind, fromUser);
}
void TMainForm::suitempButtonFrameClick(bool fromUser) {
    RunFamilyHandler(kFrameKind, fromUser);
}

void TMainForm::RunFamilyHandler(EffectKind kind, bool fromUser) {
    RunCommand([&] { FillEffectCells(kind, fromUser); });
}

void TMainForm::FillEffectCells(EffectKind kind, bool fromFamilyClick) {
    // The loop below lets the window handle clicks; one arriving for another fill is ignored.
    if (workspace_.Busy()) return;
    HideEffectControls(fromFamilyClick);
    ShowMarker(kind);
    ProgressPump pump(progressBar_);
    workspace_.FillEffectCells(kind, [&](int done, int total) {
        if (done > 0) ShowCell(done - 1);
        pump(done, total);
    });
}

void TMainForm::RefreshEffectCells() {
    if (FindFamily(workspace_.CurrentKind())) RunFamilyHandler(workspace_.CurrentKind(), false);
}

void TMainForm::ImageClick(TImageView* cell) {
    RunCommand([&] {
        if (workspace_.Busy() || workspace_.CurrentKind() == kNoKind) return;
        HideEffectControls(false);
        workspace_.ClickCell(cell->property("Tag").toInt());
    });
}

void TMainForm::TrackBarValueChange(int position) {
    RunCommand([&] { workspace_.SetSliderPosition(position); });
}

void TMainForm::EditValueChange() {
    const SliderState& slider = workspace_.Slider();
    const std::optional<int> typed = SliderValueFromText(editValue_->locale(), editValue_->text(), slider);
    // Beyond the range the nearest end is used, and the box shows it; text that is no number gives
    // the box back the slider's value.
    if (typed && *typed != trackBarValue_->value()) trackBarValue_->setValue(*typed);  // writes the box too
    editValue_->setText(QString::number(trackBarValue_->value()));
}

void TMainForm::ColorBoxEdgeChange(ColorValue colour) {
    if (!workspace_.SetEdgeColor(colour)) {
        SyncView();  // the box goes back to the colour in force
        return;
    }
    RunFamilyHandler(kEdgeKind, false);
    colorBoxEdge_->setFocus();
}

}  // namespace pa

// The controls of the main window at their fixed places: the toolbar on the left, the scrolling
// working area with both panes, the parameter controls and the effect cells, and the status bar.
#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "ColorBox.h"
#include "EffectCell.h"
#include "ImageView.h"
#include "MainForm.h"
#include "MarkerGlyph.h"
#include "QtText.h"
#include "effects/Pixels.h"

namespace pa {

namespace {

constexpr int kToolbarWidth = 113;
constexpr int kButtonLeft = 16, kButtonWidth = 75, kButtonHeight = 25;
constexpr int kFamilyTop = 154, kFamilyStep = 33;
constexpr int kScreenWidth = 897, kScreenHeight = 641;
constexpr int kPictureLeft = 42, kPreviewLeft = 465, kPaneTop = 24;
constexpr int kCellGapX = 12, kCellGapY = 4;
constexpr int kControlRowTop = 301, kButtonRowTop = 296, kValueBoxLeft = 431, kMemoLeft = 760,
              kEffectTop = 328;
// The room around the block in the default window: more than that grows the panes.
constexpr int kRoomMarginX = 4, kRoomMarginY = 112;
constexpr int kStatusHeight = 19, kStatusTextWidth = 350;

// The window's Ctrl shortcuts (Apply, UnDo, Redo) reach their commands from the value box too, as
// the menus promise, rather than the box's own select-all and undo; a number typed there counts
// first, as leaving the box would, so Apply records what the box shows.
class WindowShortcutsFirst : public QObject {
  public:
    WindowShortcutsFirst(QWidget* box, QWidget* window, std::function<void()> commit)
        : QObject(box), window_(window), commit_(std::move(commit)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : window_->findChildren<QAction*>()) {
            if (!action->isEnabled() || action->shortcut() != pressed) continue;
            commit_();
            event->ignore();
            return true;
        }
        return false;
    }

  private:
    QWidget* window_;
    std::function<void()> commit_;
};

template <class Widget>
Widget* Place(Widget* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
    return Place(new QPushButton(caption, parent), name, left, top, kButtonWidth, kButtonHeight);
}

QFrame* MakePanel(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* panel = Place(new QFrame(parent), name, left, top, width, height);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

void TMainForm::CreateControls() {
    // The tool column and the working area scroll as one block, which stays centred in a window
    // larger than it, so every control keeps its stated size and place within the block.
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setAlignment(Qt::AlignCenter);
    panelContent_ = new QWidget(scrollBox_);
    panelContent_->setObjectName(QStringLiteral("PanelContent"));
    panelContent_->setFixedSize(kToolbarWidth + kScreenWidth, kScreenHeight);
    CreateToolbar(panelContent_);
    CreatePanelScreen(panelContent_);
    panelScreen_->move(kToolbarWidth, 0);
    scrollBox_->setWidget(panelContent_);
    setCentralWidget(scrollBox_);

    CreateStatusBar();
    screenPanesTimer_ = new QTimer(this);
    screenPanesTimer_->setSingleShot(true);
    screenPanesTimer_->setInterval(100);
    connect(screenPanesTimer_, &QTimer::timeout, this, &TMainForm::ApplyScreenPanes);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The panes take the room beyond the default window, keeping their shape; the rest of the
    // controls move with them and the cells keep their size.
    const QSize room = scrollBox_->size();
    const double scale = std::max(
        {1.0,
         std::min((room.width() - kRoomMarginX - kScreenWidth - kToolbarWidth) / (2.0 * kPaneWidth) + 1.0,
                  (room.height() - kRoomMarginY - kScreenHeight) / double(kPaneHeight) + 1.0)});
    const int width = int(RoundHalfEven(kPaneWidth * scale)),
              height = int(RoundHalfEven(kPaneHeight * scale));
    if (width == paneWidth_ && height == paneHeight_) return;
    paneWidth_ = width;
    paneHeight_ = height;
    LayOutPanes();
    screenPanesTimer_->start();
}

void TMainForm::LayOutPanes() {
    const int dx = paneWidth_ - kPaneWidth, dy = paneHeight_ - kPaneHeight;
    const int previewLeft = kPreviewLeft + dx;
    panelContent_->setFixedSize(kToolbarWidth + kScreenWidth + 2 * dx, kScreenHeight + dy);
    panelLeftToolbar_->setFixedSize(kToolbarWidth, kScreenHeight + dy);
    panelScreen_->setFixedSize(kScreenWidth + 2 * dx, kScreenHeight + dy);
    label2_->move(previewLeft, label2_->y());
    panelPicture_->resize(paneWidth_, paneHeight_);
    panelPreview_->setGeometry(previewLeft, kPaneTop, paneWidth_, paneHeight_);
    colorBoxEdge_->move(kPictureLeft, kControlRowTop + dy);
    progressBar_->setGeometry(kPictureLeft, kControlRowTop + dy, paneWidth_, progressBar_->height());
    editValue_->move(kValueBoxLeft + dx, kControlRowTop + dy);
    trackBarValue_->move(previewLeft, kControlRowTop + 1 + dy);
    for (QPushButton* button : {bitBtnApply_, bitBtnUndo_, bitBtnReDo_, bitBtnActualSize_})
        button->move(button->property("layoutLeft").toInt() + 2 * dx, kButtonRowTop + dy);
    memo1_->move(kMemoLeft + 2 * dx, memo1_->y());
    panelEffect_->move(kPictureLeft + dx, kEffectTop + dy);  // centred under the panes
    SyncView();
}

void TMainForm::ApplyScreenPanes() {
    if (workspace_.Busy()) {
        screenPanesTimer_->start();
        return;
    }
    const double deviceScale = devicePixelRatioF();
    const bool newCells = deviceScale != workspace_.ScreenDeviceScale();
    RunCommand([&] {
        workspace_.SetScreenPanes(paneWidth_, paneHeight_, deviceScale);
        if (newCells) RefreshEffectCells();
    });
}

QFrame* TMainForm::CreateToolbar(QWidget* parent) {
    panelLeftToolbar_ = new QFrame(parent);
    panelLeftToolbar_->setObjectName(QStringLiteral("PanelLeftToolbar"));
    // As tall as the working area: the last family button ends at its foot.
    panelLeftToolbar_->setFixedSize(kToolbarWidth, kScreenHeight);
    panelLeftToolbar_->setFrameStyle(QFrame::Panel | QFrame::Raised);

    bitBtnOpen_ = MakeButton(panelLeftToolbar_, "BitBtnOpen", tr("&Open"), kButtonLeft, 25);
    bitBtnSave_ = MakeButton(panelLeftToolbar_, "BitBtnSave", tr("&Save"), kButtonLeft, 58);
    suiButtonWallPaper_ =
        MakeButton(panelLeftToolbar_, "suiButtonWallPaper", tr("&WallPaper"), kButtonLeft, 92);
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        const Family& f = kFamilies[i];
        familyButtons_[i] = MakeButton(panelLeftToolbar_, ToQString(f.button), ToQString(f.buttonCaption),
                                       kButtonLeft, kFamilyTop + int(i) * kFamilyStep);
        familyButtons_[i]->setIconSize(QSize(kMarkerGlyphSize, kMarkerGlyphSize));
    }

    imageFlag_ =
        Place(new QLabel(panelLeftToolbar_), "ImageFlag", 6, 190, kMarkerGlyphSize, kMarkerGlyphSize);
    imageFlag_->setPixmap(markerGlyph_);
    imageFlag_->hide();
    return panelLeftToolbar_;
}

void TMainForm::CreatePanelScreen(QWidget* parent) {
    panelScreen_ = new QFrame(parent);
    panelScreen_->setObjectName(QStringLiteral("PanelScreen"));
    panelScreen_->setFixedSize(kScreenWidth, kScreenHeight);

    MakeLabel(panelScreen_, "Label1", tr("Source Picture"), kPictureLeft, 8);
    label2_ = MakeLabel(panelScreen_, "Label2", tr("Preview"), kPreviewLeft, 8);

    panelPicture_ = MakePanel(panelScreen_, "PanelPicture", kPictureLeft, kPaneTop, kPaneWidth, kPaneHeight);
    imageScreen_ = new TImageView(panelPicture_);
    imageScreen_->setObjectName(QStringLiteral("ImageScreen"));
    panelPreview_ = MakePanel(panelScreen_, "PanelPreview", kPreviewLeft, kPaneTop, kPaneWidth, kPaneHeight);
    imagePreview_ = new TImageView(panelPreview_);
    imagePreview_->setObjectName(QStringLiteral("ImagePreview"));

    colorBoxEdge_ = Place(new TColorBox(panelScreen_), "ColorBoxEdge", kPictureLeft, kControlRowTop, 145, 21);
    colorBoxEdge_->hide();
    connect(colorBoxEdge_, &TColorBox::colorChosen, this, &TMainForm::ColorBoxEdgeChange);

    // Lies over the colour box, which is always hidden while the bar shows.
    progressBar_ = Place(new QProgressBar(panelScreen_), "suiProgressBar1", kPictureLeft, kControlRowTop,
                         kPaneWidth, 21);
    progressBar_->setFormat(QStringLiteral("%p%"));
    progressBar_->setAlignment(Qt::AlignCenter);
    progressBar_->hide();

    // A number typed and committed (Enter, or leaving the box) moves the slider, as dragging it
    // would; no validator, since one would hold back Enter on a number out of range.
    editValue_ = Place(new QLineEdit(panelScreen_), "EditValue", kValueBoxLeft, kControlRowTop, 31, 21);
    editValue_->setAlignment(Qt::AlignRight);
    // "-255" in the window's font is wider than the box: a narrower cut of it fits the stated size.
    QFont narrow = editValue_->font();
    narrow.setStretch(QFont::Condensed);
    editValue_->setFont(narrow);
    editValue_->hide();
    connect(editValue_, &QLineEdit::editingFinished, this, &TMainForm::EditValueChange);
    // The bar reaches under the value box: shown, it lies over it, so a greyed number never
    // peeks out at its end.
    progressBar_->raise();
    editValue_->installEventFilter(new WindowShortcutsFirst(editValue_, this, [this] { EditValueChange(); }));

    trackBarValue_ =
        Place(new QSlider(Qt::Horizontal, panelScreen_), "TrackBarValue", kPreviewLeft, 302, 157, 21);
    trackBarValue_->setRange(0, 10);
    trackBarValue_->setPageStep(1);
    trackBarValue_->setTickPosition(QSlider::NoTicks);
    trackBarValue_->hide();
    connect(trackBarValue_, &QSlider::valueChanged, this, &TMainForm::TrackBarValueChange);

    bitBtnApply_ = MakeButton(panelScreen_, "BitBtnApply", tr("&Apply"), 628, kButtonRowTop);
    bitBtnUndo_ = MakeButton(panelScreen_, "BitBtnUndo", tr("&Undo"), 709, kButtonRowTop);
    bitBtnReDo_ = MakeButton(panelScreen_, "BitBtnReDo", tr("&Redo"), 790, kButtonRowTop);
    // The full-size view, in the narrow room left at the end of the row.
    bitBtnActualSize_ =
        Place(new QPushButton(tr("1:1"), panelScreen_), "BitBtnActualSize", 869, kButtonRowTop, 26, 25);
    for (QPushButton* button : {bitBtnApply_, bitBtnUndo_, bitBtnReDo_, bitBtnActualSize_})
        button->setProperty("layoutLeft", button->x());
    bitBtnActualSize_->setAccessibleName(tr("Actual Size"));
    bitBtnActualSize_->setToolTip(tr("Actual Size: the result at full size, as Save writes it (Ctrl+1)"));

    memo1_ = Place(new QPlainTextEdit(panelScreen_), "Memo1", kMemoLeft, 16, 139, 256);
    memo1_->setReadOnly(true);
    memo1_->hide();

    panelEffect_ = MakePanel(panelScreen_, "PanelEffect", kPictureLeft, kEffectTop, 823, 313);
    CreateEffectCells();
}

void TMainForm::CreateEffectCells() {
    cellFrames_ = new TCellFrames(panelEffect_);
    std::vector<QWidget*> cells;
    for (int i = 0; i < kCellCount; ++i) {
        auto* cell = new TEffectCell(panelEffect_);
        cell->setObjectName(QStringLiteral("EffectCell%1").arg(i));
        cell->setGeometry((i % 5) * (kCellWidth + kCellGapX) + kCellGapX,
                          (i / 5) * (kCellHeight + kCellGapY) + kCellGapY, kCellWidth, kCellHeight);
        cell->setProperty("Tag", i);
        cell->setCursor(Qt::PointingHandCursor);
        connect(cell, &TImageView::clicked, this, &TMainForm::ImageClick);
        connect(cell, &TEffectCell::moveFocus, this, &TMainForm::MoveCellFocus);
        connect(cell, &TEffectCell::focusChanged, cellFrames_, qOverload<>(&QWidget::update));
        effectCells_[std::size_t(i)] = cell;
        cells.push_back(cell);
    }
    cellFrames_->SetCells(std::move(cells));
}

void TMainForm::MoveCellFocus(TEffectCell* cell, int step) {
    const int target = cell->property("Tag").toInt() + step;
    if (target < 0 || target >= kCellCount) return;
    TImageView* next = effectCells_[std::size_t(target)];
    next->setFocus(Qt::OtherFocusReason);
    scrollBox_->ensureWidgetVisible(next, TCellFrames::kWidth, TCellFrames::kWidth);
}

void TMainForm::CreateStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(kStatusHeight);
    bar->setSizeGripEnabled(false);
    statusText_ = new QLabel(tr("Click the small photo to preview and apply this effect"), bar);
    statusText_->setObjectName(QStringLiteral("StatusBar1Panel0"));
    statusText_->setFixedWidth(kStatusTextWidth);
    statusText_->setAlignment(Qt::AlignCenter);
    statusOpenFile_ = new QLabel(bar);
    statusOpenFile_->setObjectName(QStringLiteral("StatusBar1Panel1"));
    statusOpenFile_->setAlignment(Qt::AlignCenter);
    bar->addWidget(statusText_);
    bar->addWidget(statusOpenFile_, 1);  // the last panel takes the rest of the bar
    setStatusBar(bar);
}

}  // namespace pa

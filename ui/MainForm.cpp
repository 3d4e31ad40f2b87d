// Start-up and close-down of the main window and the plumbing its commands share: error handling,
// showing the workspace, and the commands' enabled states.
#include "MainForm.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <exception>

#include "ActualSizeForm.h"
#include "BitmapBridge.h"
#include "ColorBox.h"
#include "EffectCell.h"
#include "GreyedHints.h"
#include "ImageView.h"
#include "MarkerGlyph.h"
#include "Printer.h"
#include "QtText.h"
#include "ScreenColors.h"
#include "files/PictureError.h"
#include "files/PictureFile.h"
#include "platform/MessageBoxes.h"

namespace pa {

namespace {

constexpr int kClientWidth = 1014, kClientHeight = 772;
constexpr int kMinimumWidth = 143, kMinimumHeight = 57;

}  // namespace

TMainForm::TMainForm(std::filesystem::path appDir, QWidget* parent)
    : QMainWindow(parent),
      appPath_(std::move(appDir)),
      templates_(appPath_),
      workspace_(templates_),
      markerGlyph_(MakeMarkerGlyph()) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        screenPPI_ = RoundToInt32(screen->logicalDotsPerInchY());
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QString::fromLatin1(kProductTitle));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    CreateControls();
    CreateFileMenu();
    CreateEditMenu();
    CreateEffectMenu();
    CreateViewMenu();
    CreateHelpMenu();
    CreateBatchCommands();
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) ShowStatusTipsOfGreyedItems(menu, statusBar());
    DescribeFixedControls();
    // A long loop lets the window handle events: its controls follow the busy state.
    workspace_.SetBusyObserver([this] { UpdateActions(); });
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    // A doubled screen: the panes and cells are made at device size from the start.
    workspace_.SetScreenPanes(kPaneWidth, kPaneHeight, devicePixelRatioF());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TMainForm::~TMainForm() {
    // The value box loses the focus while the window's widgets go, after this part of the window
    // has gone: its commit must not reach it then.
    editValue_->disconnect(this);
    FormDestroy();
}

void TMainForm::FormCreate() {
    LoadPrintSettings();
    // The start-up picture may be missing or broken: its error is shown and the panes stay empty.
    const std::filesystem::path startPicture = appPath_ / "pic" / "default.jpg";
    Bitmap24 picture;
    PictureMetadata metadata;
    std::string notice;
    RunCommand([&] { LoadPicture(startPicture, picture, metadata, notice); });
    SetOpenFileStatus(startPicture);
    InstallPicture(std::move(picture), std::move(metadata));
    if (!notice.empty()) platform::ShowInfoBox(this, QString::fromStdString(notice));
    suitempButtonPresetClick(true);
}

void TMainForm::FormDestroy() {
    SavePrintSettings();
    // Pictures, cells and controls go with their owners.
}

bool TMainForm::LoadPicture(const std::filesystem::path& picturePath, Bitmap24& picture,
                            PictureMetadata& metadata, std::string& notice) {
    return LoadPictureFile(
        picturePath, picture,
        [](const std::string& message) { platform::ShowErrorBox(nullptr, QString::fromStdString(message)); },
        [&](const std::string& message) { notice = message; }, &metadata);
}

void TMainForm::InstallPicture(Bitmap24 picture, PictureMetadata metadata) {
    const QColorSpace space = ScreenConversionSpace(metadata.icc);
    if (workspace_.InstallPicture(std::move(picture), std::move(metadata))) pictureSpace_ = space;
    SyncView();
}

QImage TMainForm::ScreenImage(const Bitmap24& picture) const {
    return ForScreen(ToQImage(picture), pictureSpace_);
}

void TMainForm::SetOpenFileStatus(const std::filesystem::path& picturePath) {
    openFile_ = picturePath;
    statusOpenFile_->setText(tr("Open file: ") + ToQString(picturePath));
}

void TMainForm::RunCommand(const std::function<void()>& command) {
    QString error;
    try {
        command();
    } catch (const std::exception& e) {
        error = QString::fromStdString(ErrorText(e));
    } catch (...) {
        error = tr("Unexpected error");
    }
    SyncView();
    if (!error.isEmpty()) platform::ShowErrorBox(this, error);
    // A close put off during the command: once the window is idle again it goes.
    if (closeWhenIdle_ && !workspace_.Busy()) QTimer::singleShot(0, this, &QWidget::close);
}

void TMainForm::SyncView() {
    // Drawn at device pixels where the workspace has made the panes at their size on the screen.
    const Bitmap24& opened = workspace_.OpenedPicture();
    const PaneRect place = FitImageToPane(opened.Width(), opened.Height(), paneWidth_, paneHeight_);
    imageScreen_->SetPicture(ScreenImage(workspace_.ScreenWorkingPicture()));
    imagePreview_->SetPicture(ScreenImage(workspace_.ScreenPreviewPicture()));
    for (TImageView* image : {imageScreen_, imagePreview_})
        image->setGeometry(place.left, place.top, place.width, place.height);
    for (int i = 0; i < kCellCount; ++i) ShowCell(i);
    cellFrames_->SetSelected(workspace_.CanApply() ? workspace_.CurrentVariant() : -1);

    {
        const QSignalBlocker quiet(colorBoxEdge_);
        colorBoxEdge_->Select(workspace_.EdgeColor());
    }
    colorBoxEdge_->setVisible(workspace_.ColorBoxVisible() && progressBar_->isHidden());

    const SliderState& slider = workspace_.Slider();
    if (slider.visible) {
        const QSignalBlocker quiet(trackBarValue_);
        trackBarValue_->setRange(slider.minimum, slider.maximum);
        trackBarValue_->setValue(slider.position);
        trackBarValue_->setPageStep(1);
        editValue_->setText(QString::number(slider.position));
    }
    trackBarValue_->setVisible(slider.visible);
    editValue_->setVisible(slider.visible);

    ShowMarker(workspace_.MarkedKind());
    UpdateActions();
    FollowActualSize();
    DescribeControls();
}

void TMainForm::ShowCell(int index) {
    effectCells_[std::size_t(index)]->SetPicture(ScreenImage(workspace_.Cell(index)));
}

void TMainForm::ShowMarker(EffectKind kind) {
    for (std::size_t i = 0; i < kFamilies.size(); ++i)
        familyButtons_[i]->setIcon(kFamilies[i].kind == kind ? QIcon(markerGlyph_) : QIcon());
}

void TMainForm::HideEffectControls(bool fromFamilyClick) {
    colorBoxEdge_->hide();
    editValue_->hide();
    trackBarValue_->hide();
    if (fromFamilyClick)
        for (QPushButton* button : familyButtons_) button->setIcon(QIcon());
}

void TMainForm::UpdateActions() {
    // While a fill or a replay runs, nothing that changes the workspace may start: its events are
    // handled between the loop's steps.
    const bool idle = !workspace_.Busy();
    actApply_->setEnabled(idle && workspace_.CanApply());
    actUndo_->setEnabled(idle && workspace_.CanUndo());
    actRedo_->setEnabled(idle && workspace_.CanRedo());
    for (QAction* command : {actOpen_, actPaperSetting_, actUpdates_}) command->setEnabled(idle);
    // What takes the picture out needs one; greyed, each says why.
    const bool picture = !workspace_.OpenedPicture().Empty();
    const struct {
        QAction* command;
        const char* does;
        const char* why;
    } kNeedPicture[] = {
        {actSave_, "Save the edited picture at full size", "Open a picture first: there is nothing to save"},
        {actWallPaper_, "Make the edited picture the desktop's wallpaper",
         "Open a picture first: there is nothing to put on the desktop"},
        {actPrintPreview_, "Place and size the picture on the page",
         "Open a picture first: there is nothing to place on the page"},
        {actPrint_, "Print the edited picture at full size",
         "Open a picture first: there is nothing to print"},
    };
    for (const auto& c : kNeedPicture) {
        c.command->setEnabled(idle && picture);
        c.command->setStatusTip(tr(picture ? c.does : c.why));
    }
    for (QAction* family : familyActions_) family->setEnabled(idle);
    for (QWidget* control : std::initializer_list<QWidget*>{trackBarValue_, editValue_, colorBoxEdge_})
        control->setEnabled(idle);
    for (TImageView* cell : effectCells_) cell->setEnabled(idle);
    // Steps go to many photos only once there are some, as the current picture shows them.
    const bool steps = !workspace_.History().AtBase();
    for (QAction* command : {actBatch_, actCopySteps_}) command->setEnabled(idle && steps);
    actBatch_->setStatusTip(steps ? tr("Give the steps applied so far to many photos at once")
                                  : tr("Apply a step first: then its steps can go to many photos"));
    actCopySteps_->setStatusTip(steps ? tr("Copy the steps applied so far as a command line")
                                      : tr("Apply a step first: then there are steps to copy"));
    actActualSize_->setEnabled(!workspace_.OpenedPicture().Empty());
}

QAction* TMainForm::AddCommand(QMenu* menu, const char* name, const QString& caption,
                               void (TMainForm::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    if (menu) menu->addAction(action);
    return action;
}

void TMainForm::BindButton(QAbstractButton* button, QAction* action) {
    connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    const auto follow = [button, action] {
        button->setEnabled(action->isEnabled());
        button->setStatusTip(action->statusTip());
        button->setToolTip(action->statusTip());  // a greyed button still shows why on hover
    };
    connect(action, &QAction::changed, button, follow);
    follow();
}

}  // namespace pa

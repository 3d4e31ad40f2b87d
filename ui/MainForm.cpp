// Start-up and close-down of the main window and the plumbing its commands share: error handling,
// showing the workspace, and the commands' enabled states.
#include "MainForm.h"

#include <QAction>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <exception>

#include "BitmapBridge.h"
#include "ColorBox.h"
#include "EffectCell.h"
#include "ImageView.h"
#include "MarkerGlyph.h"
#include "Printer.h"
#include "QtText.h"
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
    CreateHelpMenu();
    CreateBatchCommands();
    // A long loop lets the window handle events: its controls follow the busy state.
    workspace_.SetBusyObserver([this] { UpdateActions(); });
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TMainForm::~TMainForm() {
    FormDestroy();
}

void TMainForm::FormCreate() {
    LoadPrintSettings();
    // The start-up picture may be missing or broken: its error is shown and the panes stay empty.
    const std::filesystem::path startPicture = appPath_ / "pic" / "default.jpg";
    Bitmap24 picture;
    std::string notice;
    RunCommand([&] { LoadPicture(startPicture, picture, notice); });
    SetOpenFileStatus(startPicture);
    InstallPicture(std::move(picture));
    if (!notice.empty()) platform::ShowInfoBox(this, QString::fromStdString(notice));
    suitempButtonPresetClick(true);
}

void TMainForm::FormDestroy() {
    SavePrintSettings();
    // Pictures, cells and controls go with their owners.
}

bool TMainForm::LoadPicture(const std::filesystem::path& picturePath, Bitmap24& picture,
                            std::string& notice) {
    return LoadPictureFile(
        picturePath, picture,
        [](const std::string& message) { platform::ShowErrorBox(nullptr, QString::fromStdString(message)); },
        [&](const std::string& message) { notice = message; });
}

void TMainForm::InstallPicture(Bitmap24 picture) {
    workspace_.InstallPicture(std::move(picture));
    SyncView();
}

void TMainForm::SetOpenFileStatus(const std::filesystem::path& picturePath) {
    statusOpenFile_->setText(tr("Open file: ") + ToQString(picturePath));
}

void TMainForm::FitImageToPane(TImageView* image, int paneWidth, int paneHeight) {
    const QSize size = image->Picture().size();
    const PaneRect r = pa::FitImageToPane(size.width(), size.height(), paneWidth, paneHeight);
    image->setGeometry(r.left, r.top, r.width, r.height);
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
}

void TMainForm::SyncView() {
    imageScreen_->SetPicture(ToQImage(workspace_.WorkingPicture()));
    FitImageToPane(imageScreen_, kPaneWidth, kPaneHeight);
    imagePreview_->SetPicture(ToQImage(workspace_.PreviewPicture()));
    FitImageToPane(imagePreview_, kPaneWidth, kPaneHeight);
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
        editValueRange_->setRange(slider.minimum, slider.maximum);
        editValue_->setText(QString::number(slider.position));
    }
    trackBarValue_->setVisible(slider.visible);
    editValue_->setVisible(slider.visible);

    ShowMarker(workspace_.MarkedKind());
    UpdateActions();
}

void TMainForm::ShowCell(int index) {
    effectCells_[std::size_t(index)]->SetPicture(ToQImage(workspace_.Cell(index)));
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
    for (QAction* command :
         {actOpen_, actSave_, actWallPaper_, actPaperSetting_, actPrintPreview_, actPrint_, actUpdates_})
        command->setEnabled(idle);
    for (QAction* family : familyActions_) family->setEnabled(idle);
    for (QWidget* control : std::initializer_list<QWidget*>{trackBarValue_, editValue_, colorBoxEdge_})
        control->setEnabled(idle);
    for (TImageView* cell : effectCells_) cell->setEnabled(idle);
    // Steps go to many photos only once there are some, as the current picture shows them.
    const bool stepsApplied = idle && !workspace_.History().AtBase();
    for (QAction* command : {actBatch_, actCopySteps_}) command->setEnabled(stepsApplied);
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
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    button->setEnabled(action->isEnabled());
}

}  // namespace pa

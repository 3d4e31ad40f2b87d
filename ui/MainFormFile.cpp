// The File menu and the toolbar's command buttons: Open, Save (with the save dialog's type switch),
// a picture dropped on the window, and Exit.
#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>

#include "MainForm.h"
#include "QtText.h"
#include "files/PictureFile.h"
#include "platform/MessageBoxes.h"

namespace pa {

namespace {

constexpr int kJpegType = 1, kBmpType = 2;  // the save dialog's filter indices

// A dropped file's name as the file system spells it: the URL's percent-encoded bytes, which keep
// a name that is not valid UTF-8 intact where the URL's text would not.
std::filesystem::path LocalPath(const QUrl& url) {
    return std::filesystem::path(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
}

// The first local file of a drag that Open could load, judged by its extension as the loader does.
std::optional<std::filesystem::path> DroppedPicture(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        if (const std::filesystem::path path = LocalPath(url); PictureFormatByExtension(path)) return path;
    }
    return std::nullopt;
}

}  // namespace

void TMainForm::CreateFileMenu() {
    QMenu* menu = menuBar()->addMenu(tr("&File"));
    menu->setObjectName(QStringLiteral("MenuFile"));
    actOpen_ = AddCommand(menu, "MenuOpen", tr("&Open"), &TMainForm::suitempBitBtnOpenClick);
    actOpen_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    menu->addSeparator();
    actSave_ = AddCommand(menu, "MenuSave", tr("&Save"), &TMainForm::suitempBitBtnSaveClick);
    actSave_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    menu->addSeparator();
    actPaperSetting_ =
        AddCommand(menu, "MenuPaperSetting", tr("P&aper Settings..."), &TMainForm::MenuPaperSettingClick);
    actPrintPreview_ =
        AddCommand(menu, "MenuPrintPreview", tr("Print Pre&view..."), &TMainForm::MenuPrintPreviewClick);
    actPrint_ = AddCommand(menu, "MenuPrint", tr("&Print..."), &TMainForm::MenuPrintClick);
    menu->addSeparator();
    actExit_ = AddCommand(menu, "MenuExit", tr("E&xit"), &TMainForm::MenuExitClick);
    // The wallpaper command has a button only.
    actWallPaper_ =
        AddCommand(nullptr, "ActionWallPaper", tr("&WallPaper"), &TMainForm::suiButtonWallPaperClick);

    BindButton(bitBtnOpen_, actOpen_);
    BindButton(bitBtnSave_, actSave_);
    BindButton(suiButtonWallPaper_, actWallPaper_);
    CreateFileDialogs();
    setAcceptDrops(true);
}

void TMainForm::CreateFileDialogs() {
    openPictureDialog_.SetFilters({{tr("All (*.jpg;*.jpeg;*.bmp)"), QStringLiteral("*.jpg;*.jpeg;*.bmp")},
                                   {tr("JPEG Image File (*.jpg)"), QStringLiteral("*.jpg")},
                                   {tr("JPEG Image File (*.jpeg)"), QStringLiteral("*.jpeg")},
                                   {tr("Bitmaps (*.bmp)"), QStringLiteral("*.bmp")}});
    saveDialog_.SetFilters({{tr("JPG Format (small file size)"), QStringLiteral("*.jpg")},
                            {tr("BMP Format (high quality)"), QStringLiteral("*.bmp")}});
    saveDialog_.SetFilterIndex(kJpegType);
    saveDialog_.SetDefaultExt(QStringLiteral("jpg"));
    saveDialog_.SetKnownExtensions({QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp")});
    saveDialog_.SetOverwritePrompt(true);
    saveDialog_.onTypeChange = [this] { SaveDialogTypeChange(); };
}

void TMainForm::suitempBitBtnOpenClick() {
    // A new picture would pull the history from under a running replay or fill.
    if (workspace_.Busy()) return;
    if (!openPictureDialog_.Execute(this)) return;
    OpenPicture(ToPath(openPictureDialog_.FileName()));
}

void TMainForm::OpenPicture(const std::filesystem::path& picturePath) {
    if (workspace_.Busy()) return;
    RunCommand([&] {
        Bitmap24 picture;
        PictureMetadata metadata;
        std::string notice;
        if (!LoadPicture(picturePath, picture, metadata, notice)) return;
        // Empties the history too: the panes, Undo and Redo start afresh.
        InstallPicture(std::move(picture), std::move(metadata));
        RefreshEffectCells();
        SetOpenFileStatus(picturePath);
        if (!notice.empty()) platform::ShowInfoBox(this, QString::fromStdString(notice));
    });
}

void TMainForm::suitempBitBtnSaveClick() {
    if (workspace_.Busy() || workspace_.OpenedPicture().Empty()) return;
    if (!saveDialog_.Execute(this)) return;
    const std::filesystem::path target = ToPath(saveDialog_.FileName());
    // An extension typed that names a picture type decides the format, so the file opens again by
    // its name; otherwise the chosen type does (the dialog has added its extension).
    const int type = saveDialog_.FilterIndex();
    std::optional<PictureFormat> format = PictureFormatByExtension(target);
    if (!format && type == kJpegType) format = PictureFormat::Jpeg;
    if (!format && type == kBmpType) format = PictureFormat::Bmp;
    if (!format) return;
    RunCommand([&] {
        // A JPEG carries the photo's metadata and colour profile on; a BMP holds pixels only.
        WriteHistory([&](const Bitmap24& result, const RowCount& ready) {
            WritePictureFile(result, target, *format, &workspace_.OpenedMetadata(), ready);
        });
    });
}

void TMainForm::SaveDialogTypeChange() {
    switch (saveDialog_.FilterIndex()) {
        case kJpegType:
            saveDialog_.SetDefaultExt(QStringLiteral("jpg"));
            break;
        case kBmpType:
            saveDialog_.SetDefaultExt(QStringLiteral("bmp"));
            break;
        default:
            break;
    }
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!workspace_.Busy() && DroppedPicture(event->mimeData())) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const std::optional<std::filesystem::path> picture = DroppedPicture(event->mimeData());
    if (!picture) return;
    event->acceptProposedAction();
    // Opened once the drop is over, so an error box does not hold up the program it came from.
    QMetaObject::invokeMethod(
        this, [this, path = *picture] { OpenPicture(path); }, Qt::QueuedConnection);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!workspace_.Busy()) {
        QMainWindow::closeEvent(event);
        return;
    }
    // Leaving now would drop the save or print under way; the window goes once it is done.
    event->ignore();
    closeWhenIdle_ = true;
    statusBar()->showMessage(tr("Closing once the work under way is done..."));
}

void TMainForm::MenuExitClick() {
    // Nothing asks about unsaved steps: closing the window ends the program.
    close();
}

}  // namespace pa

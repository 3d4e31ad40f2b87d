#pragma once
// The main window: the editing workspace on screen. It lays out the controls, turns their events
// into calls on the Workspace and shows what the Workspace holds; no editing logic lives here.
// Split by role: MainForm.cpp (start-up, close-down, shared plumbing), MainFormLayout.cpp (controls),
// and one file per menu (File, Edit, Effect, Help).
#include <QColorSpace>
#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "files/TemplateFile.h"
#include "platform/FileDialogs.h"
#include "printing/PrintSettings.h"
#include "workspace/Workspace.h"

class QAbstractButton;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QTimer;

namespace pa {

class TActualSizeForm;
class TCellFrames;
class TColorBox;
class TEffectCell;
class TImageView;
class Printer;

// The caption of the main window: a product value, not a stored one.
inline constexpr const char* kProductTitle = "Pellucidart Photo Editor 2007";

// What a screen reader calls a cell: "Sketch, variant 3".
QString CellAccessibleName(EffectKind kind, int variant);

class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    // appDir is AppPath: the folder of the template library and the start-up picture
    // (the program's own folder; tests give one of their own).
    explicit TMainForm(std::filesystem::path appDir, QWidget* parent = nullptr);
    ~TMainForm() override;

    const std::filesystem::path& AppPath() const { return appPath_; }
    const Workspace& State() const { return workspace_; }
    // The print layout, loaded from the settings file at start and saved to it at exit.
    const PrintSettings& PrintLayout() const { return printSettings_; }
    // The screen's logical pixels per inch, read once at start.
    int ScreenPPI() const { return screenPPI_; }

    // The edited picture at full size, rebuilt from the picture as opened with the steps up to the
    // current one while `bar` (the window's own progress bar when none is named) shows the progress.
    // Nothing while a fill or another replay runs. A step that fails throws; the bar is hidden.
    std::optional<Bitmap24> ReplayHistory(QProgressBar* bar = nullptr);
    // Save's replay: the picture written to the file as its rows become final, with the progress bar.
    void WriteHistory(const std::function<void(const Bitmap24& picture, const RowCount& ready)>& write);

    // The body of Open once a name is chosen, also used for a picture named on the command line: a
    // picture that cannot be loaded is reported and changes nothing.
    void OpenPicture(const std::filesystem::path& picturePath);

  public slots:
    // The family handlers, shared by each button and its menu item. fromUser is set when a click
    // on the button or menu item raised the handler.
    void suitempButtonPresetClick(bool fromUser = true);
    void suitempButtonSketchClick(bool fromUser = true);
    void suitempButtonLightClick(bool fromUser = true);
    void ButtonLightBClick(bool fromUser = true);
    void ButtonLightCClick(bool fromUser = true);
    void suitempButtonStarClick(bool fromUser = true);
    void suitempButtonAmazingClick(bool fromUser = true);
    void suitempButtonWaterClick(bool fromUser = true);
    void suitempButtonDreamClick(bool fromUser = true);
    void suitempButtonWhetherClick(bool fromUser = true);
    void suitempButtonColorClick(bool fromUser = true);
    void suitempButtonArtClick(bool fromUser = true);
    void suitempButtonTextureClick(bool fromUser = true);
    void suitempButtonEdgeClick(bool fromUser = true);
    void suitempButtonFrameClick(bool fromUser = true);

    // Fills the cells of the current family again; nothing before the first family.
    void RefreshEffectCells();
    void ImageClick(pa::TImageView* cell);
    void TrackBarValueChange(int position);
    // A number typed into the value box moves the slider, held within its range.
    void EditValueChange();
    // The arrow keys on a cell.
    void MoveCellFocus(pa::TEffectCell* cell, int step);
    void ColorBoxEdgeChange(pa::ColorValue colour);

    // File menu and toolbar.
    void suitempBitBtnOpenClick();
    void suitempBitBtnSaveClick();
    void SaveDialogTypeChange();
    void suiButtonWallPaperClick();
    void MenuPaperSettingClick();
    void MenuPrintPreviewClick();
    void MenuPrintClick();
    void MenuExitClick();
    // The edit's steps given to many photos, in a dialog or as a command line (MainFormBatch.cpp).
    void MenuBatchClick();
    void MenuCopyStepsClick();
    // Edit menu and the buttons under the source pane.
    void suitempBitBtnApplyClick();
    void suitempBitBtnUndoClick();
    void suitempBitBtnReDoClick();
    // Rewrites the hidden Memo1 from the history, one record a line.
    void ShowHistoryList();
    // View menu: the full-size result in its own window (MainFormView.cpp).
    void MenuActualSizeClick();
    // Help menu.
    void MenuHelpContentClick();
    void MenuUpdatesClick();
    void MenuAboutClick();

  protected:
    // A window larger than the layout grows the panes (MainFormLayout.cpp).
    void resizeEvent(QResizeEvent* event) override;
    // A .jpg, .jpeg or .bmp file dropped on the window opens as Open would open it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Closing while a fill or a replay runs waits for it to end, and says so in the status bar.
    void closeEvent(QCloseEvent* event) override;

  private:
    // MainFormLayout.cpp
    void CreateControls();
    QFrame* CreateToolbar(QWidget* parent);
    void CreatePanelScreen(QWidget* parent);
    void CreateEffectCells();
    void CreateStatusBar();
    // Places the controls around panes of paneWidth_ x paneHeight_; at 400 x 267 every control sits
    // where the layout puts it.
    void LayOutPanes();
    // The panes' size and the screen's scale handed to the workspace, which makes their pictures
    // again; put off while a long loop runs.
    void ApplyScreenPanes();
    // One per menu, each in its own file: actions, menu items and the buttons they drive.
    void CreateFileMenu();
    void CreateEditMenu();
    void CreateEffectMenu();
    void CreateViewMenu();
    void CreateHelpMenu();
    void CreateBatchCommands();
    QAction* AddCommand(QMenu* menu, const char* name, const QString& caption, void (TMainForm::*handler)());
    static void BindButton(QAbstractButton* button, QAction* action);

    void FormCreate();
    void FormDestroy();
    // LoadPictureFile with its refusals shown in an error box; a damaged file's notice is handed
    // back, to be shown once the picture is.
    static bool LoadPicture(const std::filesystem::path& picturePath, Bitmap24& picture,
                            PictureMetadata& metadata, std::string& notice);
    void InstallPicture(Bitmap24 picture, PictureMetadata metadata = {});
    // A picture of the workspace as the screen shows it: converted to sRGB from the photo's profile.
    QImage ScreenImage(const Bitmap24& picture) const;
    void SetOpenFileStatus(const std::filesystem::path& picturePath);
    void CreateFileDialogs();
    // MainFormPrint.cpp
    void LoadPrintSettings();
    void SavePrintSettings();
    // The printer of the print and page setup dialogs, made on first use and kept for the run.
    Printer& ThePrinter();

    // Hides the colour box, value box and slider; a family click also takes the marker off every
    // family button.
    void HideEffectControls(bool fromFamilyClick);
    void FillEffectCells(EffectKind kind, bool fromFamilyClick);
    void RunFamilyHandler(EffectKind kind, bool fromUser);

    // Runs one command; an error it raises is shown in an error box and the window returns to idle.
    void RunCommand(const std::function<void()>& command);
    // Apply, Undo or Redo, then the new source, its cells and the listing.
    void MoveInHistory(bool (Workspace::*move)());
    // Shows what the workspace holds: pictures, cells, parameter controls, marker, commands.
    void SyncView();
    void ShowCell(int index);
    void ShowMarker(EffectKind kind);
    // Hands the open full-size view (or the one being opened) what it must show now.
    void FollowActualSize(bool opening = false);
    // Every enabled state of the commands, derived in this one place.
    void UpdateActions();
    // Accessible names and descriptions of the controls, from what they show now (MainFormAccess.cpp).
    void DescribeFixedControls();
    void DescribeControls();

    std::filesystem::path appPath_;
    std::filesystem::path openFile_;  // the picture named in the status bar
    bool closeWhenIdle_ = false;      // the user closed the window during a long loop
    TemplateLibrary templates_;
    Workspace workspace_;
    // The opened photo's colour space when it is not sRGB: panes and cells are converted from it.
    QColorSpace pictureSpace_;
    QPixmap markerGlyph_;
    // Both live as long as the window, so the save type chosen carries over to the next Save.
    platform::FileDialog openPictureDialog_{platform::FileDialog::Kind::Open};
    platform::FileDialog saveDialog_{platform::FileDialog::Kind::Save};
    PrintSettings printSettings_;
    int screenPPI_ = kStandardScreenPPI;
    std::unique_ptr<Printer> printer_;

    // Controls, owned by their Qt parents.
    QFrame* panelLeftToolbar_ = nullptr;
    QPushButton* bitBtnOpen_ = nullptr;
    QPushButton* bitBtnSave_ = nullptr;
    QPushButton* suiButtonWallPaper_ = nullptr;
    std::array<QPushButton*, kFamilies.size()> familyButtons_{};  // in catalogue order
    QLabel* imageFlag_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QWidget* panelContent_ = nullptr;
    QLabel* label2_ = nullptr;
    int paneWidth_ = kPaneWidth, paneHeight_ = kPaneHeight;
    QTimer* screenPanesTimer_ = nullptr;  // a resize is followed once it pauses
    QFrame* panelScreen_ = nullptr;
    QFrame* panelPicture_ = nullptr;
    QFrame* panelPreview_ = nullptr;
    TImageView* imageScreen_ = nullptr;
    TImageView* imagePreview_ = nullptr;
    TColorBox* colorBoxEdge_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLineEdit* editValue_ = nullptr;
    QSlider* trackBarValue_ = nullptr;
    QPushButton* bitBtnApply_ = nullptr;
    QPushButton* bitBtnUndo_ = nullptr;
    QPushButton* bitBtnReDo_ = nullptr;
    QPushButton* bitBtnActualSize_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
    QFrame* panelEffect_ = nullptr;
    std::array<TImageView*, kCellCount> effectCells_{};
    TCellFrames* cellFrames_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* statusOpenFile_ = nullptr;

    // One action per command, shared by its button and menu item.
    QAction* actOpen_ = nullptr;
    QAction* actSave_ = nullptr;
    QAction* actWallPaper_ = nullptr;
    QAction* actPaperSetting_ = nullptr;
    QAction* actPrintPreview_ = nullptr;
    QAction* actPrint_ = nullptr;
    QAction* actExit_ = nullptr;
    QAction* actUndo_ = nullptr;
    QAction* actRedo_ = nullptr;
    QAction* actApply_ = nullptr;
    std::array<QAction*, kFamilies.size()> familyActions_{};  // in catalogue order
    QAction* actHelpContent_ = nullptr;
    QAction* actUpdates_ = nullptr;
    QAction* actAbout_ = nullptr;
    QAction* actBatch_ = nullptr;
    QAction* actCopySteps_ = nullptr;
    QAction* actActualSize_ = nullptr;

    // Made on first use. Last, so it goes (stopping its worker) before the templates it reads.
    std::unique_ptr<TActualSizeForm> actualSize_;
};

}  // namespace pa

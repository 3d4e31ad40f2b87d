// What a screen reader says for each control of the main window: a name and a description, the
// cells naming their family and variant, the slider its parameter and value, the panes what they
// show; the menu items' descriptions are their status tips.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <array>

#include "ColorBox.h"
#include "EffectCell.h"
#include "ImageView.h"
#include "MainForm.h"
#include "QtText.h"

namespace pa {

namespace {

// What the slider of each Art variant tunes, by variant; empty where there is no slider.
constexpr std::array<const char*, 10> kArtParameters{"",
                                                     "",
                                                     "Scatter radius",
                                                     "",
                                                     "Blur passes",
                                                     "Mosaic block size",
                                                     "Contrast, in tenths",
                                                     "Brightness",
                                                     "Saturation",
                                                     ""};

// Sets a widget's accessible name and description, writing each one only when it differs from the
// current value. Calling it again with unchanged text therefore leaves the widget as it is.
void Describe(QWidget* widget, const QString& name, const QString& description) {
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
    if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

}  // namespace

// Builds the name a screen reader gives an effect cell. When FindFamily finds the kind, the result
// is the family's name and the variant, for example "<family>, variant 3". When it returns null,
// the result is "Effect cell 3".
QString CellAccessibleName(EffectKind kind, int variant) {
    const Family* family = FindFamily(kind);
    return family ? QStringLiteral("%1, variant %2").arg(ToQString(family->name)).arg(variant)
                  : QStringLiteral("Effect cell %1").arg(variant);
}

// Sets the texts that stay the same whatever the state: status tips for the commands, the family
// actions and the top menus, plus a fixed name and description for each pane and widget.
void TMainForm::DescribeFixedControls() {
    // Commands: the status tip says what each does (and, greyed, why).
    const struct {
        QAction* action;
        const char* tip;
    } kTips[] = {
        {actOpen_, "Open a JPEG or BMP picture"},
        {actPaperSetting_, "Choose the paper and its orientation"},
        {actExit_, "Close the editor"},
        {actUndo_, "Take back the last applied step"},
        {actRedo_, "Apply again the step taken back last"},
        {actApply_, "Make the preview the source picture and record the step"},
        {actActualSize_, "Show the result at full size, as Save writes it"},
        {actHelpContent_, "Show the help"},
        {actUpdates_, "Ask whether a newer version exists"},
        {actAbout_, "Show the version of the editor"},
    };
    // Only an empty status tip is filled. A tip already set elsewhere is kept, and running this
    // again changes nothing.
    for (const auto& t : kTips)
        if (t.action->statusTip().isEmpty()) t.action->setStatusTip(tr(t.tip));
    // familyActions_ is indexed in step with kFamilies, so each action's tip names the family at
    // the same index.
    for (std::size_t i = 0; i < kFamilies.size(); ++i)
        if (familyActions_[i]->statusTip().isEmpty())
            familyActions_[i]->setStatusTip(
                tr("Show the ten variants of the %1 effect in the cells").arg(ToQString(kFamilies[i].name)));

    const struct {
        const char* menu;
        const char* tip;
    } kMenus[] = {
        {"MenuFile", "Open, save, print, give the steps to many photos, close"},
        {"MenuEdit", "Apply, take back and redo steps, copy them as a command"},
        {"MenuEffect", "Choose the effect whose variants the cells show"},
        {"MenuView", "See the result at full size"},
        {"MenuHelp", "Help, updates and the version"},
    };
    // Each top menu is looked up by its object name among the menu bar's children. A menu that is
    // not found is skipped, and an existing tip is kept as above.
    for (const auto& m : kMenus)
        if (auto* menu = menuBar()->findChild<QMenu*>(QString::fromLatin1(m.menu)))
            if (menu->menuAction()->statusTip().isEmpty()) menu->menuAction()->setStatusTip(tr(m.tip));
    Describe(menuBar(), tr("Menus"), tr("The editor's commands"));
    Describe(statusBar(), tr("Status bar"), tr("A hint and the picture that is open"));
    // The viewport, panelScreen_ and scrollBox_ itself all get the same name and description.
    Describe(scrollBox_->viewport(), tr("Working area"),
             tr("The panes, the effect's controls and the cells"));
    if (QWidget* block = scrollBox_->widget())
        Describe(block, tr("Editor"), tr("The command and effect buttons beside the working area"));
    Describe(cellFrames_, tr("Cell frames"),
             tr("Marks the cell shown in the preview and the one with the focus"));
    Describe(panelLeftToolbar_, tr("Commands and effects"),
             tr("Open, Save, WallPaper and one button for each effect"));
    Describe(panelScreen_, tr("Working area"), tr("The panes, the effect's controls and the cells"));
    Describe(imageScreen_, tr("Source picture"), tr("The picture with the steps applied so far"));
    Describe(imagePreview_, tr("Preview"),
             tr("The source picture with the chosen variant on it, before Apply"));
    Describe(panelPicture_, tr("Source picture pane"), tr("Holds the source picture"));
    Describe(panelPreview_, tr("Preview pane"), tr("Holds the preview"));
    Describe(panelEffect_, tr("Effect variants"), tr("Ten cells, one for each variant of the chosen effect"));
    Describe(scrollBox_, tr("Working area"), tr("The panes, the effect's controls and the cells"));
    Describe(colorBoxEdge_, tr("Edge colour"), tr("The colour of the Edge effect's lines"));
    Describe(progressBar_, tr("Progress"), tr("How far the work under way has come"));
    Describe(memo1_, tr("History"), tr("The applied steps, one a line"));
}

// What changes with the state: the buttons' hints (greyed or not), the status texts, the cells
// and the slider.
void TMainForm::DescribeControls() {
    // Each button says what its command does.
    for (std::size_t i = 0; i < kFamilies.size(); ++i)
        Describe(familyButtons_[i], ToQString(kFamilies[i].name), familyActions_[i]->statusTip());
    // Each button reads like its action. The '&' mnemonic markers are removed from the action's
    // text, so "&Apply" becomes "Apply", and the action's status tip becomes the description. The
    // buttons therefore follow whatever tip the actions carry at the time of the call, including
    // the tips set by DescribeFixedControls.
    for (auto [button, action] : {std::pair{bitBtnApply_, actApply_},
                                  {bitBtnUndo_, actUndo_},
                                  {bitBtnReDo_, actRedo_},
                                  {bitBtnOpen_, actOpen_},
                                  {bitBtnSave_, actSave_},
                                  {suiButtonWallPaper_, actWallPaper_},
                                  {bitBtnActualSize_, actActualSize_}})
        Describe(button, QString(action->text()).remove(QLatin1Char('&')), action->statusTip());

    // Both status labels are described by their current text, so they stay accurate only if this
    // method runs again after that text changes.
    Describe(statusText_, tr("Hint"), statusText_->text());
    Describe(statusOpenFile_, tr("Open file"), statusOpenFile_->text());

    const EffectKind kind = workspace_.CurrentKind();
    for (int i = 0; i < kCellCount; ++i) {
        // A cell counts as chosen only when the workspace can apply and its current variant is
        // that cell's index. For example, if CanApply() is false, all kCellCount cells read "Click
        // to preview this variant".
        const bool chosen = workspace_.CanApply() && workspace_.CurrentVariant() == i;
        Describe(effectCells_[std::size_t(i)], CellAccessibleName(kind, i),
                 chosen ? tr("Shown in the preview; Apply makes it the source")
                        : tr("Click to preview this variant"));
    }

    const SliderState& slider = workspace_.Slider();
    const int variant = workspace_.CurrentVariant();
    // The slider is named after its Art parameter only when the Art kind is current, the variant
    // lies within kArtParameters and its entry is non-empty (its first character is not the
    // terminator). For example, variant 5 gives "Mosaic block size". Variant 3, a negative or
    // too-large variant, or any other family all fall back to "Effect value". The bounds test
    // comes first so that no entry is read outside the array.
    const QString parameter = kind == kArtKind && variant >= 0 && variant < int(kArtParameters.size()) &&
                                      *kArtParameters[std::size_t(variant)]
                                  ? tr(kArtParameters[std::size_t(variant)])
                                  : tr("Effect value");
    // For example, position 4, minimum 1 and maximum 10 give "4, from 1 to 10".
    const QString range =
        tr("%1, from %2 to %3").arg(slider.position).arg(slider.minimum).arg(slider.maximum);
    // The slider and the value box share the parameter as their name. With the numbers above, the
    // slider's description is "Scatter radius: 4, from 1 to 10", and the box's description adds
    // the typing hint in front of the range.
    Describe(trackBarValue_, parameter, parameter + QStringLiteral(": ") + range);
    Describe(editValue_, parameter, tr("Type a value and press Enter: ") + range);
}

}  // namespace pa

#pragma once
// The print preview dialog: places and sizes the picture on the page, shows a small drawing of the
// page, prints at once or chooses the paper. It edits a copy of the main window's print layout;
// the opener takes the copy back only after OK. Every length goes through whole screen pixels,
// and each value box has its own unit list.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "effects/Bitmap24.h"
#include "printing/PrintSettings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace pa {

class Printer;
class TImageView;

// What the dialog borrows from its opener.
struct PrintPreviewContext {
    Printer& printer;  // also the page setup dialog's printer
    int screenPPI;
    std::string decimalSeparator;
    // The edited picture at full size with progress on the given bar; nothing while busy.
    std::function<std::optional<Bitmap24>(QProgressBar* bar)> replay;
};

class TPrintPreviewForm : public QDialog {
    Q_OBJECT
  public:
    TPrintPreviewForm(QWidget* parent, PrintPreviewContext context);
    ~TPrintPreviewForm() override;

    // Filled by the opener before showing; read back after OK.
    PrintSettings Settings;
    Bitmap24 PreviewPicture;  // the working picture, drawn on the page
    // The same picture at the screen's device pixels, where the screen's pixels are smaller than
    // the layout's (empty otherwise): on such a screen the page is drawn at device size from it.
    Bitmap24 DevicePreviewPicture;
    int PictureWidth = 0, PictureHeight = 0;  // the picture as opened, in screen pixels
    int PageWidthPx = 0, PageHeightPx = 0;
    PrintUnit TopUnitShown = kUnitInch, LeftUnitShown = kUnitInch;
    PrintUnit HeightUnitShown = kUnitInch, WidthUnitShown = kUnitInch;
    bool Ready = false;
    bool Accepted = false;

    // Parses the boxes into Settings, showing the first box's message and returning false when one
    // does not parse or holds a value out of its range. The scale box is collected too, so OK keeps
    // the scale the user sees.
    bool StoreEditValues();
    void RedrawPreview();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    QComboBox* MakeUnitList(QWidget* parent, const char* name, int left, int top, int width);
    void FormShow();

    void EditTopChange();
    void EditLeftChange();
    void EditHeightChange();
    void EditWidthChange();
    void EditScaleChange();
    void ComboBoxTopUnitChange(int index);
    void ComboBoxLeftUnitChange(int index);
    void ComboBoxHeightUnitChange(int index);
    void ComboBoxWidthUnitChange(int index);
    void CheckBoxCenterClick();
    void CheckBoxFitPageClick();
    void ButtonOKClick();
    void ButtonCancelClick();
    void ButtonPageSetClick();
    void ButtonPrintClick();

    // Step 2 of the centre rule: the offsets that centre the size in the boxes.
    void CenterOffsets();
    // A unit picked for one value box: the value re-expressed, or the pick undone.
    void UnitChange(QLineEdit* box, QComboBox* list, PrintUnit& shown, const char* message, int index);
    // What is wrong with a box's text: not a number, or a number out of its range; empty when fine.
    QString Problem(const QLineEdit* box) const;
    // The largest scale that keeps the picture within the longest length a box takes.
    double MaxScale() const;
    // Shows the box's problem, if any, and gives the box the focus again.
    bool CheckBox(QLineEdit* box);
    // The user is done with a box: leaving it, or Enter.
    void BoxFinished(QLineEdit* box);
    // Runs a reaction; an error it raises is shown in an error box, as everywhere in the program.
    void React(const std::function<void()>& reaction);

    std::optional<double> Parse(const QLineEdit* box) const;
    // The box's value, or the generic conversion error for a box left unparsable.
    double Value(const QLineEdit* box) const;
    static PrintUnit UnitOf(const QComboBox* list);
    QString Fixed(double value, int decimals) const;
    QString General(double value) const;
    static void SetSilently(QLineEdit* box, const QString& text);
    void ShowError(const char* message);

    PrintPreviewContext context_;
    bool shown_ = false;
    bool checking_ = false;  // a box's message is up: the focus it moves judges nothing more

    QGroupBox* groupBox1_ = nullptr;
    QLineEdit* editTop_ = nullptr;
    QComboBox* comboBoxTopUnit_ = nullptr;
    QLineEdit* editLeft_ = nullptr;
    QComboBox* comboBoxLeftUnit_ = nullptr;
    QCheckBox* checkBoxCenter_ = nullptr;
    QGroupBox* groupBox2_ = nullptr;
    QLineEdit* editScale_ = nullptr;
    QCheckBox* checkBoxFitPage_ = nullptr;
    QLineEdit* editHeight_ = nullptr;
    QComboBox* comboBoxHeightUnit_ = nullptr;
    QLineEdit* editWidth_ = nullptr;
    QComboBox* comboBoxWidthUnit_ = nullptr;
    QCheckBox* checkBoxBorderBox_ = nullptr;
    QPushButton* buttonPrint_ = nullptr;
    QPushButton* buttonCancel_ = nullptr;
    QPushButton* buttonOK_ = nullptr;
    QPushButton* buttonPageSet_ = nullptr;
    QFrame* panelPreview_ = nullptr;
    TImageView* imagePreview_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
};

}  // namespace pa

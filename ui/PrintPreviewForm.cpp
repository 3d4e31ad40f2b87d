/*
 * A modal print-layout dialog. The caller fills the public fields (the preview pictures, Settings,
 * the picture's size and the printable page in screen pixels) before exec, and keeps Settings only
 * when Accepted comes back true. Every signal reaches its handler through React, so an exception
 * thrown by any rule ends in an error box. On first show FormShow copies Settings into the boxes.
 * From then on the rules keep width, height and scale in proportion to the picture and, with
 * Center on, recompute the offsets, always writing with signals blocked. OK and Print check every
 * box and copy it into Settings; Print then rebuilds the picture through the context's replay
 * while the controls are off.
 */
#include "PrintPreviewForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "BitmapBridge.h"
#include "ImageView.h"
#include "Printer.h"
#include "files/PictureError.h"
#include "platform/MessageBoxes.h"
#include "printing/NumberText.h"
#include "printing/PageDrawing.h"
#include "printing/PageLayout.h"
#include "printing/PrintJob.h"
#include "printing/PrintLimits.h"

namespace pa {

namespace {

// The dialog's fixed client size, and the square panel inside which PreviewFrame fits the drawn
// page.
constexpr int kClientWidth = 699, kClientHeight = 324;
constexpr int kPanelSize = 257;

// What a box left unparsable raises when a rule reads it without checking first.
class ConversionError : public std::runtime_error {
  public:
    // Thrown by Value and caught by React as a std::exception, so a rule such as CenterOffsets
    // that meets an unparsable box shows this text rather than computing with garbage.
    explicit ConversionError(const QString& text)
        : std::runtime_error(QStringLiteral("'%1' is not a number").arg(text).toStdString()) {}
};

template <class Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A label before a box: where the font is wider than the dialog's own, it moves left so that it
// still ends short of the box at `boxLeft`.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int boxLeft) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->adjustSize();
    // Example: left 24 and box at 49 with a 30-pixel label gives min(24, 16) = 16, so the label
    // ends 3 pixels before the box; a 20-pixel label keeps 24. It never goes left of 2.
    label->move(std::max(2, std::min(left, boxLeft - 3 - label->width())), top);
    return label;
}

// A check box at least as wide as its caption needs, so a wider font does not cut the text.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, int left, int top,
                        int width) {
    auto* box = Place(new QCheckBox(text, parent), name, left, top, width, 21);
    // Stated width 91 with a caption hint of 110 becomes 110; the height stays 21.
    box->resize(std::max(width, box->sizeHint().width()), 21);
    return box;
}

}  // namespace

TPrintPreviewForm::TPrintPreviewForm(QWidget* parent, PrintPreviewContext context)
    : QDialog(parent), context_(std::move(context)) {
    setObjectName(QStringLiteral("TPrintPreviewForm"));
    setWindowTitle(tr("Print"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    // Only widgets and wiring are made here; the boxes stay empty until the first show, because
    // the caller sets Settings and the sizes after construction.
    CreateControls();
}

TPrintPreviewForm::~TPrintPreviewForm() {
    // A box loses the focus while the dialog's widgets go: it is not judged then.
    for (QLineEdit* box : {editTop_, editLeft_, editHeight_, editWidth_, editScale_}) box->disconnect(this);
}

// The item order is the unit code: UnitOf hands currentIndex straight to UnitToPixels and
// PixelsToUnit, and the stored Settings units are these indexes, so reordering the items changes
// what saved layouts mean.
QComboBox* TPrintPreviewForm::MakeUnitList(QWidget* parent, const char* name, int left, int top, int width) {
    auto* list = Place(new QComboBox(parent), name, left, top, width, 21);
    list->addItems({tr("Pixel"), tr("Inch"), tr("centimeter"), tr("millimeter")});
    return list;
}

void TPrintPreviewForm::CreateControls() {
    groupBox1_ = Place(new QGroupBox(tr("Position"), this), "GroupBox1", 295, 40, 282, 105);
    // Each label is given its box's left edge (49), so a wider translation slides the label left
    // instead of overlapping the box.
    QLabel* labelTop = MakeLabel(groupBox1_, "Label1", tr("Top:"), 24, 27, 49);
    editTop_ = Place(new QLineEdit(groupBox1_), "EditTop", 49, 24, 56, 21);
    comboBoxTopUnit_ = MakeUnitList(groupBox1_, "ComboBoxTopUnit", 120, 24, 105);
    QLabel* labelLeft = MakeLabel(groupBox1_, "Label2", tr("Left:"), 24, 56, 49);
    editLeft_ = Place(new QLineEdit(groupBox1_), "EditLeft", 49, 53, 56, 21);
    comboBoxLeftUnit_ = MakeUnitList(groupBox1_, "ComboBoxLeftUnit", 120, 53, 105);
    checkBoxCenter_ = MakeCheckBox(groupBox1_, "CheckBoxCenter", tr("Center Image"), 87, 80, 91);

    groupBox2_ = Place(new QGroupBox(tr("Print Size"), this), "GroupBox2", 295, 160, 282, 121);
    QLabel* labelScale = MakeLabel(groupBox2_, "Label3", tr("Scale:"), 17, 27, 49);
    editScale_ = Place(new QLineEdit(groupBox2_), "EditScale", 49, 24, 72, 21);
    MakeLabel(groupBox2_, "Label6", tr("%"), 122, 27, 136);
    checkBoxFitPage_ = MakeCheckBox(groupBox2_, "CheckBoxFitPage", tr("Scale to Fit Page"), 136, 24, 105);
    QLabel* labelHeight = MakeLabel(groupBox2_, "Label4", tr("Height:"), 11, 55, 49);
    editHeight_ = Place(new QLineEdit(groupBox2_), "EditHeight", 49, 52, 72, 21);
    comboBoxHeightUnit_ = MakeUnitList(groupBox2_, "ComboBoxHeightUnit", 127, 52, 106);
    QLabel* labelWidth = MakeLabel(groupBox2_, "Label5", tr("Width:"), 16, 83, 49);
    editWidth_ = Place(new QLineEdit(groupBox2_), "EditWidth", 49, 80, 72, 21);
    comboBoxWidthUnit_ = MakeUnitList(groupBox2_, "ComboBoxWidthUnit", 127, 80, 106);
    checkBoxBorderBox_ =
        MakeCheckBox(groupBox2_, "CheckBoxBorderBox", tr("Display Border Box"), 87, 107, 115);
    // Never shown, yet its state still goes round trip: FormShow sets it from Settings.BorderBox
    // and StoreEditValues writes it back.
    checkBoxBorderBox_->hide();

    buttonPrint_ = Place(new QPushButton(tr("&Print..."), this), "ButtonPrint", 590, 41, 98, 25);
    buttonCancel_ = Place(new QPushButton(tr("&Cancel"), this), "ButtonCancel", 590, 72, 98, 25);
    buttonOK_ = Place(new QPushButton(tr("&OK"), this), "ButtonOK", 590, 105, 98, 25);
    buttonPageSet_ = Place(new QPushButton(tr("P&age Settings"), this), "ButtonPageSet", 590, 138, 98, 25);
    // Push buttons in a dialog default to auto-default, so Enter in a box would press one of them;
    // with it off, Enter only finishes the box's editing.
    for (QPushButton* button : {buttonPrint_, buttonCancel_, buttonOK_, buttonPageSet_})
        button->setAutoDefault(false);

    panelPreview_ = Place(new QFrame(this), "PanelPreview", 16, 40, kPanelSize, kPanelSize);
    panelPreview_->setFrameStyle(QFrame::NoFrame);
    imagePreview_ = new TImageView(panelPreview_);
    imagePreview_->setObjectName(QStringLiteral("ImagePreview"));

    // Hidden until a print runs; Print hands it to the context's replay.
    progressBar_ = Place(new QProgressBar(this), "suiProgressBar1", 32, 300, 625, 21);
    progressBar_->setFormat(QStringLiteral("%p%"));
    progressBar_->setAlignment(Qt::AlignCenter);
    progressBar_->hide();

    // What a screen reader says: each box by its label, each unit list by its box, the drawing.
    for (auto [label, box] : {std::pair{labelTop, editTop_},
                              {labelLeft, editLeft_},
                              {labelScale, editScale_},
                              {labelHeight, editHeight_},
                              {labelWidth, editWidth_}})
        label->setBuddy(box);
    // One table so that every control gets its accessible name and description in a single loop.
    const struct {
        QWidget* control;
        const char* name;
        const char* description;
    } kWords[] = {
        {editTop_, "Top", "Distance of the picture from the top of the page"},
        {editLeft_, "Left", "Distance of the picture from the left of the page"},
        {editScale_, "Scale", "Size of the picture in percent of its own"},
        {editHeight_, "Height", "Height of the picture on the page"},
        {editWidth_, "Width", "Width of the picture on the page"},
        {comboBoxTopUnit_, "Top unit", "The unit the top box is in"},
        {comboBoxLeftUnit_, "Left unit", "The unit the left box is in"},
        {comboBoxHeightUnit_, "Height unit", "The unit the height box is in"},
        {comboBoxWidthUnit_, "Width unit", "The unit the width box is in"},
        {checkBoxCenter_, "Center Image", "Place the picture in the middle of the page"},
        {checkBoxFitPage_, "Scale to Fit Page", "Make the picture as large as the page allows"},
        {buttonPrint_, "Print", "Print the picture as placed here"},
        {buttonCancel_, "Cancel", "Close without keeping the changes"},
        {buttonOK_, "OK", "Keep the layout and close"},
        {buttonPageSet_, "Page Settings", "Choose the paper and its orientation"},
        {panelPreview_, "Page", "The page as it will print"},
        {imagePreview_, "Page drawing", "The page with the picture where it will print"},
        {progressBar_, "Progress", "How far the print under way has come"},
    };
    for (const auto& w : kWords) {
        w.control->setAccessibleName(tr(w.name));
        w.control->setAccessibleDescription(tr(w.description));
    }

    QWidget* const order[] = {
        editTop_,           editLeft_,        comboBoxTopUnit_, comboBoxLeftUnit_,   checkBoxCenter_,
        editScale_,         checkBoxFitPage_, editHeight_,      comboBoxHeightUnit_, editWidth_,
        comboBoxWidthUnit_, buttonPrint_,     buttonCancel_,    buttonOK_,           buttonPageSet_};
    // Links each control to the next: fifteen controls, fourteen links. The drawing and the
    // progress bar take no focus in the chain.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // Wraps a handler in React; reactTo does the same for handlers that take the chosen index.
    auto react = [this](void (TPrintPreviewForm::*handler)()) {
        return [this, handler] { React([&] { (this->*handler)(); }); };
    };
    auto reactTo = [this](void (TPrintPreviewForm::*handler)(int)) {
        return [this, handler](int index) { React([&] { (this->*handler)(index); }); };
    };
    // textChanged fires at each key the user types (SetSilently blocks it for computed text), so
    // these rules return quietly on an unparsable or out-of-range value; the error box waits for
    // editingFinished.
    connect(editTop_, &QLineEdit::textChanged, this, react(&TPrintPreviewForm::EditTopChange));
    connect(editLeft_, &QLineEdit::textChanged, this, react(&TPrintPreviewForm::EditLeftChange));
    connect(editHeight_, &QLineEdit::textChanged, this, react(&TPrintPreviewForm::EditHeightChange));
    connect(editWidth_, &QLineEdit::textChanged, this, react(&TPrintPreviewForm::EditWidthChange));
    connect(editScale_, &QLineEdit::textChanged, this, react(&TPrintPreviewForm::EditScaleChange));
    // A box is judged when the user is done with it, not at each key: "-" and "1e" are on the way
    // to a number.
    for (QLineEdit* box : {editTop_, editLeft_, editHeight_, editWidth_, editScale_})
        connect(box, &QLineEdit::editingFinished, this, [this, box] { React([&] { BoxFinished(box); }); });
    // activated comes only from the user, so the setCurrentIndex calls in FormShow and
    // UnitChange's revert convert nothing a second time.
    connect(comboBoxTopUnit_, &QComboBox::activated, this,
            reactTo(&TPrintPreviewForm::ComboBoxTopUnitChange));
    connect(comboBoxLeftUnit_, &QComboBox::activated, this,
            reactTo(&TPrintPreviewForm::ComboBoxLeftUnitChange));
    connect(comboBoxHeightUnit_, &QComboBox::activated, this,
            reactTo(&TPrintPreviewForm::ComboBoxHeightUnitChange));
    connect(comboBoxWidthUnit_, &QComboBox::activated, this,
            reactTo(&TPrintPreviewForm::ComboBoxWidthUnitChange));
    // A check box's reaction runs whenever its state changes, by a click or from code.
    connect(checkBoxCenter_, &QCheckBox::toggled, this, react(&TPrintPreviewForm::CheckBoxCenterClick));
    // Because toggled also fires from code, CheckBoxFitPageClick's setChecked on Center runs
    // CheckBoxCenterClick through this connection.
    connect(checkBoxFitPage_, &QCheckBox::toggled, this, react(&TPrintPreviewForm::CheckBoxFitPageClick));
    connect(buttonOK_, &QPushButton::clicked, this, react(&TPrintPreviewForm::ButtonOKClick));
    connect(buttonCancel_, &QPushButton::clicked, this, react(&TPrintPreviewForm::ButtonCancelClick));
    connect(buttonPageSet_, &QPushButton::clicked, this, react(&TPrintPreviewForm::ButtonPageSetClick));
    connect(buttonPrint_, &QPushButton::clicked, this, react(&TPrintPreviewForm::ButtonPrintClick));
}

void TPrintPreviewForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later shows, such as after a minimise, must not reset the boxes to Settings.
    if (shown_) return;
    shown_ = true;
    React([this] { FormShow(); });
}

void TPrintPreviewForm::FormShow() {
    // Ready false holds back RedrawPreview and EditScaleChange while the boxes are only partly
    // filled; one redraw follows at the end.
    Ready = false;
    SetSilently(editTop_, General(Settings.Top));
    SetSilently(editLeft_, General(Settings.Left));
    // A code outside the lists (7, say) selects nothing, and every length in it is 0.
    for (auto [list, unit] : {std::pair{comboBoxTopUnit_, Settings.TopUnit},
                              {comboBoxLeftUnit_, Settings.LeftUnit},
                              {comboBoxHeightUnit_, Settings.HeightUnit},
                              {comboBoxWidthUnit_, Settings.WidthUnit}}) {
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(unit >= 0 && unit < list->count() ? unit : -1);
    }
    // The unit each box's text is now written in: UnitChange converts from it, and it reads -1
    // when nothing is selected.
    TopUnitShown = UnitOf(comboBoxTopUnit_);
    LeftUnitShown = UnitOf(comboBoxLeftUnit_);
    HeightUnitShown = UnitOf(comboBoxHeightUnit_);
    WidthUnitShown = UnitOf(comboBoxWidthUnit_);

    {
        const QSignalBlocker quiet(checkBoxFitPage_);
        checkBoxFitPage_->setChecked(Settings.FitPage);
    }
    // The size boxes get their values here, never from Settings.Height, Width or Scale: the page
    // fit when Fit is on, else the picture's own size at 100 %. The units are already chosen, so
    // the text comes out in them.
    CheckBoxFitPageClick();
    {
        const QSignalBlocker quiet(checkBoxCenter_);
        checkBoxCenter_->setChecked(Settings.Center);
    }
    // Run after the fit, since fitting forces Center on; the stored Center state is applied
    // afterwards and re-centres the offsets or frees them.
    CheckBoxCenterClick();
    checkBoxBorderBox_->setChecked(Settings.BorderBox);
    Ready = true;
    RedrawPreview();
    // Reset on every first show; only ButtonOKClick sets it.
    Accepted = false;
}

// --- the rules ---------------------------------------------------------------------------------

void TPrintPreviewForm::CenterOffsets() {
    // Value throws when the size box can't be parsed. The offsets are worked out in pixels and
    // then written in each offset box's own unit with three decimals.
    const int w = UnitToPixels(UnitOf(comboBoxWidthUnit_), Value(editWidth_), context_.screenPPI);
    SetSilently(
        editLeft_,
        Fixed(PixelsToUnit(CenterOffset(PageWidthPx, w), UnitOf(comboBoxLeftUnit_), context_.screenPPI), 3));
    const int h = UnitToPixels(UnitOf(comboBoxHeightUnit_), Value(editHeight_), context_.screenPPI);
    SetSilently(
        editTop_,
        Fixed(PixelsToUnit(CenterOffset(PageHeightPx, h), UnitOf(comboBoxTopUnit_), context_.screenPPI), 3));
}

void TPrintPreviewForm::CheckBoxCenterClick() {
    // free means the user places the picture; Center disables the offset boxes and their unit
    // lists and overwrites them.
    const bool free = !checkBoxCenter_->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{editTop_, editLeft_, comboBoxTopUnit_, comboBoxLeftUnit_})
        w->setEnabled(free);
    if (!free) CenterOffsets();
    RedrawPreview();
}

void TPrintPreviewForm::CheckBoxFitPageClick() {
    const bool fit = checkBoxFitPage_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{editScale_, editHeight_, editWidth_,
                                                      comboBoxHeightUnit_, comboBoxWidthUnit_})
        w->setEnabled(!fit);
    const int ppi = context_.screenPPI;
    if (fit) {
        const IntSize size = FitToPage({PageWidthPx, PageHeightPx}, {PictureWidth, PictureHeight});
        SetSilently(editWidth_, Fixed(PixelsToUnit(size.width, UnitOf(comboBoxWidthUnit_), ppi), 3));
        SetSilently(editHeight_, Fixed(PixelsToUnit(size.height, UnitOf(comboBoxHeightUnit_), ppi), 3));
        // The scale comes from the fitted height: 500 px of an 800-pixel-tall picture gives 62.50.
        SetSilently(editScale_, Fixed(double(size.height) * 100 / PictureHeight, 2));
        checkBoxCenter_->setChecked(true);
        checkBoxCenter_->setEnabled(false);
        // Called directly as well, because setChecked emits nothing when Center was already on,
        // and the offsets must follow the new size.
        CheckBoxCenterClick();
    } else {
        SetSilently(editWidth_, Fixed(PixelsToUnit(PictureWidth, UnitOf(comboBoxWidthUnit_), ppi), 3));
        SetSilently(editHeight_, Fixed(PixelsToUnit(PictureHeight, UnitOf(comboBoxHeightUnit_), ppi), 3));
        // Fit off returns to the picture's own pixels at 100 %, whatever size was typed before.
        SetSilently(editScale_, Fixed(100.0, 2));
        CheckBoxCenterClick();
        checkBoxCenter_->setEnabled(true);
    }
    RedrawPreview();
}

void TPrintPreviewForm::EditHeightChange() {
    const std::optional<double> height = Parse(editHeight_);
    // A number still being typed, or one out of range, leaves the other boxes as they were.
    if (!height || !SensibleLength(UnitOf(comboBoxHeightUnit_), *height, context_.screenPPI)) return;
    const int ppi = context_.screenPPI;
    const int h = UnitToPixels(UnitOf(comboBoxHeightUnit_), *height, ppi);
    const int w = MulDivTrunc(PictureWidth, h, PictureHeight);
    SetSilently(editWidth_, Fixed(PixelsToUnit(w, UnitOf(comboBoxWidthUnit_), ppi), 3));
    // The scale follows the derived width: 600 px of a 1200-pixel-wide picture gives 50.000.
    SetSilently(editScale_, Fixed(double(w) * 100 / PictureWidth, 3));
    if (checkBoxCenter_->isChecked()) CenterOffsets();
    RedrawPreview();
}

void TPrintPreviewForm::EditWidthChange() {
    const std::optional<double> width = Parse(editWidth_);
    if (!width || !SensibleLength(UnitOf(comboBoxWidthUnit_), *width, context_.screenPPI)) return;
    const int ppi = context_.screenPPI;
    const int w = UnitToPixels(UnitOf(comboBoxWidthUnit_), *width, ppi);
    const int h = MulDivTrunc(w, PictureHeight, PictureWidth);
    SetSilently(editHeight_, Fixed(PixelsToUnit(h, UnitOf(comboBoxHeightUnit_), ppi), 3));
    // The scale here follows the derived height, the mirror of EditHeightChange.
    SetSilently(editScale_, Fixed(double(h) * 100 / PictureHeight, 3));
    if (checkBoxCenter_->isChecked()) CenterOffsets();
    RedrawPreview();
}

void TPrintPreviewForm::EditScaleChange() {
    if (!Ready) return;
    const std::optional<double> scale = Parse(editScale_);
    // Above MaxScale the boxes stay unchanged; the range message waits for the box to be finished.
    if (!scale || !SensibleScale(*scale) || *scale > MaxScale()) return;
    try {
        const int ppi = context_.screenPPI;
        // Example: a 1200 x 800 picture at 50 gives h 400 and w 600.
        const int h = RoundToInt32((long double)PictureHeight * *scale / 100);
        const int w = RoundToInt32((long double)PictureWidth * *scale / 100);
        SetSilently(editHeight_, Fixed(PixelsToUnit(h, UnitOf(comboBoxHeightUnit_), ppi), 3));
        SetSilently(editWidth_, Fixed(PixelsToUnit(w, UnitOf(comboBoxWidthUnit_), ppi), 3));
        // Re-centres when Center is on and redraws; no separate redraw is needed.
        CheckBoxCenterClick();
    } catch (const std::exception&) {
        // Any std::exception from the conversions or from CheckBoxCenterClick, including
        // CenterOffsets' ConversionError, ends here as the scale message instead of reaching
        // React.
        ShowError("Scale value must be float.");
    }
}

void TPrintPreviewForm::EditTopChange() {
    // The picture is redrawn only when the offset parses and lies in range.
    if (!Problem(editTop_).isEmpty()) return;
    RedrawPreview();
}

void TPrintPreviewForm::EditLeftChange() {
    if (!Problem(editLeft_).isEmpty()) return;
    RedrawPreview();
}

// Returns an empty string when the box is acceptable, otherwise its message. A failed parse is
// reported before a range problem; a box not among the five always passes.
QString TPrintPreviewForm::Problem(const QLineEdit* box) const {
    const std::optional<double> value = Parse(box);
    const int ppi = context_.screenPPI;
    if (box == editTop_) {
        if (!value) return tr("Top must be float.");
        if (!SensibleOffset(UnitOf(comboBoxTopUnit_), *value, ppi))
            return QString::fromStdString(OffsetRangeMessage("Top"));
    } else if (box == editLeft_) {
        if (!value) return tr("Left must be float.");
        if (!SensibleOffset(UnitOf(comboBoxLeftUnit_), *value, ppi))
            return QString::fromStdString(OffsetRangeMessage("Left"));
    } else if (box == editHeight_) {
        if (!value) return tr("Height must be float.");
        if (!SensibleLength(UnitOf(comboBoxHeightUnit_), *value, ppi))
            return QString::fromStdString(LengthRangeMessage("Height"));
    } else if (box == editWidth_) {
        if (!value) return tr("Width must be float.");
        if (!SensibleLength(UnitOf(comboBoxWidthUnit_), *value, ppi))
            return QString::fromStdString(LengthRangeMessage("Width"));
    } else if (box == editScale_) {
        if (!value) return tr("Scale value must be float.");
        if (!SensibleScale(*value) || *value > MaxScale())
            return QString::fromStdString(ScaleRangeMessage(MaxScale(), context_.decimalSeparator));
    }
    return {};
}

// The limit depends on the picture's larger side and the screen's PPI.
double TPrintPreviewForm::MaxScale() const {
    return MaxScalePercent(std::max(PictureWidth, PictureHeight), context_.screenPPI);
}

bool TPrintPreviewForm::CheckBox(QLineEdit* box) {
    const QString problem = Problem(box);
    if (problem.isEmpty()) return true;
    platform::ShowErrorBox(this, problem);
    // Back to the box, its text ready to be typed over.
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

void TPrintPreviewForm::BoxFinished(QLineEdit* box) {
    // OK and Print check every box themselves, and Cancel drops them: no second box for one click.
    const QWidget* next = QApplication::focusWidget();
    // A hidden dialog or a disabled box, such as a centred offset, is not judged.
    if (!isVisible() || !box->isEnabled() || next == buttonOK_ || next == buttonPrint_ ||
        next == buttonCancel_)
        return;
    // The error box takes the focus from the box, which finishes its editing again; this flag
    // stops a second box for the same edit.
    if (checking_) return;
    checking_ = true;
    CheckBox(box);
    checking_ = false;
}

void TPrintPreviewForm::UnitChange(QLineEdit* box, QComboBox* list, PrintUnit& shown, const char* message,
                                   int index) {
    // Choosing the unit already shown changes nothing.
    if (index == shown) return;
    const std::optional<double> value = Parse(box);
    if (!value) {
        ShowError(message);
        box->setFocus();
        // Puts the list back on the unit the text is really in; setCurrentIndex emits no
        // activated, so this does not recurse.
        list->setCurrentIndex(shown);
        return;
    }
    // The conversion passes through whole pixels, so switching units back and forth settles the
    // value on a pixel boundary.
    const int pixels = UnitToPixels(shown, *value, context_.screenPPI);
    SetSilently(box, General(PixelsToUnit(pixels, index, context_.screenPPI)));
    // Updated only after the text has been rewritten in the new unit.
    shown = index;
}

// The four unit lists differ only in their box, list, remembered unit and message.
void TPrintPreviewForm::ComboBoxTopUnitChange(int index) {
    UnitChange(editTop_, comboBoxTopUnit_, TopUnitShown, "Top must be float", index);
}
void TPrintPreviewForm::ComboBoxLeftUnitChange(int index) {
    UnitChange(editLeft_, comboBoxLeftUnit_, LeftUnitShown, "Left must be float", index);
}
void TPrintPreviewForm::ComboBoxHeightUnitChange(int index) {
    UnitChange(editHeight_, comboBoxHeightUnit_, HeightUnitShown, "Height must be float", index);
}
void TPrintPreviewForm::ComboBoxWidthUnitChange(int index) {
    UnitChange(editWidth_, comboBoxWidthUnit_, WidthUnitShown, "Width must be float", index);
}

void TPrintPreviewForm::RedrawPreview() {
    // Also skipped while FormShow or ButtonPageSetClick re-derive several boxes in turn.
    if (!Ready) return;
    const IntSize page{PageWidthPx, PageHeightPx};
    const IntRect frame = PreviewFrame(page, kPanelSize);
    imagePreview_->setGeometry(frame.x, frame.y, frame.width, frame.height);
    // On a doubled screen the page is drawn at the screen's own pixels from a picture of that size.
    const double ratio = imagePreview_->devicePixelRatioF();
    // The main window sets DevicePreviewPicture only on a screen scale above 1, so a plain screen
    // always draws from PreviewPicture.
    const bool device = ratio > 1 && !DevicePreviewPicture.Empty();
    // Example: a 201 x 150 frame at ratio 1.5 draws 302 x 225 pixels, marked 1.5 so it shows at
    // the frame's own size.
    const IntSize frameSize =
        device ? IntSize{int(std::lround(frame.width * ratio)), int(std::lround(frame.height * ratio))}
               : IntSize{frame.width, frame.height};
    const auto show = [&](const Bitmap24& drawn) {
        QImage image = ToQImage(drawn);
        if (device) image.setDevicePixelRatio(ratio);
        imagePreview_->SetPicture(std::move(image));
    };
    // The empty page goes up first, so when a box can't be parsed the drawing stays blank beside
    // the error box.
    show(DrawEmptyPage(frameSize));

    const std::optional<double> top = Parse(editTop_), left = Parse(editLeft_);
    const std::optional<double> height = Parse(editHeight_), width = Parse(editWidth_);
    if (!top || !left || !height || !width) return ShowError("Value must be float");
    const int ppi = context_.screenPPI;
    // The picture's place in page pixels; MapToFrame scales it into the frame.
    const IntRect onPage{UnitToPixels(UnitOf(comboBoxLeftUnit_), *left, ppi),
                         UnitToPixels(UnitOf(comboBoxTopUnit_), *top, ppi),
                         UnitToPixels(UnitOf(comboBoxWidthUnit_), *width, ppi),
                         UnitToPixels(UnitOf(comboBoxHeightUnit_), *height, ppi)};
    show(DrawPage(frameSize, device ? DevicePreviewPicture : PreviewPicture,
                  MapToFrame(onPage, frameSize, page)));
}

bool TPrintPreviewForm::StoreEditValues() {
    // The boxes are checked in order and the first bad one gets the error and the focus; nothing
    // in Settings changes unless all five pass.
    for (QLineEdit* box : {editTop_, editLeft_, editHeight_, editWidth_, editScale_})
        if (!CheckBox(box)) return false;
    // The dereferences rely on CheckBox having parsed each box just above.
    Settings.Top = *Parse(editTop_);
    Settings.Left = *Parse(editLeft_);
    Settings.TopUnit = UnitOf(comboBoxTopUnit_);
    Settings.LeftUnit = UnitOf(comboBoxLeftUnit_);
    Settings.Center = checkBoxCenter_->isChecked();
    Settings.FitPage = checkBoxFitPage_->isChecked();
    Settings.Height = *Parse(editHeight_);
    Settings.Width = *Parse(editWidth_);
    Settings.HeightUnit = UnitOf(comboBoxHeightUnit_);
    Settings.WidthUnit = UnitOf(comboBoxWidthUnit_);
    Settings.BorderBox = checkBoxBorderBox_->isChecked();
    // File > Print sizes the picture by Scale when fit-to-page is off: keep what the box shows.
    Settings.Scale = *Parse(editScale_);
    return true;
}

// --- the buttons -------------------------------------------------------------------------------

void TPrintPreviewForm::ButtonOKClick() {
    if (!StoreEditValues()) return;
    // Set before accept, because the caller reads Accepted after exec returns.
    Accepted = true;
    accept();
}

void TPrintPreviewForm::ButtonCancelClick() {
    // Accepted stays false, so the caller keeps its own settings even after Print has already
    // written Settings.
    reject();
}

void TPrintPreviewForm::ButtonPageSetClick() {
    if (!ExecutePageSetupDialog(this, context_.printer)) return;
    // The part of the paper the printer prints on, as when the dialog opened: the print is placed
    // in it, so the drawing shows the same frame and nothing runs off the paper.
    const IntSize page = PageSizeFromPaper(context_.printer.PrintableThousandths(), context_.screenPPI);
    PageWidthPx = page.width;
    PageHeightPx = page.height;
    // With Ready false both rules re-derive the size and the offsets for the new page without
    // drawing in between. With Fit off this also puts the size back to the picture's own pixels.
    Ready = false;
    CheckBoxFitPageClick();
    CheckBoxCenterClick();
    Ready = true;
    RedrawPreview();
}

namespace {

// Disables controls for its lifetime; a failed job enables them again too.
class ControlsOff {
  public:
    // Disables the listed controls on construction; the destructor enables them again, also when
    // an exception leaves the job.
    explicit ControlsOff(std::initializer_list<QWidget*> controls) : controls_(controls) {
        for (QWidget* w : controls_) w->setEnabled(false);
    }
    ~ControlsOff() {
        for (QWidget* w : controls_) w->setEnabled(true);
    }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

  private:
    // A copy: the initializer list's array lives only as long as the constructor call's full
    // expression.
    std::vector<QWidget*> controls_;
};

}  // namespace

void TPrintPreviewForm::ButtonPrintClick() {
    const PrintDestinations destinations = AvailablePrintDestinations();
    // Print goes on when there is a printer or a PDF destination.
    if (destinations.printers.isEmpty() && !destinations.pdfFile) {
        platform::ShowInfoBox(this, tr("Can not find any printer."));
        return;
    }
    if (!ExecutePrintDialog(this, context_.printer)) return;
    // The print dialog comes first; a bad box then stops the print with its error, and Settings
    // keeps its old values.
    if (!StoreEditValues()) return;
    const int ppi = context_.screenPPI;
    const IntRect screen{UnitToPixels(UnitOf(comboBoxLeftUnit_), Settings.Left, ppi),
                         UnitToPixels(UnitOf(comboBoxTopUnit_), Settings.Top, ppi),
                         UnitToPixels(UnitOf(comboBoxWidthUnit_), Settings.Width, ppi),
                         UnitToPixels(UnitOf(comboBoxHeightUnit_), Settings.Height, ppi)};
    // The layout in screen pixels, carried onto the printer's page at the screen's PPI.
    const IntRect destination = DialogPrintDestination(screen, context_.printer.Page(), ppi);
    // The dialog handles events while the picture is rebuilt: nothing may change the page or the
    // layout under the job, or start a second one. Re-enabling a box keeps its own rules' states.
    const ControlsOff off({groupBox1_, groupBox2_, buttonPrint_, buttonCancel_, buttonOK_, buttonPageSet_});
    // An exception from the print passes to React once the destructor of off has enabled the
    // controls again.
    PrintPicture(context_.printer, destination, [this] { return context_.replay(progressBar_); });
}

// --- plumbing ----------------------------------------------------------------------------------

void TPrintPreviewForm::React(const std::function<void()>& reaction) {
    // Every slot runs through here: a std::exception is shown through ErrorText, anything else as
    // an unexpected error, in a single box after the handler ends.
    QString error;
    try {
        reaction();
    } catch (const std::exception& e) {
        // Running out of memory in the program's own words, as the main window says it.
        error = QString::fromStdString(ErrorText(e));
    } catch (...) {
        error = tr("Unexpected error");
    }
    if (!error.isEmpty()) platform::ShowErrorBox(this, error);
}

std::optional<double> TPrintPreviewForm::Parse(const QLineEdit* box) const {
    // Uses the context's decimal separator; a text it cannot read gives an empty optional.
    return ParseDecimal(box->text().toStdString(), context_.decimalSeparator);
}

// The throwing form, for rules that do not check the box first.
double TPrintPreviewForm::Value(const QLineEdit* box) const {
    if (const std::optional<double> value = Parse(box)) return *value;
    throw ConversionError(box->text());
}

PrintUnit TPrintPreviewForm::UnitOf(const QComboBox* list) {
    // -1 when nothing is selected, as FormShow leaves it for an unknown code.
    return list->currentIndex();
}

// For derived values, with a fixed count of decimals in the context's separator.
QString TPrintPreviewForm::Fixed(double value, int decimals) const {
    return QString::fromStdString(FormatFixed(value, decimals, context_.decimalSeparator));
}

// For values taken over as they are: the stored offsets and unit conversions.
QString TPrintPreviewForm::General(double value) const {
    return QString::fromStdString(FormatGeneral(value, context_.decimalSeparator));
}

void TPrintPreviewForm::SetSilently(QLineEdit* box, const QString& text) {
    // Without the blocker a rule writing one size box would fire the other box's rule, which would
    // write back in turn.
    const QSignalBlocker quiet(box);
    box->setText(text);
}

void TPrintPreviewForm::ShowError(const char* message) {
    // The message is looked up for translation when it is shown.
    platform::ShowErrorBox(this, tr(message));
}

}  // namespace pa

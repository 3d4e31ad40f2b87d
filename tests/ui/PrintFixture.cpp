/*
 * Test helpers that swap the program's print dialog, page setup dialog and printer list for
 * scripted answers, and a fixture that resets the settings file, opens the main window and drives
 * the preview dialog. Each answer object saves the presenter it replaces and puts it back in its
 * destructor, so nested answers must end in reverse order of creation, as scoping ensures.
 * WithPreview depends on a zero-delay timer firing inside the modal loop that the menu trigger
 * starts.
 */
#include "PrintFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/Locale.h"
#include "printing/SettingsFile.h"

namespace pa::uitest {

PrinterDialogAnswer::PrinterDialogAnswer(Which which, std::function<bool(QPrinter&)> user) : which_(which) {
    // The count and owner are set before `user` runs, so a dialog answered with Cancel (false) is
    // still counted.
    PrinterDialogPresenter presenter = [this, user](QWidget* owner_, QPrinter& printer) {
        ++asked;
        owner = owner_;
        return user(printer);
    };
    // The setter returns the presenter it replaced; it is kept so the destructor can restore it.
    previous_ = which == Which::Print ? SetPrintDialogPresenter(std::move(presenter))
                                      : SetPageSetupDialogPresenter(std::move(presenter));
}

PrinterDialogAnswer::~PrinterDialogAnswer() {
    if (which_ == Which::Print)
        SetPrintDialogPresenter(std::move(previous_));
    else
        SetPageSetupDialogPresenter(std::move(previous_));
}

DestinationsAnswer::DestinationsAnswer(QStringList printers, bool pdf)
    : previous_(SetPrintDestinationsPresenter([printers, pdf] {
          return PrintDestinations{printers, pdf};
      })) {}

DestinationsAnswer::~DestinationsAnswer() {
    SetPrintDestinationsPresenter(std::move(previous_));
}

std::function<bool(QPrinter&)> PrintToPdf(const std::filesystem::path& file, double widthInches,
                                          double heightInches, int dpi) {
    // Everything is captured by value, so the returned function can outlive the path it was given.
    return [=](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        printer.setResolution(dpi);
        // ExactMatch keeps the inch size as given rather than snapping to a standard paper, and
        // zero margins make the whole page printable: 8 x 11 inches at 600 dpi paints 4800 x 6600
        // pixels.
        printer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(widthInches, heightInches), QPageSize::Inch, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        return true;
    };
}

std::function<bool(QPrinter&)> ChoosePaper(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation,
                                           QMarginsF margins) {
    return [=](QPrinter& printer) {
        printer.setPageSize(QPageSize(paper));
        printer.setPageOrientation(orientation);
        printer.setPageMargins(margins, QPageLayout::Point);
        return true;
    };
}

PrintSettings PixelLayout(bool fit, bool center) {
    PrintSettings s;
    s.TopUnit = s.LeftUnit = s.HeightUnit = s.WidthUnit = kUnitPixel;
    s.FitPage = fit;
    s.Center = center;
    return s;
}

PrintTest::~PrintTest() {
    // Closes the window while the box recorder still exists: closing writes the settings file and
    // may show an error box.
    form_.reset();
}

void PrintTest::Start(const Bitmap24& picture, const std::optional<PrintSettings>& settings) {
    std::error_code ignored;
    // Removing first makes a test without settings start from the defaults rather than an earlier
    // test's file; a missing file is not an error.
    std::filesystem::remove(SettingsFilePath(), ignored);
    if (settings) SavePrintSettings(SettingsFilePath(), *settings, platform::DecimalSeparator());
    folder_ = std::make_unique<AppFolder>(picture);
    form_ = std::make_unique<TMainForm>(folder_->Path());
    form_->show();
}

bool PrintTest::WithPreview(const std::function<void(TPrintPreviewForm&)>& body) {
    bool ran = false;
    // The trigger below returns only once the modal preview closes; this timer fires inside that
    // loop, finds the dialog and runs the body.
    QTimer::singleShot(0, form_.get(), [&] {
        auto* dialog = form_->findChild<TPrintPreviewForm*>();
        if (!dialog) return;  // nothing modal is running: the trigger returns at once
        ran = true;
        body(*dialog);
        // Cancel ends the modal loop when the body left the dialog open, so Trigger returns.
        if (dialog->isVisible()) dialog->reject();
    });
    Trigger("MenuPrintPreview");
    return ran;
}

QString PrintTest::Text(TPrintPreviewForm& dialog, const char* box) {
    return In<QLineEdit>(dialog, box)->text();
}

void PrintTest::Type(TPrintPreviewForm& dialog, const char* box, const QString& text) {
    QLineEdit* edit = In<QLineEdit>(dialog, box);
    edit->setFocus();
    // With all selected, typed text replaces the old text, and Delete empties the box.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void PrintTest::Finish(TPrintPreviewForm& dialog, const char* box, bool leave) {
    // Focus moves only in the active window: the dialog is, for a user typing in it.
    QApplication::setActiveWindow(&dialog);
    QLineEdit* edit = In<QLineEdit>(dialog, box);
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, leave ? Qt::Key_Tab : Qt::Key_Return);
}

void PrintTest::PickUnit(TPrintPreviewForm& dialog, const char* list, int unit) {
    QComboBox* combo = In<QComboBox>(dialog, list);
    combo->setCurrentIndex(unit);
    // setCurrentIndex does not emit activated, which signals a user's choice, so it is emitted
    // here to run the dialog's handler.
    emit combo->activated(unit);
}

void PrintTest::Click(TPrintPreviewForm& dialog, const char* button) {
    In<QAbstractButton>(dialog, button)->click();
}

void PrintTest::PageSettings(TPrintPreviewForm& dialog, QPageSize::PageSizeId paper,
                             QPageLayout::Orientation orientation, QMarginsF margins) {
    const PrinterDialogAnswer answer(PrinterDialogAnswer::Which::PageSetup,
                                     ChoosePaper(paper, orientation, margins));
    Click(dialog, "ButtonPageSet");
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(answer.owner, &dialog);
}

void PrintTest::Trigger(const char* action) {
    Child<QAction>(form_.get(), action)->trigger();
}

std::vector<QString> PrintTest::BoxTexts() const {
    std::vector<QString> texts;
    // Each entry reads "Caption: text", such as "Error: Unable to write to" followed by the path.
    for (const auto& box : boxes_.boxes) texts.push_back(box.caption + QStringLiteral(": ") + box.text);
    return texts;
}

}  // namespace pa::uitest

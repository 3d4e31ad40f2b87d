/*
 * Wraps one high-resolution QPrinter: it reports the page's dots per inch and pixel size, gives
 * the paper and printable sizes in thousandths of an inch, names the document and prints one
 * picture page. The print dialog, the page setup dialog and the list of destinations can each be
 * replaced by a presenter held in a function-local static. Each Set function swaps in its new
 * presenter and returns the one it replaced, so a caller can put it back. An empty presenter
 * leaves the toolkit's own dialog or printer list in use.
 */
#include "Printer.h"

#include <QAbstractPrintDialog>
#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <utility>

#include "PagePainting.h"
#include "QtText.h"

namespace pa {

namespace {

// Function-local statics are built on their first call, so a presenter can be set before any
// printing starts.
PrintDestinationsPresenter& DestinationsPresenter() {
    static PrintDestinationsPresenter presenter;
    return presenter;
}
PrinterDialogPresenter& PrintPresenter() {
    static PrinterDialogPresenter presenter;
    return presenter;
}
PrinterDialogPresenter& PageSetupPresenter() {
    static PrinterDialogPresenter presenter;
    return presenter;
}

// Rounds to the nearest thousandth: 8.5 inches gives 8500, and A4's 210 mm, or 8.2677 inches,
// gives 8268.
int Thousandths(qreal inches) {
    return RoundToInt32((long double)inches * 1000.0L);
}

}  // namespace

Printer::Printer() : device_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // With no printer installed, output goes to a PDF file instead.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) device_->setOutputFormat(QPrinter::PdfFormat);
}

Printer::~Printer() = default;

PrinterPage Printer::Page() const {
    return {device_->logicalDpiX(), device_->logicalDpiY(), device_->width(), device_->height()};
}

IntSize Printer::PaperThousandths() const {
    // From the paper's own definition: the toolkit's inch sizes of metric papers are cut to two
    // decimals (A4 would be 11.69 inches, not 11.693).
    const QPageLayout layout = device_->pageLayout();
    const QPageSize paper = layout.pageSize();
    QSizeF inches = paper.definitionUnits() == QPageSize::Inch ? paper.definitionSize()
                                                               : paper.size(QPageSize::Millimeter) / 25.4;
    // The paper's definition is always portrait, so landscape swaps the sides.
    if (layout.orientation() == QPageLayout::Landscape) inches.transpose();
    return {Thousandths(inches.width()), Thousandths(inches.height())};
}

IntSize Printer::PrintableThousandths() const {
    const IntSize paper = PaperThousandths();
    const QMarginsF margins = device_->pageLayout().margins(QPageLayout::Inch);
    // Each pair of margins is summed before rounding, so only one rounding is taken off each side.
    return {paper.width - Thousandths(margins.left() + margins.right()),
            paper.height - Thousandths(margins.top() + margins.bottom())};
}

void Printer::SetTitle(std::string_view title) {
    device_->setDocName(QString::fromUtf8(title.data(), qsizetype(title.size())));
}

void Printer::PrintPage(const Bitmap24& picture, IntRect d) {
    const QString file = device_->outputFileName();
    // Only PDF output with a file name goes through WritePdfPage; PDF output without a file name
    // is printed on the device like a printer.
    if (device_->outputFormat() == QPrinter::PdfFormat && !file.isEmpty())
        WritePdfPage(*device_, ToPath(file), picture, d);
    else
        PrintPageOn(*device_, picture, d);
}

PrintDestinationsPresenter SetPrintDestinationsPresenter(PrintDestinationsPresenter presenter) {
    return std::exchange(DestinationsPresenter(), std::move(presenter));
}

PrintDestinations AvailablePrintDestinations() {
    if (DestinationsPresenter()) return DestinationsPresenter()();
    // The toolkit always writes PDF files itself.
    return {QPrinterInfo::availablePrinterNames(), true};
}

PrinterDialogPresenter SetPrintDialogPresenter(PrinterDialogPresenter presenter) {
    return std::exchange(PrintPresenter(), std::move(presenter));
}

PrinterDialogPresenter SetPageSetupDialogPresenter(PrinterDialogPresenter presenter) {
    return std::exchange(PageSetupPresenter(), std::move(presenter));
}

bool ExecutePrintDialog(QWidget* owner, Printer& printer) {
    if (PrintPresenter()) return PrintPresenter()(owner, printer.Device());
    // The dialog edits the wrapped device directly, so its choices stay on the Printer.
    QPrintDialog dialog(&printer.Device(), owner);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection |
                      QAbstractPrintDialog::PrintPageRange);
    return dialog.exec() == QDialog::Accepted;
}

bool ExecutePageSetupDialog(QWidget* owner, Printer& printer) {
    if (PageSetupPresenter()) return PageSetupPresenter()(owner, printer.Device());
    QPageSetupDialog dialog(&printer.Device(), owner);
    // The margins are shown but cannot be changed: the picture's place is the print layout's.
    for (QDoubleSpinBox* margin : dialog.findChildren<QDoubleSpinBox*>())
        if (margin->objectName().endsWith(QLatin1String("Margin"))) margin->setEnabled(false);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace pa

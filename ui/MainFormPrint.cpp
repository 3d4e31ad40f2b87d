// The print commands of the File menu: page setup, the print preview dialog and printing with
// the stored layout, and the layout's settings file, read at start and written at exit.
#include <QProgressBar>

#include "MainForm.h"
#include "PrintPreviewForm.h"
#include "Printer.h"
#include "platform/Locale.h"
#include "platform/MessageBoxes.h"
#include "printing/PageLayout.h"
#include "printing/PrintJob.h"
#include "printing/SettingsFile.h"

namespace pa {

void TMainForm::LoadPrintSettings() {
    printSettings_ = pa::LoadPrintSettings(SettingsFilePath(), platform::DecimalSeparator());
}

void TMainForm::SavePrintSettings() {
    try {
        pa::SavePrintSettings(SettingsFilePath(), printSettings_, platform::DecimalSeparator());
    } catch (const std::exception& e) {
        // The exit goes on; the file of the previous run stays as it was.
        platform::ShowErrorBox(this, QString::fromStdString(e.what()));
    }
}

Printer& TMainForm::ThePrinter() {
    if (!printer_) printer_ = std::make_unique<Printer>();
    return *printer_;
}

void TMainForm::MenuPaperSettingClick() {
    if (workspace_.Busy()) return;
    ExecutePageSetupDialog(this, ThePrinter());
}

void TMainForm::MenuPrintPreviewClick() {
    // Without a picture there is nothing to place on the page.
    if (workspace_.Busy() || workspace_.OpenedPicture().Empty()) return;
    Printer& printer = ThePrinter();
    TPrintPreviewForm form(this, {printer, screenPPI_, platform::DecimalSeparator(),
                                  [this](QProgressBar* bar) { return ReplayHistory(bar); }});
    form.PreviewPicture = workspace_.WorkingPicture();
    if (workspace_.ScreenDeviceScale() > 1) form.DevicePreviewPicture = workspace_.ScreenWorkingPicture();
    form.Settings = printSettings_;
    form.PictureWidth = workspace_.OpenedPicture().Width();
    form.PictureHeight = workspace_.OpenedPicture().Height();
    // The printable area from the paper's own size, not the printer's whole points, so opening
    // and Page Settings give the same frame.
    const IntSize page = PageSizeFromPaper(printer.PrintableThousandths(), screenPPI_);
    form.PageWidthPx = page.width;
    form.PageHeightPx = page.height;
    form.exec();
    if (form.Accepted) printSettings_ = form.Settings;
}

void TMainForm::MenuPrintClick() {
    if (workspace_.Busy() || workspace_.OpenedPicture().Empty()) return;
    Printer& printer = ThePrinter();
    if (!ExecutePrintDialog(this, printer)) return;
    RunCommand([&] {
        const Bitmap24& opened = workspace_.OpenedPicture();
        const IntRect destination = MenuPrintDestination(printSettings_, {opened.Width(), opened.Height()},
                                                         printer.Page(), screenPPI_);
        PrintPicture(printer, destination, [this] { return ReplayHistory(); });
    });
}

}  // namespace pa

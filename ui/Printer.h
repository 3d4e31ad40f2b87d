#pragma once
// The printer, the print dialog and the page setup dialog over the toolkit's print support. The
// printer object lives as long as the main window, so the printer, paper and orientation chosen
// stay in force for every later print. Without an installed printer it prints to a PDF file, as
// the toolkit's print dialog offers. Both dialogs and the list of destinations can be answered by
// replacements, so tests choose what a user would.
//
// This is where the toolkit's printer meets the print layout: the layout arithmetic and the job
// (printing/) know nothing of the toolkit.
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

#include "printing/PrintJob.h"

class QPrinter;
class QWidget;

namespace pa {

class PrinterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Printer : public PrintTarget {
  public:
    Printer();
    ~Printer() override;
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    QPrinter& Device() { return *device_; }

    // Resolutions and the printable area in printer pixels.
    PrinterPage Page() const;
    // The paper as oriented, in thousandths of an inch.
    IntSize PaperThousandths() const;
    // The part of it the printer prints on (the paper less its margins), likewise: the frame the
    // print preview draws and places the picture in, as the print does.
    IntSize PrintableThousandths() const;

    void SetTitle(std::string_view title) override;
    // Throws PrinterError when the document cannot begin (a PDF without a file name, say). A PDF
    // file is written beside its name and renamed over it only once every byte is on disk: a
    // write that fails throws PictureError("Cannot create file ...") with the system's reason and
    // leaves the file that was there. Running out of memory throws std::bad_alloc.
    void PrintPage(const Bitmap24& picture, IntRect destination) override;

  private:
    std::unique_ptr<QPrinter> device_;
};

// Where a print can go: the installed printers, and whether printing to a PDF file is offered.
struct PrintDestinations {
    QStringList printers;
    bool pdfFile = true;
};
using PrintDestinationsPresenter = std::function<PrintDestinations()>;
PrintDestinationsPresenter SetPrintDestinationsPresenter(PrintDestinationsPresenter presenter);
PrintDestinations AvailablePrintDestinations();

// A user at the print dialog or the page setup dialog: changes the printer's settings as the
// dialog would and returns true for OK, false for Cancel.
using PrinterDialogPresenter = std::function<bool(QWidget* owner, QPrinter& printer)>;
PrinterDialogPresenter SetPrintDialogPresenter(PrinterDialogPresenter presenter);
PrinterDialogPresenter SetPageSetupDialogPresenter(PrinterDialogPresenter presenter);

// The print dialog with print to file, page ranges and selection offered.
bool ExecutePrintDialog(QWidget* owner, Printer& printer);
// The page setup dialog: paper, source and orientation; margins play no part in printing.
bool ExecutePageSetupDialog(QWidget* owner, Printer& printer);

}  // namespace pa

#pragma once
// A main window over a start picture and a settings file of the test's choosing, with the print
// dialog, the page setup dialog and the list of printers answered as a user would, and the print
// preview dialog driven while it is open.
#include <QPageLayout>
#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>

#include "UiFixtures.h"
#include "printing/PrintSettings.h"
#include "ui/MainForm.h"
#include "ui/PrintPreviewForm.h"
#include "ui/Printer.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pa::uitest {

// Answers one of the printer dialogs with `user` (which acts on the printer and returns OK or
// Cancel) and counts the times it was asked, with the window that owned it.
class PrinterDialogAnswer {
  public:
    enum class Which { Print, PageSetup };
    PrinterDialogAnswer(Which which, std::function<bool(QPrinter&)> user);
    ~PrinterDialogAnswer();
    PrinterDialogAnswer(const PrinterDialogAnswer&) = delete;
    PrinterDialogAnswer& operator=(const PrinterDialogAnswer&) = delete;

    int asked = 0;
    QWidget* owner = nullptr;

  private:
    Which which_;
    PrinterDialogPresenter previous_;
};

// The installed printers and whether PDF output is offered, as the platform would report them.
class DestinationsAnswer {
  public:
    DestinationsAnswer(QStringList printers, bool pdf);
    ~DestinationsAnswer();

  private:
    PrintDestinationsPresenter previous_;
};

// A user at the print dialog who chooses a PDF file on a page of w x h inches without margins.
std::function<bool(QPrinter&)> PrintToPdf(const std::filesystem::path& file, double widthInches,
                                          double heightInches, int dpi);
// A user at the page setup dialog who picks a paper and orientation, on a printer that prints up to
// `margins` (points) from the paper's edges: none, as a PDF file can.
std::function<bool(QPrinter&)> ChoosePaper(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation,
                                           QMarginsF margins = {});

class PrintTest : public ::testing::Test {
  protected:
    ~PrintTest() override;

    // Writes the layout to the settings file, then opens the window over a start picture.
    void Start(const Bitmap24& picture, const std::optional<PrintSettings>& settings = std::nullopt);
    // Opens the preview from the File menu and runs `body` while it shows; closes it with Cancel
    // when the body left it open. Returns whether the body ran.
    bool WithPreview(const std::function<void(TPrintPreviewForm&)>& body);

    template <class T>
    static T* In(TPrintPreviewForm& dialog, const char* name) {
        return Child<T>(&dialog, name);
    }
    static QString Text(TPrintPreviewForm& dialog, const char* box);
    // Replaces the box's text by typing `text` into it (an empty text clears it).
    static void Type(TPrintPreviewForm& dialog, const char* box, const QString& text);
    // The user is done with the box: Enter, or (leave) the focus moved on by Tab.
    static void Finish(TPrintPreviewForm& dialog, const char* box, bool leave = false);
    // The user picks item `unit` of a unit list.
    static void PickUnit(TPrintPreviewForm& dialog, const char* list, int unit);
    static void Click(TPrintPreviewForm& dialog, const char* button);
    // Page Settings answered with a paper and orientation.
    static void PageSettings(TPrintPreviewForm& dialog, QPageSize::PageSizeId paper,
                             QPageLayout::Orientation orientation = QPageLayout::Portrait,
                             QMarginsF margins = {});

    void Trigger(const char* action);
    std::vector<QString> BoxTexts() const;

    BoxRecorder boxes_;
    test::TempDir out_;
    std::unique_ptr<AppFolder> folder_;
    std::unique_ptr<TMainForm> form_;
};

// All four units Pixel, fit and centre as given.
PrintSettings PixelLayout(bool fit = true, bool center = true);

}  // namespace pa::uitest

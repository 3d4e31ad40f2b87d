// The three print commands of the File menu and the preview's Print button, printing real PDF
// files through the toolkit's printer and reading them back with poppler's tools; the settings
// file at start and exit.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>
#include <fstream>
#include <map>

#include "PdfProbe.h"
#include "PrintFixture.h"
#include "files/TemplateFile.h"
#include "platform/IniFile.h"
#include "printing/SettingsFile.h"
#include "workspace/Replay.h"

namespace pa {
namespace {

using uitest::PrinterDialogAnswer;
using Which = uitest::PrinterDialogAnswer::Which;

// Counts the times a widget is shown.
class ShowCounter : public QObject {
  public:
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shows = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        return false;
    }
};

class PrintCommandsTest : public uitest::PrintTest {
  protected:
    // A dark picture, so everything printed shows against the paper, with one Star step applied.
    void StartWithAStep(const std::optional<PrintSettings>& settings = std::nullopt) {
        Start(test::MakeUniform(1000, 700, 40, 80, 120), settings);
        QTest::mouseClick(uitest::Child<QPushButton>(form_.get(), "ButtonStar"), Qt::LeftButton);
        QTest::mouseClick(uitest::Child<QWidget>(form_.get(), "EffectCell3"), Qt::LeftButton);
        QTest::mouseClick(uitest::Child<QPushButton>(form_.get(), "BitBtnApply"), Qt::LeftButton);
        ASSERT_EQ(form_->State().History().StepCount(), 1u);
    }
    Bitmap24 Replayed() const {
        return ReplaySteps(folder_->LoadedStartPicture(), form_->State().History().AppliedSteps(),
                           folder_->Templates());
    }
    // Where the picture lies on the page rendered at 60 dpi, one tenth of the printer's 600. The
    // renderer may take in one more pixel at an edge.
    static void ExpectPictureAt(const std::filesystem::path& pdf, int left, int top, int right, int bottom) {
        const test::InkBox ink = test::FindInk(test::RenderPdfPage(pdf, 60));
        EXPECT_NEAR(ink.left, left, 1);
        EXPECT_NEAR(ink.top, top, 1);
        EXPECT_NEAR(ink.right, right, 1);
        EXPECT_NEAR(ink.bottom, bottom, 1);
    }
};

TEST_F(PrintCommandsTest, ScreenResolutionIsReadAtStart) {
    Start(test::MakeGradient(20, 10));
    EXPECT_EQ(form_->ScreenPPI(), 96);
}

TEST_F(PrintCommandsTest, MenuPrintPlacesTheFullSizePictureOnAPdfPage) {
    StartWithAStep();  // the first run: fit and centre
    const auto pdf = out_.Path() / "menu.pdf";
    ShowCounter bar(uitest::Child<QWidget>(form_.get(), "suiProgressBar1"));
    const PrinterDialogAnswer answer(Which::Print, uitest::PrintToPdf(pdf, 8, 11, 600));
    Trigger("MenuPrint");
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(answer.owner, form_.get());
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(bar.shows, 1);

    test::ExpectOnePicturePage(pdf, 576, 792, 1000, 700);
    EXPECT_TRUE(test::SamePixels(test::ExtractPdfImage(pdf), Replayed()));
    // X 0, Y 1620, W 4800, H 3360 at 600 dpi.
    ExpectPictureAt(pdf, 0, 162, 479, 497);
}

TEST_F(PrintCommandsTest, MenuPrintWithCenterOffUsesTheOffsets) {
    PrintSettings s;
    s.Center = false;
    s.FitPage = false;
    s.Top = 2.54;
    s.TopUnit = kUnitCentimeter;
    s.Left = 48;
    s.LeftUnit = kUnitPixel;
    s.Scale = 50;
    StartWithAStep(s);
    const auto pdf = out_.Path() / "offsets.pdf";
    const PrinterDialogAnswer answer(Which::Print, uitest::PrintToPdf(pdf, 8, 11, 600));
    Trigger("MenuPrint");
    // X 300, Y 600, W 3125, H 2188 (2187.5 to even).
    ExpectPictureAt(pdf, 30, 60, 342, 278);
}

TEST_F(PrintCommandsTest, CancelOrNothingToPrintPrintsNothing) {
    StartWithAStep();
    const auto pdf = out_.Path() / "none.pdf";
    {
        const PrinterDialogAnswer answer(Which::Print, [](QPrinter&) { return false; });
        Trigger("MenuPrint");
        EXPECT_EQ(answer.asked, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // A step whose template has gone ends the print with its error before the printer sees a page.
    const AppliedStep step = form_->State().History().AppliedSteps().at(0);
    std::filesystem::remove(TemplatePath(folder_->Path(), step.kind, step.values.variant));
    const PrinterDialogAnswer answer(Which::Print, uitest::PrintToPdf(pdf, 8, 11, 600));
    Trigger("MenuPrint");
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, QStringLiteral("Error"));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Print to a file puts a new file in place once it is complete, as Save does, rather than writing
// into the file that is there: another name for the old file still holds the old bytes.
TEST_F(PrintCommandsTest, PrintToAFileReplacesItWhole) {
    StartWithAStep();
    const auto pdf = out_.Path() / "keep.pdf", other = out_.Path() / "other-name.pdf";
    std::ofstream(pdf, std::ios::binary) << "the old PDF";
    std::filesystem::create_hard_link(pdf, other);
    const PrinterDialogAnswer answer(Which::Print, uitest::PrintToPdf(pdf, 8, 11, 600));
    Trigger("MenuPrint");
    EXPECT_TRUE(boxes_.boxes.empty());
    test::ExpectOnePicturePage(pdf, 576, 792, 1000, 700);
    std::ifstream in(other, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old PDF");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_.Path()), {}), 2) << "no temporaries";
}

// The print dialog's grayscale choice holds for a PDF file too: the page carries the picture's greys.
TEST_F(PrintCommandsTest, GrayscaleToAFilePrintsGreys) {
    StartWithAStep();
    const auto pdf = out_.Path() / "grey.pdf";
    const auto toPdf = uitest::PrintToPdf(pdf, 8, 11, 600);
    const PrinterDialogAnswer answer(Which::Print, [&](QPrinter& printer) {
        printer.setColorMode(QPrinter::GrayScale);
        return toPdf(printer);
    });
    Trigger("MenuPrint");
    EXPECT_TRUE(boxes_.boxes.empty());
    test::ExpectOnePicturePage(pdf, 576, 792, 1000, 700);
    const Bitmap24 printed = test::ExtractPdfImage(pdf), replayed = Replayed();
    ASSERT_EQ(printed.Height(), 700);
    for (int y = 0; y < printed.Height(); ++y) {
        for (int x = 0; x < printed.Width(); ++x) {
            const std::uint8_t *p = printed.RowPtr(y) + 3 * x, *r = replayed.RowPtr(y) + 3 * x;
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2] && p[0] == qGray(r[2], r[1], r[0])) << x << ", " << y;
        }
    }
}

// A PDF that cannot be written is an error in the system's words, not a print; the device is made
// here, so a mistake cannot replace the system's own.
TEST_F(PrintCommandsTest, APdfThatCannotBeWrittenIsAnError) {
    const auto full = out_.Path() / "full", pdf = out_.Path() / "out.pdf";
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "making a device needs root";
    std::filesystem::create_symlink(full, pdf);
    StartWithAStep();
    const PrinterDialogAnswer answer(Which::Print, uitest::PrintToPdf(pdf, 8, 11, 600));
    Trigger("MenuPrint");
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("Cannot create file \"%1\". No space left on device")
                                        .arg(QString::fromStdString(pdf.string())));
    EXPECT_TRUE(std::filesystem::is_character_file(full));
    EXPECT_EQ(form_->State().History().StepCount(), 1u) << "the editing goes on";
}

// The preview's Print says a lack of memory in the program's own words, as the window does.
TEST_F(PrintCommandsTest, PreviewPrintOutOfMemorySaysSo) {
    Printer printer;
    TPrintPreviewForm dialog(nullptr, {printer, 96, ".", [](QProgressBar*) -> std::optional<Bitmap24> {
                                           throw std::bad_alloc();
                                       }});
    dialog.PreviewPicture = test::MakeGradient(40, 30);
    dialog.PictureWidth = 40;
    dialog.PictureHeight = 30;
    dialog.PageWidthPx = 816;
    dialog.PageHeightPx = 1056;
    dialog.show();
    const auto pdf = out_.Path() / "none.pdf";
    const PrinterDialogAnswer answer(Which::Print, uitest::PrintToPdf(pdf, 8.5, 11, 600));
    Click(dialog, "ButtonPrint");
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("Not enough memory"));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    dialog.reject();
}

TEST_F(PrintCommandsTest, NoPictureNoPrint) {
    folder_ = std::make_unique<uitest::AppFolder>(std::nullopt);
    form_ = std::make_unique<TMainForm>(folder_->Path());
    boxes_.boxes.clear();
    const PrinterDialogAnswer answer(Which::Print, [](QPrinter&) { return true; });
    Trigger("MenuPrint");
    EXPECT_FALSE(WithPreview([](TPrintPreviewForm&) {}));
    EXPECT_EQ(answer.asked, 0);
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(PrintCommandsTest, PreviewPrintsWhatItsBoxesSay) {
    PrintSettings s;  // inches
    s.FitPage = false;
    s.Center = false;
    s.Top = 1;
    s.Left = 0.5;
    StartWithAStep(s);
    const auto pdf = out_.Path() / "preview.pdf";
    ShowCounter mainBar(uitest::Child<QWidget>(form_.get(), "suiProgressBar1"));
    const PrintSettings before = form_->PrintLayout();
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        ShowCounter dialogBar(In<QWidget>(d, "suiProgressBar1"));
        Type(d, "EditWidth", "5");
        EXPECT_EQ(Text(d, "EditHeight"), "3.500");
        const PrinterDialogAnswer answer(Which::Print, uitest::PrintToPdf(pdf, 8.5, 11, 600));
        // While the picture is rebuilt nothing may change the page or start a second job.
        std::vector<std::string> onDuringReplay;
        int steps = 0;
        QObject::connect(In<QProgressBar>(d, "suiProgressBar1"), &QProgressBar::valueChanged, &d, [&] {
            ++steps;
            for (const char* name : {"ButtonPrint", "ButtonCancel", "ButtonOK", "ButtonPageSet", "EditWidth",
                                     "EditScale", "CheckBoxFitPage", "ComboBoxTopUnit"})
                if (In<QWidget>(d, name)->isEnabled()) onDuringReplay.push_back(name);
        });
        Click(d, "ButtonPrint");
        EXPECT_GT(steps, 0);
        EXPECT_TRUE(onDuringReplay.empty()) << onDuringReplay.front();
        for (const char* name : {"ButtonPrint", "ButtonOK", "EditWidth", "ComboBoxTopUnit"})
            EXPECT_TRUE(In<QWidget>(d, name)->isEnabled()) << name;
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(answer.owner, &d);
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        EXPECT_FALSE(d.Accepted);
        EXPECT_EQ(dialogBar.shows, 1);
    }));
    EXPECT_EQ(mainBar.shows, 0);
    EXPECT_EQ(form_->PrintLayout(), before);
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(test::SamePixels(test::ExtractPdfImage(pdf), Replayed()));
    // X 300, Y 600, W 3000, H 2100.
    ExpectPictureAt(pdf, 30, 60, 329, 269);
}

// Landscape paper, fitted: the page prints what the preview's drawing shows, where it shows it, on
// the same frame (the part of the paper the printer prints on), and nothing runs off the paper; the
// dialog opened again shows the same fit.
TEST_F(PrintCommandsTest, LandscapePrintsWhatThePreviewShows) {
    Start(test::MakeUniform(1000, 700, 40, 80, 120), uitest::PixelLayout(true, true));  // dark all over
    const auto pdf = out_.Path() / "landscape.pdf";
    std::vector<QString> fitted;
    QRectF placed;    // the picture's place in the frame as the boxes say, in points
    QRect printable;  // the frame on the paper, in points
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        // A printer that cannot print to the paper's edges, as most cannot.
        PageSettings(d, QPageSize::A4, QPageLayout::Landscape, QMarginsF(12, 18, 12, 18));
        for (const char* box : {"EditWidth", "EditHeight", "EditLeft", "EditTop", "EditScale"})
            fitted.push_back(Text(d, box));
        const double pt = 72.0 / form_->ScreenPPI();  // the boxes read screen pixels
        placed = QRectF(Text(d, "EditLeft").toDouble() * pt, Text(d, "EditTop").toDouble() * pt,
                        Text(d, "EditWidth").toDouble() * pt, Text(d, "EditHeight").toDouble() * pt);
        // The drawing shows that place in the same frame.
        const IntSize frame{In<QWidget>(d, "ImagePreview")->width(),
                            In<QWidget>(d, "ImagePreview")->height()};
        EXPECT_EQ(frame.width, 257);
        // The user keeps the paper and prints to a file.
        const PrinterDialogAnswer answer(Which::Print, [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            printable = printer.pageLayout().paintRectPoints();
            return true;
        });
        Click(d, "ButtonPrint");
        EXPECT_EQ(answer.asked, 1);
        Click(d, "ButtonOK");
    }));
    EXPECT_TRUE(boxes_.boxes.empty());
    const test::PdfPageSize page = test::PdfPages(pdf);
    EXPECT_NEAR(page.widthPt, 842, 1);
    EXPECT_NEAR(page.heightPt, 595, 1);
    const Bitmap24 printed = test::RenderPdfPage(pdf, 72);  // one pixel a point
    const test::InkBox ink = test::FindInk(printed);
    // Nothing cut: paper shows on every side of the picture.
    EXPECT_GT(ink.left, 0);
    EXPECT_GT(ink.top, 0);
    EXPECT_LT(ink.right, printed.Width() - 1);
    EXPECT_LT(ink.bottom, printed.Height() - 1);
    // Where the preview put it, in the frame the printer prints in.
    ASSERT_FALSE(printable.isEmpty());
    EXPECT_EQ(printable, QRect(12, 18, 842 - 24, 595 - 36));
    EXPECT_NEAR(ink.left, printable.x() + placed.left(), 1.5);
    EXPECT_NEAR(ink.top, printable.y() + placed.top(), 1.5);
    EXPECT_NEAR(ink.right + 1, printable.x() + placed.right(), 1.5);
    EXPECT_NEAR(ink.bottom + 1, printable.y() + placed.bottom(), 1.5);

    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        std::vector<QString> again;
        for (const char* box : {"EditWidth", "EditHeight", "EditLeft", "EditTop", "EditScale"})
            again.push_back(Text(d, box));
        EXPECT_EQ(again, fitted);
    }));
}

TEST_F(PrintCommandsTest, PreviewPrintNeedsAPrinterOrPdf) {
    Start(test::MakeGradient(100, 70));
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        const PrinterDialogAnswer answer(Which::Print, [](QPrinter&) { return false; });
        {
            const uitest::DestinationsAnswer none({}, false);
            Click(d, "ButtonPrint");
        }
        EXPECT_EQ(BoxTexts(), std::vector<QString>{"Information: Can not find any printer."});
        EXPECT_EQ(answer.asked, 0);
        {
            const uitest::DestinationsAnswer pdfOnly({}, true);
            Click(d, "ButtonPrint");
        }
        {
            const uitest::DestinationsAnswer printerOnly({QStringLiteral("office")}, false);
            Click(d, "ButtonPrint");
        }
        EXPECT_EQ(answer.asked, 2);
        EXPECT_EQ(boxes_.boxes.size(), 1u);
    }));
}

// Alt with a button's letter clicks it at the first press: Print and Page Settings once shared P,
// and Alt+P only moved the focus between them.
TEST_F(PrintCommandsTest, PreviewButtonsAnswerTheirLetters) {
    Start(test::MakeGradient(100, 70));
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        std::map<QChar, QString> letters;
        for (const QAbstractButton* button : d.findChildren<QAbstractButton*>()) {
            const qsizetype at = button->text().indexOf(QLatin1Char('&'));
            if (at >= 0) {
                EXPECT_TRUE(letters.emplace(button->text()[at + 1].toLower(), button->text()).second)
                    << button->text().toStdString();
            }
        }
        const PrinterDialogAnswer print(Which::Print, [](QPrinter&) { return false; });
        const PrinterDialogAnswer pageSetup(Which::PageSetup, [](QPrinter&) { return false; });
        const uitest::DestinationsAnswer pdfOnly({}, true);
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
        QTest::keyClick(&d, Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return print.asked == 1; }));
        QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pageSetup.asked == 1; }));
        EXPECT_EQ(print.asked, 1);
    }));
}

TEST_F(PrintCommandsTest, PaperSettingsStayForLaterPrints) {
    Start(test::MakeGradient(100, 70));
    {
        const PrinterDialogAnswer answer(Which::PageSetup, [](QPrinter&) { return false; });
        Trigger("MenuPaperSetting");
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(answer.owner, form_.get());
    }
    const PrinterDialogAnswer answer(Which::PageSetup,
                                     uitest::ChoosePaper(QPageSize::A4, QPageLayout::Landscape));
    Trigger("MenuPaperSetting");
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        EXPECT_GT(d.PageWidthPx, d.PageHeightPx);
        EXPECT_EQ(uitest::Child<QWidget>(&d, "ImagePreview")->width(), 257);
    }));
}

TEST_F(PrintCommandsTest, ExitWritesTheLayoutAlone) {
    const auto file = SettingsFilePath();
    std::filesystem::create_directories(file.parent_path());
    { std::ofstream(file) << "[PrintPrew]\nTop=3\nMine=kept by hand\n[Other]\nx=1\n"; }
    folder_ = std::make_unique<uitest::AppFolder>(test::MakeGradient(100, 70));
    form_ = std::make_unique<TMainForm>(folder_->Path());
    EXPECT_EQ(form_->PrintLayout().Top, 3.0);
    form_.reset();
    EXPECT_EQ(platform::ReadTextFile(file),
              "[PrintPrew]\nTop=3\nLeft=20\nTopUnit=1\nLeftUnit=1\nCenter=1\nScale=100\nFitPage=1\n"
              "WidthUnit=1\nHeightUnit=1\nBorderBox=1\n");
    EXPECT_TRUE(boxes_.boxes.empty());

    // A file that cannot be replaced: the exit says so and goes on.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "in the way");
    form_ = std::make_unique<TMainForm>(folder_->Path());
    form_.reset();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{QStringLiteral("Error: Unable to write to ") +
                                               QString::fromStdString(file.string())});
    std::filesystem::remove_all(file);
}

// A settings file far larger than a profile is damaged: the editor starts with the default layout
// at once, leaves the file as it is while it runs, and replaces it at exit as always.
TEST_F(PrintCommandsTest, ADamagedSettingsFileGivesTheDefaultsUntilExit) {
    const auto file = SettingsFilePath();
    std::filesystem::create_directories(file.parent_path());
    const std::string damaged = "[PrintPrew]\nTop=3\n" + std::string(1 << 20, '\n');
    { std::ofstream(file, std::ios::binary) << damaged; }
    folder_ = std::make_unique<uitest::AppFolder>(test::MakeGradient(100, 70));
    form_ = std::make_unique<TMainForm>(folder_->Path());
    EXPECT_EQ(form_->PrintLayout(), PrintSettings{});
    EXPECT_EQ(std::filesystem::file_size(file), damaged.size());
    form_.reset();
    EXPECT_EQ(platform::ReadTextFile(file),
              "[PrintPrew]\nTop=20\nLeft=20\nTopUnit=1\nLeftUnit=1\nCenter=1\nScale=100\nFitPage=1\n"
              "WidthUnit=1\nHeightUnit=1\nBorderBox=1\n");
    EXPECT_TRUE(boxes_.boxes.empty());
}

}  // namespace
}  // namespace pa

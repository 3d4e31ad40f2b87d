// settings: the print layout a cfg.ini file gives, one Key=Value line per stored key.
// print: the edited picture laid out on one page as File > Print lays it out, written as a PDF
// through the same printer layer as the editor's, with the destination in printer pixels.
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>

#include "Command.h"
#include "Interrupts.h"
#include "files/TemplateFile.h"
#include "platform/IniFile.h"
#include "platform/Locale.h"
#include "printing/NumberText.h"
#include "printing/PageLayout.h"
#include "printing/PrintJob.h"
#include "printing/SettingsFile.h"
#include "ui/Printer.h"
#include "workspace/Replay.h"

namespace pa::cli {

namespace {

// Beyond the largest page a PDF can describe, 200 inches, and beyond any printer's resolution.
constexpr double kLargestPageInches = 200.0;
constexpr int kHighestDpi = 9600;

PrintSettings ReadSettingsFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = platform::ReadTextFile(file);
    if (!text) throw std::runtime_error("Unable to read " + file.string());
    return ReadPrintSettings(platform::ProfileFromFileBytes(*text), platform::DecimalSeparator());
}

int Settings(const std::vector<std::string>& args) {
    const Arguments a(args, {}, 1);
    const PrintSettings settings = ReadSettingsFile(a.Positional(0));
    for (const auto& [key, value] : PrintSettingsEntries(settings, "."))
        std::cout << key << '=' << value << '\n';
    return 0;
}

double Inches(const std::string& text) {
    const std::optional<double> value = ParseDecimal(text, ".");
    if (!value || !(*value > 0) || *value > kLargestPageInches)
        throw UsageError("--page takes WxH in inches, each above 0 and at most 200: " + text);
    return *value;
}

// The printer layer needs the toolkit's application object; it draws without a display.
std::unique_ptr<QGuiApplication> StartToolkit() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit's notes about the desktop session would only clutter the tool's error output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
    });
    static int argc = 1;
    static char name[] = "pellucidart-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

int Print(const std::vector<std::string>& args) {
    const Arguments a(args, {"--step", "--settings", "--page", "--dpi", "--app-dir"}, 2);
    const std::filesystem::path out = a.Positional(1);
    if (out.extension() != ".pdf" && out.extension() != ".PDF") throw UsageError("OUT must end in .pdf");
    const std::vector<AppliedStep> steps = ParseSteps(a);
    double pageWidth = 8.5, pageHeight = 11.0;
    if (const auto page = a.Option("--page")) {
        const auto x = page->find_first_of("xX");
        if (x == std::string::npos) throw UsageError("--page takes WxH");
        pageWidth = Inches(page->substr(0, x));
        pageHeight = Inches(page->substr(x + 1));
    }
    int dpi = 600;
    if (const auto text = a.Option("--dpi")) dpi = ParseInt(*text, "dpi");
    if (dpi < 1 || dpi > kHighestDpi) throw UsageError("--dpi must be 1 to 9600");

    const auto toolkit = StartToolkit();
    const InterruptScope interrupts;
    const PrintSettings settings =
        a.Option("--settings") ? ReadSettingsFile(*a.Option("--settings")) : PrintSettings{};
    Bitmap24 opened = LoadInput(a.Positional(0));
    const TemplateLibrary templates(AppDir(a));

    Printer printer;
    QPrinter& device = printer.Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(QString::fromStdString(out.string()));
    device.setResolution(dpi);
    device.setPageLayout(QPageLayout(
        QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Inch, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));

    const IntRect destination =
        MenuPrintDestination(settings, {opened.Width(), opened.Height()}, printer.Page(), kStandardScreenPPI);
    // The printer writes the PDF whole or not at all, so a failure leaves OUT as it was. The steps
    // are applied to the loaded picture itself: a second full-size copy would only cost memory.
    PrintPicture(printer, destination, [&] {
        ApplySteps(opened, steps, templates, [](int, int) { StopIfInterrupted(); });
        StopIfInterrupted();
        return std::optional<Bitmap24>(std::move(opened));
    });
    StopIfInterrupted();
    std::cout << destination.x << ' ' << destination.y << ' ' << destination.width << ' '
              << destination.height << '\n';
    return 0;
}

}  // namespace

extern const Command kSettingsCommand{"settings", "FILE", Settings};
extern const Command kPrintCommand{"print",
                                   "IN OUT.pdf [--step KIND,VARIANT,VALUE,COLOR ...] [--settings FILE] "
                                   "[--page WxH] [--dpi N] [--app-dir DIR]",
                                   Print};

}  // namespace pa::cli

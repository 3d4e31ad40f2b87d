#include "Printer.h"

#include <QAbstractPrintDialog>
#include <QDoubleSpinBox>
#include <QIODevice>
#include <QImage>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "BitmapBridge.h"
#include "QtText.h"
#include "files/FileIO.h"
#include "files/PictureError.h"

namespace pa {

namespace {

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

// The toolkit's PDF engine writes into a device and never looks whether the bytes arrived: this one
// hands them to the all-or-nothing writer and keeps its first error, to be thrown once the engine
// is done.
class AtomicFileDevice : public QIODevice {
  public:
    explicit AtomicFileDevice(const std::filesystem::path& path) : file_(path) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Throws the first write error, else puts the file in place.
    void Commit() {
        if (error_) std::rethrow_exception(error_);
        file_.Commit();
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (error_) return -1;
        try {
            file_.Write({reinterpret_cast<const std::uint8_t*>(data), std::size_t(size)});
        } catch (...) {
            error_ = std::current_exception();
            return -1;
        }
        return size;
    }

  private:
    AtomicFileWriter file_;
    std::exception_ptr error_;
};

// Memory held back while the page is drawn and handed to the engine just before it works: the
// engine copies, converts and compresses every image and cannot report running out of memory (it
// ends the program), so whatever it takes was free a moment before, and a failure to get the
// memory back comes in our own code.
class MemoryReserve {
  public:
    explicit MemoryReserve(std::size_t bytes) : bytes_(bytes) { Acquire(); }
    ~MemoryReserve() { Release(); }
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;
    void Acquire() {
        if (!room_) room_ = std::malloc(bytes_);
        if (!room_) throw std::bad_alloc();
    }
    void Release() {
        std::free(room_);
        room_ = nullptr;
    }

  private:
    std::size_t bytes_;
    void* room_ = nullptr;
};

// Room for the engine's copies of a band (the image converted to 32 bits, its bytes) and for its
// compression, which works through two buffers of 10 MB whatever the size.
constexpr std::size_t kCompressionRoom = std::size_t(24) << 20;
std::size_t BandRoom(std::size_t bandBytes) {
    return 3 * bandBytes + kCompressionRoom;
}
// Room for ending the document (the page compressed the same way, and the index), kept until then.
constexpr std::size_t kEndRoom = kCompressionRoom;

// Draws the page and ends the document, also when drawing fails: the painter must not be left to
// end it while an error unwinds, when nothing could report a failure of its own.
void DrawAndEnd(QPainter& painter, MemoryReserve& endRoom, const std::function<void()>& draw,
                const std::function<void()>& onFailure) {
    try {
        draw();
    } catch (...) {
        endRoom.Release();
        onFailure();
        painter.end();
        throw;
    }
    endRoom.Release();
    painter.end();
}

// The grey the printer's engine would print for each pixel when grayscale is chosen.
QImage Grayscale(const QImage& band) {
    QImage grey(band.size(), QImage::Format_Grayscale8);
    if (grey.isNull()) throw std::bad_alloc();
    for (int y = 0; y < band.height(); ++y) {
        const uchar* in = band.constScanLine(y);
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < band.width(); ++x) out[x] = uchar(qGray(in[3 * x + 2], in[3 * x + 1], in[3 * x]));
    }
    return grey;
}

int Thousandths(qreal inches) {
    return RoundToInt32((long double)inches * 1000.0L);
}

}  // namespace

Printer::Printer() : device_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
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
    if (layout.orientation() == QPageLayout::Landscape) inches.transpose();
    return {Thousandths(inches.width()), Thousandths(inches.height())};
}

void Printer::SetTitle(std::string_view title) {
    device_->setDocName(QString::fromUtf8(title.data(), qsizetype(title.size())));
}

namespace {

void DrawBands(QPainter& painter, const Bitmap24& picture, IntRect d, std::size_t bandBytes, bool grayscale,
               MemoryReserve& bandRoom) {
    if (picture.Empty() || d.width <= 0 || d.height <= 0) return;
    // Nearest pixel and no lossy recompression: a PDF carries the picture as it is.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    const int height = picture.Height();
    const int rows = int(std::clamp<std::size_t>(bandBytes / picture.RowBytes(), 1, std::size_t(height)));
    // Row r's top edge on the page; a band ends exactly where the next one begins.
    const auto edge = [&](int r) { return d.y + double(d.height) * r / height; };
    for (int top = 0; top < height; top += rows) {
        const int count = std::min(rows, height - top);
        QImage band = ToQImage(picture, top, count);
        if (grayscale) band = Grayscale(band);
        bandRoom.Release();
        painter.drawImage(QRectF(d.x, edge(top), d.width, edge(top + count) - edge(top)), band,
                          QRectF(band.rect()));
        bandRoom.Acquire();
    }
}

}  // namespace

void DrawPictureInBands(QPainter& painter, const Bitmap24& picture, IntRect d, std::size_t bandBytes,
                        bool grayscale) {
    MemoryReserve bandRoom(BandRoom(bandBytes));
    DrawBands(painter, picture, d, bandBytes, grayscale, bandRoom);
}

void Printer::PrintPage(const Bitmap24& picture, IntRect d) {
    const QString file = device_->outputFileName();
    if (device_->outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
        MemoryReserve endRoom(kEndRoom), bandRoom(BandRoom(kPrintBandBytes));
        QPainter painter;
        if (!painter.begin(device_.get())) throw PrinterError("Unable to start printing");
        // On failure no half page goes to the printer.
        DrawAndEnd(
            painter, endRoom, [&] { DrawBands(painter, picture, d, kPrintBandBytes, false, bandRoom); },
            [this] { device_->abort(); });
        return;
    }
    // The PDF engine of the printer object, given a device of ours, with the printer's settings.
    AtomicFileDevice out(ToPath(file));
    QPdfWriter pdf(&out);
    pdf.setPdfVersion(QPagedPaintDevice::PdfVersion(device_->pdfVersion()));
    pdf.setTitle(device_->docName());
    pdf.setCreator(device_->creator());
    pdf.setResolution(device_->resolution());
    pdf.setPageLayout(device_->pageLayout());
    MemoryReserve endRoom(kEndRoom), bandRoom(BandRoom(kPrintBandBytes));
    QPainter painter;
    if (!painter.begin(&pdf)) throw PrinterError("Unable to start printing");
    // The PDF device has no colour mode of its own. A failure leaves the temporary to go with `out`.
    const bool grey = device_->colorMode() == QPrinter::GrayScale;
    DrawAndEnd(
        painter, endRoom, [&] { DrawBands(painter, picture, d, kPrintBandBytes, grey, bandRoom); }, [] {});
    out.Commit();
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

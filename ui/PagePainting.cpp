#include "PagePainting.h"

#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <new>

#include "BitmapBridge.h"
#include "Printer.h"
#include "files/FileIO.h"

namespace pa {

namespace {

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
    void Abandon() noexcept { file_.Abandon(); }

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

void PrintPageOn(QPrinter& printer, const Bitmap24& picture, IntRect d) {
    MemoryReserve endRoom(kEndRoom), bandRoom(BandRoom(kPrintBandBytes));
    QPainter painter;
    if (!painter.begin(&printer)) throw PrinterError("Unable to start printing");
    DrawAndEnd(
        painter, endRoom, [&] { DrawBands(painter, picture, d, kPrintBandBytes, false, bandRoom); },
        [&printer] { printer.abort(); });
}

void WritePdfPage(const QPrinter& settings, const std::filesystem::path& file, const Bitmap24& picture,
                  IntRect d) {
    // The PDF engine of the printer object, given a device of ours.
    AtomicFileDevice out(file);
    auto pdf = std::make_unique<QPdfWriter>(&out);
    pdf->setPdfVersion(QPagedPaintDevice::PdfVersion(settings.pdfVersion()));
    pdf->setTitle(settings.docName());
    pdf->setCreator(settings.creator());
    pdf->setResolution(settings.resolution());
    pdf->setPageLayout(settings.pageLayout());
    auto painter = std::make_unique<QPainter>();
    try {
        MemoryReserve endRoom(kEndRoom), bandRoom(BandRoom(kPrintBandBytes));
        if (!painter->begin(pdf.get())) throw PrinterError("Unable to start printing");
        // The PDF device has no colour mode of its own.
        const bool grey = settings.colorMode() == QPrinter::GrayScale;
        DrawAndEnd(
            *painter, endRoom, [&] { DrawBands(*painter, picture, d, kPrintBandBytes, grey, bandRoom); },
            [] {});
        out.Commit();
    } catch (...) {
        // Out of memory while the engine ends the document leaves the painter half-ended, and
        // destroying it or the engine then runs out again with nothing to catch it: a half-ended
        // pair is let go, and the temporary is removed here rather than by unwinding.
        out.Abandon();
        if (painter->isActive()) {
            (void)painter.release();
            (void)pdf.release();
        }
        throw;
    }
}

}  // namespace pa

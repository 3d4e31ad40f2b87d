#pragma once
// Where the picture lands on the page: the page measured from the printer or the paper, the fit
// and centre rules of the preview, the page drawing's frame, and the destination of a print in
// printer pixels. Integer layout arithmetic truncates unless stated; products are formed in 64
// bits and every result clamps to the 32-bit range.
#include <cstdint>

#include "PrintSettings.h"

namespace pa {

// The printable area of the current printer, in printer pixels, and its resolutions.
struct PrinterPage {
    int dpiX = 0, dpiY = 0;
    int width = 0, height = 0;
};

struct IntSize {
    std::int32_t width = 0, height = 0;
    bool operator==(const IntSize&) const = default;
};

struct IntRect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const IntRect&) const = default;
};

// The printable area in screen pixels: Round(width x ScreenPPI / dpiX) by Round(height x ScreenPPI / dpiY).
IntSize PageSizeFromPrinter(const PrinterPage& page, int screenPPI);
// A paper size in thousandths of an inch, in screen pixels: Round(ScreenPPI x size / 1000).
IntSize PageSizeFromPaper(IntSize paperThousandths, int screenPPI);

// The picture as large as the page allows with its proportions: the width limits when
// page height / picture height >= page width / picture width. Empty for an empty picture.
IntSize FitToPage(IntSize page, IntSize picture);
// The offset that centres a length on the page: (page - length) div 2, toward zero.
std::int32_t CenterOffset(std::int32_t pageLength, std::int32_t length);
// a x b div c, truncating, clamped; 0 when c is 0.
std::int32_t MulDivTrunc(std::int64_t a, std::int64_t b, std::int64_t c);

// The page drawing inside a square panel: the longer side of the page spans the panel, the frame
// is centred in it. `x`, `y` place the frame in the panel.
IntRect PreviewFrame(IntSize page, int panelSize);
// A rectangle in screen pixels of the page mapped into a frame of the given size.
IntRect MapToFrame(IntRect onPage, IntSize frame, IntSize page);

// File > Print: the size from FitPage or Scale and the position from Center or Top and Left,
// worked out in inches and rounded to printer pixels.
IntRect MenuPrintDestination(const PrintSettings& settings, IntSize picture, const PrinterPage& page,
                             int screenPPI);
// The preview's Print: a rectangle in screen pixels scaled to printer pixels.
IntRect DialogPrintDestination(IntRect screenPixels, const PrinterPage& page, int screenPPI);

}  // namespace pa

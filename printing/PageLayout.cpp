/*
 * Converts page measures (printer pixels, thousandths of an inch) to screen pixels and places the
 * picture. It covers fitting, centring, the preview frame and mapping into it, and the printer
 * destination from the menu's settings or the preview's rectangle. Every result passes through
 * RoundToInt32 or ClampToInt32, so each stays in the 32-bit range.
 */
#include "PageLayout.h"

namespace pa {

IntSize PageSizeFromPrinter(const PrinterPage& page, int screenPPI) {
    // Example: 4800 printer pixels at 600 dpi on a 96 PPI screen give 768. A zero dpi divides by
    // zero in long double, which RoundToInt32 clamps, or turns into 0 for a zero width.
    return {RoundToInt32((long double)(std::int64_t(page.width) * screenPPI) / (long double)page.dpiX),
            RoundToInt32((long double)(std::int64_t(page.height) * screenPPI) / (long double)page.dpiY)};
}

IntSize PageSizeFromPaper(IntSize paper, int screenPPI) {
    // Example: Letter width, 8500 thousandths at 96 PPI, gives 816.
    return {RoundToInt32((long double)(std::int64_t(screenPPI) * paper.width) / 1000.0L),
            RoundToInt32((long double)(std::int64_t(screenPPI) * paper.height) / 1000.0L)};
}

std::int32_t MulDivTrunc(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c == 0) return 0;
    // Both factors come from 32-bit values, so the product fits in 64 bits.
    return ClampToInt32(a * b / c);
}

IntSize FitToPage(IntSize page, IntSize picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    const long double byHeight = (long double)page.height / picture.height;
    const long double byWidth = (long double)page.width / picture.width;
    // Example: page 800x1000 and picture 400x300 give byHeight 3.33 and byWidth 2. The width
    // limits, so the result is 800 by 800 * 300 / 400 = 600.
    if (byHeight >= byWidth) return {page.width, MulDivTrunc(page.width, picture.height, picture.width)};
    return {MulDivTrunc(page.height, picture.width, picture.height), page.height};
}

std::int32_t CenterOffset(std::int32_t pageLength, std::int32_t length) {
    // The difference is taken in 64 bits, so a length longer than the page gives a negative
    // offset: (5 - 10) / 2 = -2.
    return ClampToInt32((std::int64_t(pageLength) - length) / 2);
}

IntRect PreviewFrame(IntSize page, int panelSize) {
    IntSize frame;
    // Example: a 1100x850 page in a 200 panel gives a 200x154 frame at (0, 23). A square page
    // takes the else branch and fills the panel.
    if (page.width > page.height)
        frame = {panelSize, MulDivTrunc(panelSize, page.height, page.width)};
    else
        frame = {MulDivTrunc(panelSize, page.width, page.height), panelSize};
    return {(panelSize - frame.width) / 2, (panelSize - frame.height) / 2, frame.width, frame.height};
}

IntRect MapToFrame(IntRect r, IntSize frame, IntSize page) {
    // Each coordinate is scaled on its own and truncated, so the mapped width can differ by one
    // from the difference of the mapped edges.
    return {MulDivTrunc(r.x, frame.width, page.width), MulDivTrunc(r.y, frame.height, page.height),
            MulDivTrunc(r.width, frame.width, page.width), MulDivTrunc(r.height, frame.height, page.height)};
}

IntRect MenuPrintDestination(const PrintSettings& s, IntSize picture, const PrinterPage& page,
                             int screenPPI) {
    const double pw = double(page.width) / page.dpiX, ph = double(page.height) / page.dpiY;
    const double iw = double(picture.width) / screenPPI, ih = double(picture.height) / screenPPI;
    double w, h;
    if (s.FitPage) {
        // This is the same rule as FitToPage, in inches and without truncation.
        if (ph / ih >= pw / iw) {
            w = pw;
            h = pw * ih / iw;
        } else {
            h = ph;
            w = ph * iw / ih;
        }
    } else {
        // Example: 960 pixels at 96 PPI is 10 inches; Scale 150 makes 15.
        w = iw * s.Scale / 100;
        h = ih * s.Scale / 100;
    }
    double x, y;
    if (s.Center) {
        x = (pw - w) / 2;
        y = (ph - h) / 2;
    } else {
        // The offset round-trips through whole screen pixels, so it snaps to 1/ScreenPPI inch:
        // Left 1.003 inches at 96 gives 96 pixels, exactly 1 inch.
        x = PixelsToUnit(UnitToPixels(s.LeftUnit, s.Left, screenPPI), kUnitInch, screenPPI);
        y = PixelsToUnit(UnitToPixels(s.TopUnit, s.Top, screenPPI), kUnitInch, screenPPI);
    }
    return {RoundToInt32(x * page.dpiX), RoundToInt32(y * page.dpiY), RoundToInt32(w * page.dpiX),
            RoundToInt32(h * page.dpiY)};
}

IntRect DialogPrintDestination(IntRect r, const PrinterPage& page, int screenPPI) {
    // Each coordinate is converted on its own by ScreenToDevice, rounding to nearest.
    return {ScreenToDevice(r.x, page.dpiX, screenPPI), ScreenToDevice(r.y, page.dpiY, screenPPI),
            ScreenToDevice(r.width, page.dpiX, screenPPI), ScreenToDevice(r.height, page.dpiY, screenPPI)};
}

}  // namespace pa

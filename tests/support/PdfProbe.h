#pragma once
// Reads printed PDF files back with poppler's command-line tools: the page size, the pictures
// embedded in it, and the page rendered to pixels.
#include <filesystem>
#include <string>
#include <vector>

#include "effects/Bitmap24.h"

namespace pa::test {

struct PdfImage {
    int page = 0, width = 0, height = 0;
    std::string encoding;  // "image" for lossless, "jpeg" for DCT
    bool interpolate = false;
};
// The pictures `pdfimages -list` reports.
std::vector<PdfImage> PdfImages(const std::filesystem::path& pdf);

struct PdfPageSize {
    double widthPt = 0, heightPt = 0;
    int pages = 0;
    std::string title;
};
PdfPageSize PdfPages(const std::filesystem::path& pdf);

// Expects a one-page PDF titled "Pellucidart" of that page size holding one picture of that size,
// stored losslessly and drawn without smoothing.
void ExpectOnePicturePage(const std::filesystem::path& pdf, double widthPt, double heightPt, int pictureWidth,
                          int pictureHeight);

// The same for a picture given to the printer in bands of whole rows: the page's pictures, top to
// bottom, are each that wide, and their heights add up to the picture's.
void ExpectBandedPicturePage(const std::filesystem::path& pdf, double widthPt, double heightPt,
                             int pictureWidth, int pictureHeight);

// The first page rendered at `dpi` by pdftoppm.
Bitmap24 RenderPdfPage(const std::filesystem::path& pdf, int dpi);

// The first picture of the first page as its pixels (pdfimages writes colour pictures as PPM).
Bitmap24 ExtractPdfImage(const std::filesystem::path& pdf);
// Every picture of the first page, one below the other, as the bands of one picture join.
Bitmap24 ExtractPdfPicture(const std::filesystem::path& pdf);

// The smallest rectangle holding every pixel that is mostly ink (mean below 200): left, top, right, bottom
// (inclusive); all -1 when the page is blank.
struct InkBox {
    int left = -1, top = -1, right = -1, bottom = -1;
};
InkBox FindInk(const Bitmap24& page);

}  // namespace pa::test

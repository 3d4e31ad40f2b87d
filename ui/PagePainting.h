#pragma once
// The printed page as the toolkit's printing engine is given it: the picture in bands of rows, with
// the memory the engine needs held back for it, and a PDF file written all or nothing.
#include <cstddef>
#include <filesystem>

#include "effects/Bitmap24.h"
#include "printing/PageLayout.h"

class QPainter;
class QPrinter;

namespace pa {

// The printing engine copies and compresses each image it is given: the picture goes to it a band
// of rows at a time, so no copy of the whole picture is ever made.
inline constexpr std::size_t kPrintBandBytes = std::size_t(4) << 20;

// Draws the picture nearest-pixel into `destination` as bands of whole rows of at most `bandBytes`
// each (one row at least). The bands' edges are the picture's row edges mapped to the page, so
// they meet without a seam; `grayscale` prints each pixel as its grey. Throws std::bad_alloc when
// memory runs out.
void DrawPictureInBands(QPainter& painter, const Bitmap24& picture, IntRect destination,
                        std::size_t bandBytes = kPrintBandBytes, bool grayscale = false);

// One page on the printer: begins the document, draws the picture and ends it. When drawing fails
// the job is abandoned, so no half page is printed. Throws PrinterError when the document cannot
// begin, std::bad_alloc when memory runs out.
void PrintPageOn(QPrinter& printer, const Bitmap24& picture, IntRect destination);

// The same page as a PDF file, laid out with the printer's settings (paper, resolution, title,
// colour mode), written beside `file` and put in place only once every byte is on disk. Throws
// PictureError("Cannot create file ...") with the system's reason when it cannot be written, and
// `file` then stays as it was.
void WritePdfPage(const QPrinter& settings, const std::filesystem::path& file, const Bitmap24& picture,
                  IntRect destination);

}  // namespace pa

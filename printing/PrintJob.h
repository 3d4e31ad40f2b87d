#pragma once
// One printed page: the picture rebuilt at full size, stretched nearest-pixel into its
// destination on the page of the current printer.
#include <functional>
#include <optional>
#include <string_view>

#include "PageLayout.h"
#include "effects/Bitmap24.h"

namespace pa {

inline constexpr const char* kDocumentTitle = "Pellucidart";

// The printer as the job sees it.
class PrintTarget {
  public:
    virtual ~PrintTarget() = default;
    virtual void SetTitle(std::string_view title) = 0;
    // Begins a document, copies the whole picture into the destination (printer pixels from the
    // top-left corner of the printable area) without smoothing, and ends the document.
    virtual void PrintPage(const Bitmap24& picture, IntRect destination) = 0;
};

// Where the full-size picture comes from; nothing when it cannot be made now (another long loop
// runs). A step that fails throws.
using PictureSource = std::function<std::optional<Bitmap24>()>;

// Titles the document, rebuilds the picture and prints it. When the picture cannot be made, or a
// step fails, nothing reaches the printer. Returns whether the page was printed.
bool PrintPicture(PrintTarget& printer, IntRect destination, const PictureSource& picture);

}  // namespace pa

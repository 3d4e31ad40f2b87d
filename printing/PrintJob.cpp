/*
 * Sets the title first, then builds the picture and prints it only when the source returns one.
 */
#include "PrintJob.h"

namespace pa {

bool PrintPicture(PrintTarget& printer, IntRect destination, const PictureSource& picture) {
    printer.SetTitle(kDocumentTitle);
    const std::optional<Bitmap24> result = picture();
    if (!result) return false;
    printer.PrintPage(*result, destination);
    return true;
}

}  // namespace pa

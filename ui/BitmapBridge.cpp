/*
 * Copies pixels between Bitmap24 and QImage row by row, converting any image to 24-bit BGR first.
 * A null image where one was expected becomes std::bad_alloc.
 */
#include "BitmapBridge.h"

#include <cstring>
#include <new>

namespace pa {

// Both sides keep blue, green, red in that byte order; only the row padding differs.
QImage ToQImage(const Bitmap24& picture) {
    return ToQImage(picture, 0, picture.Height());
}

QImage ToQImage(const Bitmap24& picture, int firstRow, int rows) {
    if (picture.Empty() || rows <= 0) return {};
    // Copies row by row because QImage pads each scan line to a multiple of four bytes.
    QImage image(picture.Width(), rows, QImage::Format_BGR888);
    if (image.isNull()) throw std::bad_alloc();
    for (int y = 0; y < rows; ++y)
        std::memcpy(image.scanLine(y), picture.RowPtr(firstRow + y), picture.RowBytes());
    return image;
}

Bitmap24 FromQImage(const QImage& image) {
    if (image.isNull()) return {};
    // Conversion first, so any source format arrives in the same byte order as Bitmap24.
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull()) throw std::bad_alloc();
    Bitmap24 picture = Bitmap24::Uninitialized(bgr.width(), bgr.height());
    for (int y = 0; y < picture.Height(); ++y)
        std::memcpy(picture.RowPtr(y), bgr.constScanLine(y), picture.RowBytes());
    return picture;
}

}  // namespace pa

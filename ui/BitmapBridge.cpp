#include "BitmapBridge.h"

#include <cstring>

namespace pa {

// Both sides keep blue, green, red in that byte order; only the row padding differs.
QImage ToQImage(const Bitmap24& picture) {
    if (picture.Empty()) return {};
    QImage image(picture.Width(), picture.Height(), QImage::Format_BGR888);
    for (int y = 0; y < picture.Height(); ++y)
        std::memcpy(image.scanLine(y), picture.RowPtr(y), picture.RowBytes());
    return image;
}

Bitmap24 FromQImage(const QImage& image) {
    if (image.isNull()) return {};
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    Bitmap24 picture = Bitmap24::Uninitialized(bgr.width(), bgr.height());
    for (int y = 0; y < picture.Height(); ++y)
        std::memcpy(picture.RowPtr(y), bgr.constScanLine(y), picture.RowBytes());
    return picture;
}

}  // namespace pa

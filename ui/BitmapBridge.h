#pragma once
// Where the engine's pictures and the window system's images meet, and nowhere else.
#include <QColor>
#include <QImage>

#include "effects/Bitmap24.h"
#include "effects/Pixels.h"

namespace pa {

// A copy of the picture as a 24-bit image (a null image for an empty picture). Throws
// std::bad_alloc when there is no memory for it: the toolkit's answer would be a null image.
QImage ToQImage(const Bitmap24& picture);
// Rows firstRow to firstRow + rows - 1 of the picture, the same way.
QImage ToQImage(const Bitmap24& picture, int firstRow, int rows);
// A copy of any image as 24-bit pixels; std::bad_alloc when there is no memory for the conversion.
Bitmap24 FromQImage(const QImage& image);

inline QColor ToQColor(ColorValue colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}
inline ColorValue FromQColor(const QColor& colour) {
    return MakeColor(colour.red(), colour.green(), colour.blue());
}

}  // namespace pa

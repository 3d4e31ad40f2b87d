#pragma once
// Where the engine's pictures and the window system's images meet, and nowhere else.
#include <QColor>
#include <QImage>

#include "effects/Bitmap24.h"
#include "effects/Pixels.h"

namespace pa {

// A copy of the picture as a 24-bit image (a null image for an empty picture).
QImage ToQImage(const Bitmap24& picture);
// A copy of any image as 24-bit pixels.
Bitmap24 FromQImage(const QImage& image);

inline QColor ToQColor(ColorValue colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}
inline ColorValue FromQColor(const QColor& colour) {
    return MakeColor(colour.red(), colour.green(), colour.blue());
}

}  // namespace pa

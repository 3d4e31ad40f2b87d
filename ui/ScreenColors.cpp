/*
 * Turns a photo's ICC profile into a space to convert from, where invalid means no conversion, and
 * converts images from that space to sRGB for drawing.
 */
#include "ScreenColors.h"

#include <QByteArray>

namespace pa {

QColorSpace ScreenConversionSpace(const std::vector<std::uint8_t>& icc) {
    if (icc.empty()) return {};
    const QColorSpace space = QColorSpace::fromIccProfile(
        QByteArray(reinterpret_cast<const char*>(icc.data()), qsizetype(icc.size())));
    // sRGB already matches the screen's assumed space, so it asks for no conversion.
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) return {};
    return space;
}

QImage ForScreen(QImage image, const QColorSpace& space) {
    if (!space.isValid() || image.isNull()) return image;
    image.setColorSpace(space);
    image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

}  // namespace pa

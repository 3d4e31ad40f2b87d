#pragma once
// Photos whose colour profile is not sRGB (wide-gamut phone and camera pictures) are shown converted
// to sRGB, the screen's assumed space. Only what is drawn changes: the pixels the effects work on
// and the saved file keep the photo's own values and profile.
#include <QColorSpace>
#include <QImage>
#include <cstdint>
#include <vector>

namespace pa {

// The colour space of an ICC profile when the screen must convert from it; an invalid one for no
// profile, a profile Qt cannot use, and sRGB itself.
QColorSpace ScreenConversionSpace(const std::vector<std::uint8_t>& icc);
// The image converted from `space` to sRGB; as it is when `space` is invalid.
QImage ForScreen(QImage image, const QColorSpace& space);

}  // namespace pa

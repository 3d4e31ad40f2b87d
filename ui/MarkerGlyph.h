#pragma once
// The 15 x 15 marker put on the chosen family's button.
#include <QPixmap>

namespace pa {

inline constexpr int kMarkerGlyphSize = 15;

QPixmap MakeMarkerGlyph();

}  // namespace pa

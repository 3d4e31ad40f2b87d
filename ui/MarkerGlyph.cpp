#include "MarkerGlyph.h"

#include <QPainter>
#include <QPolygon>

namespace pa {

QPixmap MakeMarkerGlyph() {
    QPixmap glyph(kMarkerGlyphSize, kMarkerGlyphSize);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pointer aimed at the caption: the family the cells show.
    const QPolygon arrow({QPoint(3, 2), QPoint(12, 7), QPoint(3, 12)});
    painter.setPen(QPen(QColor(0x10, 0x3a, 0x8c), 1));
    painter.setBrush(QColor(0x2f, 0x6f, 0xd8));
    painter.drawPolygon(arrow);
    return glyph;
}

}  // namespace pa

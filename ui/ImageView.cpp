/*
 * Holds a QImage, paints it stretched to the widget without smoothing, and emits clicked on a left
 * release.
 */
#include "ImageView.h"

#include <QMouseEvent>
#include <QPainter>

namespace pa {

TImageView::TImageView(QWidget* parent) : QWidget(parent) {}

void TImageView::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

void TImageView::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), picture_);
}

void TImageView::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the widget, after dragging off, is not a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked(this);
    QWidget::mouseReleaseEvent(event);
}

}  // namespace pa

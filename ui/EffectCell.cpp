/*
 * TEffectCell turns keys into signals: Enter or Space raises the clicked signal it gets from
 * TImageView, the arrow keys ask for a focus step, and gaining or losing the focus emits
 * focusChanged. TCellFrames lies under the cells, lets the mouse through and paints around each
 * cell given by SetCells a filled band for the selected index and a dotted ring for the focused
 * one.
 */
#include "EffectCell.h"

#include <QKeyEvent>
#include <QPainter>

namespace pa {

namespace {

// The length of a row in the strip: Up and Down step by this many cells, so Up from cell 7 asks
// for cell 2.
constexpr int kCellsPerRow = 5;

}  // namespace

TEffectCell::TEffectCell(QWidget* parent) : TImageView(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TEffectCell::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Keypad Enter carries only KeypadModifier and still clicks; any other modifier, as
            // with Ctrl+Enter, goes on to the base handler.
            if (event->modifiers() & ~Qt::KeypadModifier) break;
            emit clicked(this);
            return;
        case Qt::Key_Left:
            emit moveFocus(this, -1);
            return;
        case Qt::Key_Right:
            emit moveFocus(this, 1);
            return;
        case Qt::Key_Up:
            emit moveFocus(this, -kCellsPerRow);
            return;
        case Qt::Key_Down:
            emit moveFocus(this, kCellsPerRow);
            return;
        default:
            break;
    }
    TImageView::keyPressEvent(event);
}

void TEffectCell::focusInEvent(QFocusEvent* event) {
    TImageView::focusInEvent(event);
    // The frames draw the dotted ring from hasFocus, so they need this signal to repaint.
    emit focusChanged();
}

void TEffectCell::focusOutEvent(QFocusEvent* event) {
    TImageView::focusOutEvent(event);
    emit focusChanged();
}

TCellFrames::TCellFrames(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CellFrames"));
    // Clicks pass through to the cells, and lower() puts the frames under their siblings, so only
    // the band around each cell shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(parent->rect());
    lower();
}

void TCellFrames::SetSelected(int index) {
    if (index == selected_) return;
    selected_ = index;
    update();
}

void TCellFrames::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const QWidget* cell = cells_[i];
        // A cell of 80 x 60 at (10, 10) gives a band of 84 x 64 at (8, 8); the cell covers its
        // middle.
        const QRect band = cell->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth);
        if (int(i) == selected_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Highlight));
            painter.drawRect(band);
        }
        if (cell->hasFocus()) {
            // A dotted outer ring: the focus shows on a clicked cell and on a plain one alike.
            QPen dots(int(i) == selected_ ? palette().color(QPalette::HighlightedText)
                                          : palette().color(QPalette::WindowText));
            dots.setStyle(Qt::DotLine);
            painter.setPen(dots);
            painter.setBrush(Qt::NoBrush);
            // A rectangle drawn with a one-pixel pen covers width + 1 pixels, so it is shrunk by
            // one to stay inside the band.
            painter.drawRect(band.adjusted(0, 0, -1, -1));
        }
    }
}

}  // namespace pa

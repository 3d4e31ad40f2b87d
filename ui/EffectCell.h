#pragma once
// The effect strip's cells as keyboard users reach them, and the frames that show which cell was
// clicked and which has the focus. The frames lie in the gaps around the cells, under them, so a
// cell always shows its picture and nothing else.
#include <QWidget>
#include <vector>

#include "ImageView.h"

namespace pa {

// A cell takes the focus by Tab or a click; Enter or Space click it, the arrow keys move the focus
// through the strip.
class TEffectCell : public TImageView {
    Q_OBJECT
  public:
    explicit TEffectCell(QWidget* parent = nullptr);

  signals:
    // The focus should go `step` cells on (negative: back).
    void moveFocus(pa::TEffectCell* cell, int step);
    void focusChanged();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class TCellFrames : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 2;  // fits the 4-pixel gap between the rows

    // Covers its parent, below the cells.
    explicit TCellFrames(QWidget* parent);
    void SetCells(std::vector<QWidget*> cells) { cells_ = std::move(cells); }
    // The clicked cell, or -1 for none.
    void SetSelected(int index);
    int Selected() const { return selected_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<QWidget*> cells_;
    int selected_ = -1;
};

}  // namespace pa

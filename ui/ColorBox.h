#pragma once
// A colour drop-down: a custom colour entry, the sixteen standard colours and four extended ones,
// each shown with a swatch.
#include <QComboBox>

#include "effects/Pixels.h"

namespace pa {

class TColorBox : public QComboBox {
    Q_OBJECT
  public:
    explicit TColorBox(QWidget* parent = nullptr);

    ColorValue Selected() const;
    // Selects a colour of the list, or makes it the custom entry's colour; raises no colorChosen.
    void Select(ColorValue colour);

  signals:
    // The user chose a colour different from the one selected before.
    void colorChosen(pa::ColorValue colour);

  private:
    void OnActivated(int index);
    void SetCustomColor(ColorValue colour);

    int lastIndex_ = 0;
};

}  // namespace pa

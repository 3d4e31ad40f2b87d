#include "CommonDialogs.h"

#include <QColorDialog>
#include <utility>

namespace pa::platform {

namespace {

ColorDialogPresenter& ColorPresenter() {
    static ColorDialogPresenter presenter;
    return presenter;
}

}  // namespace

ColorDialogPresenter SetColorDialogPresenter(ColorDialogPresenter presenter) {
    return std::exchange(ColorPresenter(), std::move(presenter));
}

std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial) {
    if (ColorPresenter()) return ColorPresenter()(owner, initial);
    const QColor chosen = QColorDialog::getColor(initial, owner);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

}  // namespace pa::platform

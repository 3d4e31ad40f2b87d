#pragma once
// The desktop's common dialogs the editor uses. Each can be answered by a replacement, so tests
// choose what a user would.
#include <QColor>
#include <functional>
#include <optional>

class QWidget;

namespace pa::platform {

// The colour chooser: the chosen colour, or nothing when cancelled.
using ColorDialogPresenter = std::function<std::optional<QColor>(QWidget* owner, const QColor& initial)>;

// Installs a presenter and returns the one it replaces; an empty one restores the system's dialog.
ColorDialogPresenter SetColorDialogPresenter(ColorDialogPresenter presenter);

std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial);

}  // namespace pa::platform

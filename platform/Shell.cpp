#include "Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <utility>

namespace pa::platform {

namespace {

ShellPresenter& Presenter() {
    static ShellPresenter presenter;
    return presenter;
}

}  // namespace

ShellPresenter SetShellPresenter(ShellPresenter presenter) {
    return std::exchange(Presenter(), std::move(presenter));
}

void ShellOpen(QWidget* owner, const QUrl& target) {
    // Some openers answer a missing file with a box of their own; the program says nothing.
    if (target.isLocalFile() && !QFileInfo::exists(target.toLocalFile())) return;
    if (Presenter())
        Presenter()({owner, target});
    else
        QDesktopServices::openUrl(target);
}

}  // namespace pa::platform

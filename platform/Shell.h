#pragma once
// Hands a file or a web address to the desktop's opener, as a double click in the file manager
// would. Nothing is reported back: a missing file is not handed over at all, and a file no program
// opens ends quietly. The opener can be replaced, so tests see what was handed over.
#include <QUrl>
#include <functional>

class QWidget;

namespace pa::platform {

struct ShellRequest {
    QWidget* owner;  // a window, or none
    QUrl target;     // a local file or a web address
};

using ShellPresenter = std::function<void(const ShellRequest&)>;

// Installs a presenter and returns the one it replaces; an empty one restores the desktop's opener.
ShellPresenter SetShellPresenter(ShellPresenter presenter);

// False when the opener could not be started (or the file is missing).
bool ShellOpen(QWidget* owner, const QUrl& target);

// Whether the desktop has a program registered for a local file's type (a web browser for a page,
// a viewer for compiled help), or for a web address's scheme (a web browser). Answered by the desktop's MIME
// associations; can be replaced, so tests say what the desktop has.
using OpenerQuery = std::function<bool(const QUrl& target)>;
OpenerQuery SetOpenerQuery(OpenerQuery query);
bool HasOpener(const QUrl& target);

}  // namespace pa::platform

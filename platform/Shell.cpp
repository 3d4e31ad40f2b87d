#include "Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <utility>

namespace pa::platform {

namespace {

ShellPresenter& Presenter() {
    static ShellPresenter presenter;
    return presenter;
}

OpenerQuery& Query() {
    static OpenerQuery query;
    return query;
}

// The desktop's default program for the file's MIME type, as the opener itself would pick it.
bool DesktopHasOpener(const QUrl& target) {
    QString type;
    if (target.isLocalFile())
        type = QMimeDatabase().mimeTypeForFile(target.toLocalFile()).name();
    else if (!target.scheme().isEmpty())
        type = QStringLiteral("x-scheme-handler/") + target.scheme();  // a web address: the browser
    else
        return false;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

OpenerQuery SetOpenerQuery(OpenerQuery query) {
    return std::exchange(Query(), std::move(query));
}

bool HasOpener(const QUrl& target) {
    return Query() ? Query()(target) : DesktopHasOpener(target);
}

ShellPresenter SetShellPresenter(ShellPresenter presenter) {
    return std::exchange(Presenter(), std::move(presenter));
}

bool ShellOpen(QWidget* owner, const QUrl& target) {
    // Some openers answer a missing file with a box of their own; the program says nothing.
    if (target.isLocalFile() && !QFileInfo::exists(target.toLocalFile())) return false;
    if (!Presenter()) return QDesktopServices::openUrl(target);
    Presenter()({owner, target});
    return true;
}

}  // namespace pa::platform

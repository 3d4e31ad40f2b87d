/*
 * Helpers shared by the screenshot tools. Save grabs a widget into outDir/name.png, so outDir must
 * be set before the first Save. Settle and WaitFor run the event loop while the caller waits.
 * ShootModal arms its timer before calling open, because open usually sits in the dialog's own
 * event loop until the dialog closes; the timer fires inside that loop.
 */
#include "ShotKit.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace pa::shots {

QString outDir;

void Save(QWidget* widget, const char* name) {
    const QString file = outDir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!widget->grab().save(file)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void ShootModal(const char* name, const std::function<void()>& open,
                const std::function<void(QWidget*)>& act) {
    QWidget* before = QApplication::activeModalWidget();
    QTimer::singleShot(300, [name, act, before] {
        QWidget* modal = QApplication::activeModalWidget();
        // Comparing with `before` tells a new dialog from the modal that was already up when open
        // ran, such as the update dialog while its question is awaited.
        if (!modal || modal == before) {
            std::fprintf(stderr, "no dialog for %s\n", name);
            return;
        }
        QPointer<QWidget> alive(modal);
        if (act) act(modal);
        if (!alive || !alive->isVisible()) return;
        Save(modal, name);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    open();
}

}  // namespace pa::shots

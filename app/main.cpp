// The editor: the house look, one main window opened maximised, the picture named on the command
// line opened as Open would, and the message loop.
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/AppPath.h"
#include "ui/EditorArguments.h"
#include "ui/MainForm.h"
#include "ui/Skin.h"
#include "ui/WindowPicture.h"

int main(int argc, char* argv[]) {
    if (pa::AnswersWithoutWindow(argc, argv)) {
        const QCoreApplication terminal(argc, argv);
        pa::ParseEditorArguments(QCoreApplication::arguments());  // prints the answer and ends
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pellucidart"));
    QGuiApplication::setDesktopFileName(QStringLiteral(PA_DESKTOP_ID));
    // argv as QApplication left it, without Qt's own options: the same list as arguments().
    const std::vector<std::string> native(argv, argv + argc);
    const pa::EditorArguments arguments = pa::ParseEditorArguments(QCoreApplication::arguments(), native);
    const std::filesystem::path folder = pa::platform::ProgramFolder();
    QApplication::setWindowIcon(QIcon(QString::fromStdString((folder / "pellucidart.png").string())));
    pa::ApplySkin(app, folder);

    pa::TMainForm form(folder);
    form.showMaximized();
    if (arguments.picture) form.OpenPicture(*arguments.picture);
    if (arguments.screenshot) {
        QTimer::singleShot(0, &form, [&] {
            const std::string error = pa::SaveWindowPicture(&form, *arguments.screenshot);
            if (!error.empty()) std::fprintf(stderr, "pellucidart: %s\n", error.c_str());
            QApplication::exit(error.empty() ? 0 : 1);
        });
    }
    return app.exec();
}

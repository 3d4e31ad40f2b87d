// The editor: one main window, opened maximised, and its message loop.
#include <QApplication>

#include "platform/AppPath.h"
#include "ui/MainForm.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    pa::TMainForm form(pa::platform::ProgramFolder());
    form.showMaximized();
    return app.exec();
}

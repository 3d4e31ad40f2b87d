// The Help menu: the help file, the update check and the about box.
#include <QAction>
#include <QMenuBar>
#include <QUrl>

#include "AboutForm.h"
#include "MainForm.h"
#include "QtText.h"
#include "UpdateForm.h"
#include "platform/Shell.h"

namespace pa {

void TMainForm::CreateHelpMenu() {
    QMenu* menu = menuBar()->addMenu(tr("&Help"));
    menu->setObjectName(QStringLiteral("MenuHelp"));
    actHelpContent_ =
        AddCommand(menu, "MenuHelpContent", tr("Help &Contents"), &TMainForm::MenuHelpContentClick);
    actHelpContent_->setShortcut(QKeySequence(Qt::Key_F1));
    menu->addSeparator();
    actUpdates_ = AddCommand(menu, "MenuUpdates", tr("Check For Updates"), &TMainForm::MenuUpdatesClick);
    menu->addSeparator();
    actAbout_ = AddCommand(menu, "MenuAbout", tr("&About"), &TMainForm::MenuAboutClick);
}

void TMainForm::MenuHelpContentClick() {
    // Whatever the desktop makes of it, including nothing, is not reported.
    platform::ShellOpen(this, QUrl::fromLocalFile(ToQString(appPath_ / "help.chm")));
}

void TMainForm::MenuUpdatesClick() {
    TUpdateForm update(this);
    update.exec();
}

void TMainForm::MenuAboutClick() {
    TAboutForm about(this);
    about.exec();
}

}  // namespace pa

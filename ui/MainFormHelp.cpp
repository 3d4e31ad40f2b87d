// The Help menu: the help file, the update check and the about box.
#include <QAction>
#include <QMenuBar>
#include <QUrl>

#include "AboutForm.h"
#include "MainForm.h"
#include "QtText.h"
#include "UpdateForm.h"
#include "platform/MessageBoxes.h"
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
    // Few desktops here view compiled help, so the same pages also ship as HTML for the browser;
    // when neither can be shown the user is told rather than left waiting.
    const std::filesystem::path pages = appPath_ / "help" / "index.html";
    for (const std::filesystem::path& help : {appPath_ / "help.chm", pages}) {
        const QUrl target = QUrl::fromLocalFile(ToQString(help));
        if (!std::filesystem::is_regular_file(help) || !platform::HasOpener(target)) continue;
        platform::ShellOpen(this, target);
        return;
    }
    platform::ShowErrorBox(this, tr("The help cannot be shown: no program here opens help.chm, and no web "
                                    "browser opens its pages.\r") +
                                     ToQString(pages));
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

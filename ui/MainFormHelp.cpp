// The Help menu.
#include <QAction>
#include <QMenuBar>

#include "MainForm.h"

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

void TMainForm::MenuHelpContentClick() {}

void TMainForm::MenuUpdatesClick() {}

void TMainForm::MenuAboutClick() {}

}  // namespace pa

// The File menu and the toolbar's command buttons.
#include <QAction>
#include <QMenuBar>
#include <QPushButton>

#include "MainForm.h"

namespace pa {

void TMainForm::CreateFileMenu() {
    QMenu* menu = menuBar()->addMenu(tr("&File"));
    menu->setObjectName(QStringLiteral("MenuFile"));
    actOpen_ = AddCommand(menu, "MenuOpen", tr("&Open"), &TMainForm::suitempBitBtnOpenClick);
    actOpen_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    menu->addSeparator();
    actSave_ = AddCommand(menu, "MenuSave", tr("&Save"), &TMainForm::suitempBitBtnSaveClick);
    actSave_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    menu->addSeparator();
    actPaperSetting_ =
        AddCommand(menu, "MenuPaperSetting", tr("P&aper Settings..."), &TMainForm::MenuPaperSettingClick);
    actPrintPreview_ =
        AddCommand(menu, "MenuPrintPreview", tr("Print Pre&view..."), &TMainForm::MenuPrintPreviewClick);
    actPrint_ = AddCommand(menu, "MenuPrint", tr("&Print..."), &TMainForm::MenuPrintClick);
    menu->addSeparator();
    actExit_ = AddCommand(menu, "MenuExit", tr("E&xit"), &TMainForm::MenuExitClick);
    // The wallpaper command has a button only.
    actWallPaper_ =
        AddCommand(nullptr, "ActionWallPaper", tr("&WallPaper"), &TMainForm::suiButtonWallPaperClick);

    BindButton(bitBtnOpen_, actOpen_);
    BindButton(bitBtnSave_, actSave_);
    BindButton(suiButtonWallPaper_, actWallPaper_);
}

void TMainForm::suitempBitBtnOpenClick() {}

void TMainForm::suitempBitBtnSaveClick() {}

void TMainForm::suiButtonWallPaperClick() {}

void TMainForm::MenuPaperSettingClick() {}

void TMainForm::MenuPrintPreviewClick() {}

void TMainForm::MenuPrintClick() {}

void TMainForm::MenuExitClick() {
    close();
}

}  // namespace pa

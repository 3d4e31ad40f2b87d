// The Edit menu and the Apply, Undo and Redo buttons under the panes.
#include <QAction>
#include <QMenuBar>
#include <QPushButton>

#include "MainForm.h"

namespace pa {

void TMainForm::CreateEditMenu() {
    QMenu* menu = menuBar()->addMenu(tr("&Edit"));
    menu->setObjectName(QStringLiteral("MenuEdit"));
    actUndo_ = AddCommand(menu, "MenuUnDo", tr("&UnDo"), &TMainForm::suitempBitBtnUndoClick);
    actUndo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    actRedo_ = AddCommand(menu, "MenuRedo", tr("&Redo"), &TMainForm::suitempBitBtnReDoClick);
    actRedo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    menu->addSeparator();
    actApply_ = AddCommand(menu, "MenuApply", tr("&Apply"), &TMainForm::suitempBitBtnApplyClick);
    actApply_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

    BindButton(bitBtnUndo_, actUndo_);
    BindButton(bitBtnReDo_, actRedo_);
    BindButton(bitBtnApply_, actApply_);
}

void TMainForm::suitempBitBtnApplyClick() {}

void TMainForm::suitempBitBtnUndoClick() {}

void TMainForm::suitempBitBtnReDoClick() {}

}  // namespace pa

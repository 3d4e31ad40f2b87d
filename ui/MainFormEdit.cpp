// The Edit menu and the Apply, Undo and Redo buttons under the panes: the history of applied steps
// and its full-size replay.
#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

#include "ColorBox.h"
#include "MainForm.h"
#include "ProgressPump.h"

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

void TMainForm::suitempBitBtnApplyClick() {
    MoveInHistory(&Workspace::Apply);
}
void TMainForm::suitempBitBtnUndoClick() {
    MoveInHistory(&Workspace::Undo);
}
void TMainForm::suitempBitBtnReDoClick() {
    MoveInHistory(&Workspace::Redo);
}

void TMainForm::MoveInHistory(bool (Workspace::*move)()) {
    RunCommand([&] {
        if (!(workspace_.*move)()) return;
        SyncView();  // the new source shows while its cells are made
        RefreshEffectCells();
        ShowHistoryList();
    });
}

void TMainForm::ShowHistoryList() {
    QStringList lines;
    for (const std::string& line : workspace_.History().ListingLines()) lines << QString::fromStdString(line);
    memo1_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TMainForm::WriteHistory(const std::function<void(const Bitmap24& picture, const RowCount& ready)>& write) {
    if (workspace_.Busy()) return;
    colorBoxEdge_->hide();  // the bar lies over the colour box
    ProgressPump pump(progressBar_);
    workspace_.WriteHistory(write, [&pump](int done, int total) { pump(done, total); });
    pump.Finish();
}

std::optional<Bitmap24> TMainForm::ReplayHistory(QProgressBar* bar) {
    if (workspace_.Busy()) return std::nullopt;
    if (!bar) bar = progressBar_;
    if (bar == progressBar_) colorBoxEdge_->hide();  // the bar lies over the colour box
    ProgressPump pump(bar);
    std::optional<Bitmap24> result =
        workspace_.ReplayHistory([&pump](int done, int total) { pump(done, total); });
    pump.Finish();
    return result;
}

}  // namespace pa

// The View menu: the result at full size in a window of its own, beside the 400-pixel panes.
#include <QAction>
#include <QMenuBar>
#include <QPushButton>

#include "ActualSizeForm.h"
#include "MainForm.h"
#include "ZoomCanvas.h"

namespace pa {

void TMainForm::CreateViewMenu() {
    QMenu* menu = menuBar()->addMenu(tr("&View"));
    menu->setObjectName(QStringLiteral("MenuView"));
    actActualSize_ = AddCommand(menu, "MenuActualSize", tr("&Actual Size"), &TMainForm::MenuActualSizeClick);
    // The window's own 1 shows 100 %.
    actActualSize_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    BindButton(bitBtnActualSize_, actActualSize_);
}

void TMainForm::MenuActualSizeClick() {
    if (!actualSize_) actualSize_ = std::make_unique<TActualSizeForm>(templates_, this);
    FollowActualSize(true);
    actualSize_->show();
    actualSize_->raise();
    actualSize_->activateWindow();
}

void TMainForm::FollowActualSize(bool opening) {
    if (!actualSize_ || (!opening && !actualSize_->isVisible())) return;
    actualSize_->Canvas()->SetScreenSpace(pictureSpace_);
    actualSize_->Follow({workspace_.SharedOpenedPicture(), workspace_.ResultSteps()},
                        std::make_shared<const Bitmap24>(workspace_.PreviewPicture()));
}

}  // namespace pa

// The full-size view: while it is made, fitted, at 100 % and 200 %, and the picture as opened.
#include <QAction>
#include <QKeyEvent>
#include <QPushButton>

#include "ShotKit.h"
#include "ui/ActualSizeForm.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"
#include "ui/ZoomCanvas.h"

namespace pa::shots {

namespace {

void Key(QWidget* target, Qt::Key key, QEvent::Type type = QEvent::KeyPress) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

void ShootPanes(TMainForm& form) {
    const QSize before = form.size();
    // The panes at device pixels, each alone, so nothing shrinks them on the way to the eye.
    Find<QPushButton>(&form, "ButtonStar")->click();
    auto* cell = Find<TImageView>(&form, "EffectCell2");
    emit cell->clicked(cell);
    Settle();
    Save(Find<QWidget>(&form, "PanelPicture"), "pane-source");
    Save(Find<QWidget>(&form, "PanelPreview"), "pane-preview");
    Save(cell, "cell");
    // A large window once the panes have followed it.
    form.resize(1700, 1100);
    WaitFor([] { return false; }, 500);
    Save(&form, "large-window-panes");
    form.resize(before);
    WaitFor([] { return false; }, 500);
}

void ShootActualSize(TMainForm& form) {
    Find<QPushButton>(&form, "ButtonSketch")->click();
    auto* cell = Find<TImageView>(&form, "EffectCell3");
    emit cell->clicked(cell);
    Settle();
    Find<QAction>(&form, "MenuActualSize")->trigger();
    auto* view = Find<TActualSizeForm>(&form, "TActualSizeForm");
    view->resize(900, 640);
    Settle();
    Save(view, "actual-size-making");
    if (!WaitFor([view] { return view->Ready(); }, 30000))
        std::fputs("the full-size view never came\n", stderr);
    Settle();
    Save(view, "actual-size-fit");
    TZoomCanvas* canvas = view->Canvas();
    Key(canvas, Qt::Key_1);
    Settle();
    Save(view, "actual-size-100");
    Key(canvas, Qt::Key_2);
    Key(canvas, Qt::Key_Right);
    Settle();
    Save(view, "actual-size-200");
    Key(canvas, Qt::Key_Space);
    Settle();
    Save(view, "actual-size-before");
    Key(canvas, Qt::Key_Space, QEvent::KeyRelease);
    view->close();
    Settle();
}

}  // namespace pa::shots

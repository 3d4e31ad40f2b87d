/*
 * An event filter on a menu: on each mouse move it looks up the item under the pointer and, when
 * that item is disabled and has a status tip, shows the tip in the status bar. It clears only the
 * message it put there, when the pointer leaves such an item or the menu hides.
 */
#include "GreyedHints.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>

namespace pa {

namespace {

class GreyedItemTips : public QObject {
  public:
    GreyedItemTips(QMenu* menu, QStatusBar* bar) : QObject(menu), menu_(menu), bar_(bar) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // bar_ is a QPointer, so a deleted status bar turns it null and the filter leaves it
        // alone.
        if (event->type() == QEvent::MouseMove && bar_) {
            const QAction* item = menu_->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            const bool greyed = item && !item->isEnabled() && !item->statusTip().isEmpty();
            if (greyed) {
                bar_->showMessage(item->statusTip());
                shown_ = true;
            } else if (shown_) {
                bar_->clearMessage();  // the pointer left it; an enabled item's own tip follows
                shown_ = false;
            }
        } else if (event->type() == QEvent::Hide && shown_ && bar_) {
            bar_->clearMessage();
            shown_ = false;
        }
        // Returning false lets the menu handle every event as usual.
        return false;
    }

  private:
    QMenu* menu_;
    QPointer<QStatusBar> bar_;
    bool shown_ = false;
};

}  // namespace

void ShowStatusTipsOfGreyedItems(QMenu* menu, QStatusBar* bar) {
    // The filter's parent is the menu, so it is deleted along with the menu.
    menu->installEventFilter(new GreyedItemTips(menu, bar));
}

}  // namespace pa

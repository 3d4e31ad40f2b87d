#pragma once
// A greyed menu item still says why it is greyed: the style does not make such an item current,
// so its status tip would never reach the status bar. While the pointer is over one, its status tip
// shows there.
class QMenu;
class QStatusBar;

namespace pa {

void ShowStatusTipsOfGreyedItems(QMenu* menu, QStatusBar* bar);

}  // namespace pa

#pragma once
// The two message boxes through which every message reaches the user. Each is modal with one OK
// button. How a box is shown can be replaced, so tests read the boxes and answer them.
#include <QString>
#include <functional>

class QWidget;

namespace pa::platform {

enum class BoxIcon { Error, Information };

struct MessageBoxRequest {
    QWidget* owner;   // a window, or none
    QString caption;  // "Error" or "Information"
    QString text;     // exactly as given; a line break in it is a single carriage return
    BoxIcon icon;
};

using MessageBoxPresenter = std::function<void(const MessageBoxRequest&)>;

// Installs a presenter and returns the one it replaces; an empty one restores the system's box.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

void ShowErrorBox(QWidget* owner, const QString& text);
void ShowInfoBox(QWidget* owner, const QString& text);

}  // namespace pa::platform

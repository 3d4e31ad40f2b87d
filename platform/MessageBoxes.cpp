/*
 * Shows error and information boxes through an installed presenter, or else through a modal
 * toolkit box with one OK button. The presenter sits in one function-local static shared by every
 * call, and installing one hands back the previous.
 */
#include "MessageBoxes.h"

#include <QMessageBox>
#include <utility>

namespace pa::platform {

namespace {

MessageBoxPresenter& Presenter() {
    static MessageBoxPresenter presenter;
    return presenter;
}

void ShowSystemBox(const MessageBoxRequest& request) {
    QMessageBox box(request.icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
                    request.caption, QString(request.text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::Ok, request.owner);
    box.exec();
}

void Show(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon) {
    const MessageBoxRequest request{owner, caption, text, icon};
    // An empty presenter means none is installed.
    if (Presenter())
        Presenter()(request);
    else
        ShowSystemBox(request);
}

}  // namespace

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    return std::exchange(Presenter(), std::move(presenter));
}

void ShowErrorBox(QWidget* owner, const QString& text) {
    Show(owner, QStringLiteral("Error"), text, BoxIcon::Error);
}

void ShowInfoBox(QWidget* owner, const QString& text) {
    Show(owner, QStringLiteral("Information"), text, BoxIcon::Information);
}

}  // namespace pa::platform

#include "QuestionBox.h"

#include <QMessageBox>
#include <utility>

namespace pa::platform {

namespace {

QuestionPresenter& Presenter() {
    static QuestionPresenter presenter;
    return presenter;
}

}  // namespace

QuestionPresenter SetQuestionPresenter(QuestionPresenter presenter) {
    return std::exchange(Presenter(), std::move(presenter));
}

bool AskYesNo(QWidget* owner, const QString& caption, const QString& text) {
    const QuestionRequest request{owner, caption, text};
    if (Presenter()) return Presenter()(request);
    QMessageBox box(QMessageBox::NoIcon, caption, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::Yes | QMessageBox::No, owner);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace pa::platform

#include "Questions.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace pa::platform {

namespace {

QuestionPresenter& Presenter() {
    static QuestionPresenter presenter;
    return presenter;
}

int AskSystem(const QuestionRequest& request) {
    QMessageBox box(request.withIcon ? QMessageBox::Question : QMessageBox::NoIcon, request.caption,
                    QString(request.text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::NoButton, request.owner);
    std::vector<QPushButton*> buttons;
    for (const QString& answer : request.answers)
        buttons.push_back(box.addButton(answer, QMessageBox::AcceptRole));
    if (request.escapeAnswer >= 0 && request.escapeAnswer < int(buttons.size()))
        box.setEscapeButton(buttons[std::size_t(request.escapeAnswer)]);
    if (!buttons.empty()) box.setDefaultButton(buttons.front());
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return int(i);
    return request.escapeAnswer;
}

}  // namespace

QuestionPresenter SetQuestionPresenter(QuestionPresenter presenter) {
    return std::exchange(Presenter(), std::move(presenter));
}

int AskQuestion(QWidget* owner, const QString& caption, const QString& text, const QStringList& answers,
                int escapeAnswer) {
    const QuestionRequest request{owner, caption, text, answers, escapeAnswer};
    return Presenter() ? Presenter()(request) : AskSystem(request);
}

bool AskYesNo(QWidget* owner, const QString& caption, const QString& text) {
    const QuestionRequest request{owner, caption, text, {QObject::tr("&Yes"), QObject::tr("&No")}, 1, false};
    return (Presenter() ? Presenter()(request) : AskSystem(request)) == 0;
}

}  // namespace pa::platform

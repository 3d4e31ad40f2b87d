#pragma once
// A modal question with a few answers, one button each, for choices beyond OK (Yes/No among them). How it is
// asked can be replaced, so tests read the question and answer it.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace pa::platform {

struct QuestionRequest {
    QWidget* owner;  // a window, or none
    QString caption;
    QString text;          // a line break in it is a single carriage return
    QStringList answers;   // button captions, in order
    int escapeAnswer;      // the answer when the box is closed without one
    bool withIcon = true;  // the question mark beside the text
};

// Returns the index of the chosen answer.
using QuestionPresenter = std::function<int(const QuestionRequest&)>;

// Installs a presenter and returns the one it replaces; an empty one restores the system's box.
QuestionPresenter SetQuestionPresenter(QuestionPresenter presenter);

// The index into `answers` of the one chosen.
int AskQuestion(QWidget* owner, const QString& caption, const QString& text, const QStringList& answers,
                int escapeAnswer);

// A question with Yes and No and no icon; true for Yes. Closing the box answers No.
bool AskYesNo(QWidget* owner, const QString& caption, const QString& text);

}  // namespace pa::platform

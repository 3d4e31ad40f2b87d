#pragma once
// The question box: a caption, a text, Yes and No buttons and no icon. How it is answered can be
// replaced, so tests read the question and answer it.
#include <QString>
#include <functional>

class QWidget;

namespace pa::platform {

struct QuestionRequest {
    QWidget* owner;  // a window, or none
    QString caption;
    QString text;  // a line break in it is a single carriage return
};

// Returns true for Yes.
using QuestionPresenter = std::function<bool(const QuestionRequest&)>;

// Installs a presenter and returns the one it replaces; an empty one restores the system's box.
QuestionPresenter SetQuestionPresenter(QuestionPresenter presenter);

bool AskYesNo(QWidget* owner, const QString& caption, const QString& text);

}  // namespace pa::platform

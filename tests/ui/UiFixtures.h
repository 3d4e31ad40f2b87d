#pragma once
// Helpers for driving the real main window under the offscreen platform: a program folder of the
// test's own, recorded message boxes and answered dialogs, and what a control shows as pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Fixtures.h"
#include "files/TemplateFile.h"
#include "platform/CommonDialogs.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Questions.h"
#include "platform/Shell.h"
#include "workspace/Workspace.h"

namespace pa::uitest {

// Collects every message box instead of showing it; each is answered with OK.
class BoxRecorder {
  public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<platform::MessageBoxRequest> boxes;

  private:
    platform::MessageBoxPresenter previous_;
};

// Answers the colour dialog with a fixed choice (nothing: cancel) and counts the times it was asked.
class ColorDialogAnswer {
  public:
    explicit ColorDialogAnswer(std::optional<QColor> answer);
    ~ColorDialogAnswer();
    ColorDialogAnswer(const ColorDialogAnswer&) = delete;
    ColorDialogAnswer& operator=(const ColorDialogAnswer&) = delete;

    int asked = 0;

  private:
    platform::ColorDialogPresenter previous_;
};

// Answers the open and save dialogs as a user would: `user` acts in the dialog and returns the name
// it types, or nothing to cancel. The question before replacing a file is recorded and answered
// with `replace`.
class FileDialogAnswer {
  public:
    using User = std::function<std::optional<QString>(platform::FileDialog& dialog)>;
    explicit FileDialogAnswer(User user, bool replace = true);
    ~FileDialogAnswer();
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

    int asked = 0;
    std::vector<QString> replaceQuestions;

  private:
    platform::FileDialogPresenter previous_;
};

// A user who picks file type `type` when one is given, then types `path`.
FileDialogAnswer::User TypeName(const std::filesystem::path& path, std::optional<int> type = std::nullopt);

// Records what is handed to the desktop's opener instead of opening it. The desktop has a program
// for the file names ending in one of `openable` (".chm", ".html") and for the web addresses of a
// scheme listed with its colon ("https:").
// Records each question and answers it with the answer at index `answer` (for Yes/No: 0 is Yes).
class QuestionAnswer {
  public:
    explicit QuestionAnswer(int answer)
        : previous_(platform::SetQuestionPresenter([this, answer](const platform::QuestionRequest& r) {
              questions.push_back(r);
              return answer;
          })) {}
    ~QuestionAnswer() { platform::SetQuestionPresenter(std::move(previous_)); }
    QuestionAnswer(const QuestionAnswer&) = delete;
    QuestionAnswer& operator=(const QuestionAnswer&) = delete;

    std::vector<platform::QuestionRequest> questions;

  private:
    platform::QuestionPresenter previous_;
};

class ShellRecorder {
  public:
    explicit ShellRecorder(std::vector<std::string> openable = {".chm", ".html", "http:", "https:"});
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    std::vector<platform::ShellRequest> requests;

  private:
    platform::ShellPresenter previous_;
    platform::OpenerQuery previousQuery_;
};

// A program folder with pic/default.jpg (unless there is no start picture) and small templates of
// every template family, each different, except those listed as missing (kind, variant).
class AppFolder {
  public:
    explicit AppFolder(std::optional<Bitmap24> startPicture = test::MakeGradient(600, 400),
                       const std::vector<std::pair<int, int>>& missing = {});

    const std::filesystem::path& Path() const { return dir_.Path(); }
    std::filesystem::path StartPicturePath() const { return Path() / "pic" / "default.jpg"; }
    // The start picture as the program decodes it, and fitted to the pane as the workspace holds it.
    Bitmap24 LoadedStartPicture() const;
    Bitmap24 WorkingPicture() const;
    const TemplateLibrary& Templates() const { return templates_; }

  private:
    test::TempDir dir_;
    TemplateLibrary templates_;
};

// The engine's own render of a cell and of the preview, for comparing with what the window shows.
Bitmap24 ExpectedCell(const Bitmap24& working, EffectKind kind, int variant, ColorValue colour,
                      const TemplateSource& templates);
Bitmap24 ExpectedPreview(const Bitmap24& working, EffectKind kind, int variant, ColorValue colour,
                         std::optional<int> parameter, const TemplateSource& templates);

// What a control shows on screen, read back as pixels.
Bitmap24 Shown(QWidget* widget);

// A named child, failing the test when it is missing.
template <class T>
T* Child(const QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << "no " << name;
    return child;
}

}  // namespace pa::uitest

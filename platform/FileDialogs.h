#pragma once
// The open and save dialogs for picture files. A dialog object lives as long as its window, so the
// chosen type, default extension and folder carry over from one use to the next. How a dialog is
// answered can be replaced, so tests act as the user.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QFileDialog;
class QWidget;

namespace pa::platform {

struct FileFilter {
    QString description;  // shown in the type list, exactly
    QString pattern;      // one or more patterns separated by ";", e.g. "*.jpg;*.jpeg"
};

class FileDialog {
  public:
    enum class Kind { Open, Save };
    explicit FileDialog(Kind kind) : kind_(kind) {}

    Kind DialogKind() const { return kind_; }
    void SetFilters(std::vector<FileFilter> filters) { filters_ = std::move(filters); }
    const std::vector<FileFilter>& Filters() const { return filters_; }
    // The chosen type, counted from 1.
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    // Without the dot; appended to a name typed without an extension.
    const QString& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(QString extension) { defaultExt_ = std::move(extension); }
    // The extensions (without the dot, any case) that count as one: a typed name ending in another,
    // "holiday.2024" say, gets the default extension too. With none set, any extension counts.
    void SetKnownExtensions(QStringList extensions) { knownExtensions_ = std::move(extensions); }
    // Save dialogs ask before an existing file is replaced.
    void SetOverwritePrompt(bool ask) { overwritePrompt_ = ask; }
    bool OverwritePrompt() const { return overwritePrompt_; }

    // Told whenever the user picks another file type, while the dialog is open.
    std::function<void()> onTypeChange;

    // Runs the dialog modally: true with FileName() set to the full path, false when cancelled.
    bool Execute(QWidget* owner);
    const QString& FileName() const { return fileName_; }

    // The user picks type `index` from the type list.
    void ChooseType(int index);

  private:
    // The name as the dialog returns it: the default extension added when none was typed.
    QString Completed(const QString& typed) const;
    std::optional<QString> RunSystemDialog(QWidget* owner);

    Kind kind_;
    std::vector<FileFilter> filters_;
    int filterIndex_ = 1;
    QString defaultExt_;
    QStringList knownExtensions_;
    bool overwritePrompt_ = false;
    QString fileName_;
    QString folder_;  // where the last chosen file was
};

// Stands in for the user at a file dialog. `choose` may pick a type with dialog.ChooseType, then
// returns the name typed or picked (the dialog adds the default extension), or nothing to cancel.
// `replace` answers the question before an existing file is replaced: false goes back to choosing;
// when it is not given, the answer is yes.
struct FileDialogPresenter {
    std::function<std::optional<QString>(FileDialog& dialog)> choose;
    std::function<bool(const QString& path)> replace;
};

// Installs a presenter and returns the one it replaces; an empty one restores the toolkit's dialog.
FileDialogPresenter SetFileDialogPresenter(FileDialogPresenter presenter);

// Sizes the toolkit's file dialog so its detail columns (size, type, date) show whole: the name
// takes the room that is left.
void ShowWholeColumns(QFileDialog& dialog);

}  // namespace pa::platform

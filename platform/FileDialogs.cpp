#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>
#include <utility>

#include "Questions.h"

namespace pa::platform {

namespace {

FileDialogPresenter& Presenter() {
    static FileDialogPresenter presenter;
    return presenter;
}

// The toolkit reads the patterns in the last parentheses, separated by blanks; the details are
// hidden, so the list shows the description alone.
QString ToolkitFilter(const FileFilter& filter) {
    return filter.description + QStringLiteral(" (") +
           QString(filter.pattern).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
}

}  // namespace

void ShowWholeColumns(QFileDialog& dialog) {
    dialog.resize(std::max(dialog.width(), 760), std::max(dialog.height(), 460));
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details) return;
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

FileDialogPresenter SetFileDialogPresenter(FileDialogPresenter presenter) {
    return std::exchange(Presenter(), std::move(presenter));
}

void FileDialog::ChooseType(int index) {
    filterIndex_ = index;
    if (onTypeChange) onTypeChange();
}

QString FileDialog::Completed(const QString& typed) const {
    const QFileInfo info(typed);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool extended = dot >= 0 && (knownExtensions_.isEmpty() ||
                                       knownExtensions_.contains(name.mid(dot + 1), Qt::CaseInsensitive));
    if (defaultExt_.isEmpty() || extended) return info.absoluteFilePath();
    return info.absoluteFilePath() + QLatin1Char('.') + defaultExt_;
}

bool FileDialog::Execute(QWidget* owner) {
    std::optional<QString> chosen;
    if (const FileDialogPresenter& user = Presenter(); user.choose) {
        for (;;) {
            const std::optional<QString> typed = user.choose(*this);
            if (!typed) return false;
            chosen = Completed(*typed);
            const bool ask = kind_ == Kind::Save && overwritePrompt_ && QFileInfo::exists(*chosen);
            if (!ask || !user.replace || user.replace(*chosen)) break;
        }
    } else {
        chosen = RunSystemDialog(owner);
        if (!chosen) return false;
    }
    fileName_ = *chosen;
    folder_ = QFileInfo(fileName_).absolutePath();
    return true;
}

std::optional<QString> FileDialog::RunSystemDialog(QWidget* owner) {
    QFileDialog dialog(owner);
    // The toolkit's own dialog reports a change of type as it happens, so the default extension
    // follows the type before the name is completed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !overwritePrompt_);
    dialog.setAcceptMode(kind_ == Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name that names no file still reaches the caller, which reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!folder_.isEmpty()) dialog.setDirectory(folder_);
    ShowWholeColumns(dialog);

    QStringList names;
    for (const FileFilter& filter : filters_) names << ToolkitFilter(filter);
    dialog.setNameFilters(names);
    if (filterIndex_ >= 1 && filterIndex_ <= names.size()) dialog.selectNameFilter(names[filterIndex_ - 1]);
    dialog.setDefaultSuffix(defaultExt_);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& name) {
        qsizetype index = names.indexOf(name);
        for (qsizetype i = 0; index < 0 && i < qsizetype(filters_.size()); ++i)
            if (filters_[std::size_t(i)].description == name) index = i;
        if (index < 0) return;
        ChooseType(int(index) + 1);
        dialog.setDefaultSuffix(defaultExt_);
    });

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    // The toolkit adds the default extension only to a name without any; the dialog asked about
    // the name it saw, so a name completed here is asked about again.
    const QString completed = Completed(chosen);
    if (completed != chosen && kind_ == Kind::Save && overwritePrompt_ && QFileInfo::exists(completed) &&
        !AskYesNo(
            owner, dialog.windowTitle(),
            QFileInfo(completed).fileName() + QStringLiteral(" already exists.\rDo you want to replace it?")))
        return std::nullopt;
    return completed;
}

}  // namespace pa::platform

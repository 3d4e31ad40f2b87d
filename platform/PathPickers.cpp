/*
 * Chooses files or a folder through an installed presenter when its matching function is set, and
 * otherwise through a non-native toolkit dialog. The two presenter functions are independent:
 * installing only one leaves the other chooser on the dialog. Dialog results come back as absolute
 * paths, and nothing on cancel or an empty selection.
 */
#include "PathPickers.h"

#include <QFileDialog>
#include <QFileInfo>
#include <utility>

namespace pa::platform {

namespace {

PathPickerPresenter& Presenter() {
    static PathPickerPresenter presenter;
    return presenter;
}

}  // namespace

PathPickerPresenter SetPathPickerPresenter(PathPickerPresenter presenter) {
    return std::exchange(Presenter(), std::move(presenter));
}

std::optional<QStringList> ChooseFiles(QWidget* owner, const QString& caption,
                                       const std::vector<FileFilter>& filters, const QString& start) {
    // The presenter gets neither the caption nor the start folder, only the owner and filters.
    if (Presenter().files) return Presenter().files(owner, filters);
    QStringList names;
    // Each filter becomes a dialog entry of its description and patterns: "Pictures" with
    // "*.png;*.jpg" gives "Pictures (*.png *.jpg)".
    for (const FileFilter& f : filters)
        names << f.description + QStringLiteral(" (") +
                     QString(f.pattern).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    QFileDialog dialog(owner, caption, start);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The parenthesised patterns still filter but are hidden from the list.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    ShowWholeColumns(dialog);
    dialog.setNameFilters(names);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QStringList chosen;
    // Paths are made absolute, as the presenter's contract also promises.
    for (const QString& file : dialog.selectedFiles()) chosen << QFileInfo(file).absoluteFilePath();
    return chosen;
}

std::optional<QString> ChooseFolder(QWidget* owner, const QString& caption, const QString& start) {
    if (Presenter().folder) return Presenter().folder(owner, start);
    QFileDialog dialog(owner, caption, start);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    ShowWholeColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Only the first selected entry is returned.
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}

}  // namespace pa::platform

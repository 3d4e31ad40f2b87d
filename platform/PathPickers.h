#pragma once
// Choosing several picture files at once, or a folder. How they are chosen can be replaced, so tests
// act as the user.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "FileDialogs.h"

class QWidget;

namespace pa::platform {

struct PathPickerPresenter {
    // The files chosen (full paths), or nothing when cancelled.
    std::function<std::optional<QStringList>(QWidget* owner, const std::vector<FileFilter>& filters)> files;
    // The folder chosen, or nothing when cancelled; `start` is where the chooser opens.
    std::function<std::optional<QString>(QWidget* owner, const QString& start)> folder;
};

// Installs a presenter and returns the one it replaces; an empty one restores the toolkit's dialogs.
PathPickerPresenter SetPathPickerPresenter(PathPickerPresenter presenter);

std::optional<QStringList> ChooseFiles(QWidget* owner, const QString& caption,
                                       const std::vector<FileFilter>& filters, const QString& start);
std::optional<QString> ChooseFolder(QWidget* owner, const QString& caption, const QString& start);

}  // namespace pa::platform

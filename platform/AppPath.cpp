#include "AppPath.h"

#include <QCoreApplication>
#include <QFile>

namespace pa::platform {

std::filesystem::path ProgramFolder() {
    // The link keeps the folder's own bytes, which Qt's text would not for a name that is not UTF-8.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path();
    return std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

}  // namespace pa::platform

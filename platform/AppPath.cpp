#include "AppPath.h"

#include <QCoreApplication>
#include <QFile>
#include <system_error>

namespace pa::platform {

std::filesystem::path ProgramFolder() {
    // /proc names the real file, not a link to it (the commands in bin/ are links into the program
    // folder), and keeps the folder's own bytes, which Qt's text would not for a name that is not
    // UTF-8.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path();
    return std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

}  // namespace pa::platform

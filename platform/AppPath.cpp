#include "AppPath.h"

#include <QCoreApplication>
#include <system_error>

namespace pa::platform {

std::filesystem::path ProgramFolder() {
    // The real file, not a link to it (the commands in bin/ are links into the program folder).
    std::error_code error;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    if (!error) return self.parent_path();
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

}  // namespace pa::platform

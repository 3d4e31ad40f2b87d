#include "AppPath.h"

#include <QCoreApplication>

namespace pa::platform {

std::filesystem::path ProgramFolder() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

}  // namespace pa::platform

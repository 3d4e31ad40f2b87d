#pragma once
// The program's own folder: root of the template library, the start-up picture and the help file.
#include <filesystem>

namespace pa::platform {

// The folder of the running executable, without a trailing separator. Needs a QCoreApplication.
std::filesystem::path ProgramFolder();

}  // namespace pa::platform

#pragma once
// The program's own folder: root of the template library, the start-up picture and the help file.
#include <filesystem>

namespace pa::platform {

// The folder of the running executable itself, without a trailing separator: a link to it (as in
// PREFIX/bin) leads to the folder it lives in. Falls back on Qt's view, which needs a
// QCoreApplication, where /proc cannot tell.
std::filesystem::path ProgramFolder();

}  // namespace pa::platform

#pragma once
// The user's own folders, as the desktop's base-directory rules name them, without a window system.
#include <filesystem>

namespace pa::platform {

// The folder of the program's own files inside the configuration and data folders.
inline constexpr const char* kUserFolderName = "Pellucidart Photo";

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::filesystem::path UserConfigFolder();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::filesystem::path UserDataFolder();

}  // namespace pa::platform

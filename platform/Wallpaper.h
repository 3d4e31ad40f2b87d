#pragma once
// The desktop wallpaper on the Linux desktops: the picture is written as a BMP file into the user's
// data folder, where the desktop can read it at every login, and handed to the running desktop's
// own settings through its command-line tools (see ProgramRunner.h).
//
// Desktops that cache the picture by its path would keep showing the old picture if the same path
// were set again, so the file alternates between two names, QKDesktop.bmp and QKDesktop2.bmp: each
// command writes the name not in use, sets it, then removes the other one.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Desktop.h"
#include "ProgramRunner.h"
#include "effects/Bitmap24.h"

namespace pa::platform {

// The radio buttons' order and values.
enum class WallpaperStyle { Center = 0, Tile = 1, Stretch = 2 };

// The desktop refused, or no way of setting the wallpaper was found. The text is the user's.
class WallpaperError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "$XDG_DATA_HOME/Pellucidart Photo", else "~/.local/share/Pellucidart Photo".
std::filesystem::path WallpaperFolder();

// Writes the picture as a 24-bit BMP under the wallpaper name not in use (when both names exist, the
// newer one, left by a refused command), whole or not at all, and returns its path. Throws
// PictureError("Cannot create file ...") when it cannot be written.
std::filesystem::path WriteWallpaperFile(const Bitmap24& picture);

// Removes the other wallpaper name once `inUse` is the desktop's picture.
void KeepOnlyWallpaperFile(const std::filesystem::path& inUse);

// Makes the file the wallpaper of the running desktop with the style. Throws WallpaperError naming
// the file when no way is found or the desktop refuses.
void SetDesktopWallpaper(const std::filesystem::path& file, WallpaperStyle style);
void SetDesktopWallpaper(const std::filesystem::path& file, WallpaperStyle style, Desktop desktop);

// The whole command after the replay: write, set, keep only the new file. Returns the file's path.
std::filesystem::path InstallWallpaper(const Bitmap24& picture, WallpaperStyle style);

// A file's address as the desktops' settings take it: file:// and the path percent-encoded.
std::string FileUri(const std::filesystem::path& file);

}  // namespace pa::platform

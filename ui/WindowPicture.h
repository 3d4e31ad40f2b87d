#pragma once
// A picture of a window kept as a PNG file, for documentation and checks of the look.
#include <filesystem>
#include <string>

class QWidget;

namespace pa {

// Writes the window as it shows now, whole or not at all. Returns what went wrong, in words for
// the user ("Cannot create file ..."), or nothing when the file was written.
std::string SaveWindowPicture(QWidget* window, const std::filesystem::path& file);

}  // namespace pa

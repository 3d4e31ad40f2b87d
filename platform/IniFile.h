#pragma once
// Private-profile files on disk and the user's configuration folder, without a window system.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "IniText.h"

namespace pa::platform {

// Files larger than this are read only this far: a profile is a few lines.
inline constexpr std::size_t kIniFileLimit = 16u << 20;

// The whole file as bytes (at most kIniFileLimit), or nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// The file as a profile; a missing or unreadable file reads as an empty one. Never throws.
IniText ReadIniFile(const std::filesystem::path& file);

class IniWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Replaces the file with the text as a whole: written to a temporary file beside it, flushed to
// disk, then renamed over it, so a crash or a full disk leaves either the old file or the new one.
// Throws IniWriteError (the old file untouched) when any of that fails.
void WriteIniFile(const std::filesystem::path& file, const IniText& text);

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::filesystem::path UserConfigFolder();

}  // namespace pa::platform

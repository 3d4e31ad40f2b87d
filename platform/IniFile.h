#pragma once
// Private-profile files on disk, without a window system.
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

// Replaces the file with the text as a whole, all or nothing, as pictures are saved: a crash or a
// full disk leaves either the old file or the new one, and a link is written through. Throws
// IniWriteError (the old file untouched) when that fails.
void WriteIniFile(const std::filesystem::path& file, const IniText& text);

}  // namespace pa::platform

#pragma once
// Private-profile files on disk, without a window system.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "IniText.h"

namespace pa::platform {

// A profile is a few lines: a file larger than this is no profile of ours but a damaged one, and
// reading it whole would cost many times its size in memory.
inline constexpr std::size_t kIniFileLimit = 64u << 10;

// At most the first `limit` + 1 bytes of a regular file, so a caller sees that a file passes its
// limit without reading it whole. A folder, pipe or device is refused at once (a pipe would wait
// for a writer, a device never end): throws std::system_error with the system's reason.
std::string ReadRegularFile(const std::filesystem::path& file, std::size_t limit);

// The same without throwing, up to kIniFileLimit + 1 bytes: nothing when the file cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// The profile a file's bytes give; more than kIniFileLimit bytes are a damaged file, read as empty
// (the file itself stays as it is until the next save replaces it).
IniText ProfileFromFileBytes(std::string_view bytes);

// The file as a profile; a missing, unreadable or damaged file reads as an empty one. Never throws.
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

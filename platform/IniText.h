#pragma once
// Private-profile INI text: sections of "key=value" lines, read and written the way the desktop's
// profile functions do it. No window system here, so the command-line tool and the update check
// read texts with the same rules:
// - section and key names compare without case (ASCII letters), around blanks trimmed;
// - a value is the text after the first "=", trimmed, one pair of enclosing quotes ("" or '')
//   removed, and at most kIniValueLimit characters of it kept;
// - only the first section of a name is read, and in it the first key of a name; a later
//   section of the same name is kept but never read;
// - a section line is "[" up to the first "]"; a "[" without its "]" opens no section and is read
//   as any other line of the section before it;
// - lines that are neither a "[section]" nor a "key=value" (comments, garbage) are kept as they
//   are and never read;
// - a line ends with "\n", "\r\n" or "\r".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pa::platform {

// The profile functions hand over at most this many characters of a value.
inline constexpr std::size_t kIniValueLimit = 2047;

class IniText {
  public:
    IniText() = default;
    explicit IniText(std::string_view text);

    // The value of `key` in `section`, or nothing when either is missing.
    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    std::string Read(std::string_view section, std::string_view key, std::string_view fallback) const;

    // Sets the key's value in place, or adds it at the end of its section (the section at the end
    // of the text when there is none). Names and values may not hold line breaks, a key no "=",
    // a section no "]": those throw std::invalid_argument.
    void Write(std::string_view section, std::string_view key, std::string_view value);

    // The whole text, one line per entry, each ended by "\n".
    std::string Text() const;

  private:
    struct Line {
        enum class Kind { Section, Key, Other } kind;
        std::string name;   // section or key name, trimmed
        std::string value;  // key value as read, unquoted, not yet cut to the limit
        std::string raw;    // the line as it came; empty for an entry written here
    };
    // Index of the first section line of that name, or npos.
    std::size_t FindSection(std::string_view section) const;

    std::vector<Line> lines_;
};

// ASCII letters without case, as the profile functions compare names.
bool SameIniName(std::string_view a, std::string_view b);

}  // namespace pa::platform

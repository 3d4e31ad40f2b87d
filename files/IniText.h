#pragma once
// Reads one value from an INI text held in memory, by the rules of the settings files: section and
// key names match without regard to case, values lose their surrounding blanks, and at most
// kIniValueLimit characters of a value are kept.
#include <cstddef>
#include <string>
#include <string_view>

namespace pa {

inline constexpr std::size_t kIniValueLimit = 2047;

// The value of `key` in the first [section] that has it; empty when either is missing.
std::string IniValue(std::string_view text, std::string_view section, std::string_view key);

}  // namespace pa

/*
 * Looks up one value in an INI text without building a table. Each line is trimmed, and a line
 * starting with '[' sets whether the lines after it belong to the wanted section. The first
 * key=value line in that section whose key matches returns its trimmed value. Only ASCII letters
 * are folded when names are compared.
 */
#include "IniText.h"

namespace pa {

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // For "  ab \r", first is 2 and the last non-blank is 3, so substr(2, 2) gives "ab"; an
    // all-blank line becomes empty.
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string IniValue(std::string_view text, std::string_view section, std::string_view key) {
    // A byte-order mark would otherwise hide the first section's name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool inSection = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // A header with no ']' leaves the section, so keys under it are never read; a repeated
            // matching header opens the section again.
            inSection = close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        const auto equals = line.find('=');
        if (!inSection || equals == std::string_view::npos || !SameName(Trim(line.substr(0, equals)), key))
            continue;
        // The first matching key wins; a value of 3000 characters comes back as its first 2047.
        return std::string(Trim(line.substr(equals + 1)).substr(0, kIniValueLimit));
    }
    return {};
}

}  // namespace pa

#include "IniText.h"

#include <stdexcept>

namespace pa::platform {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != npos;
}

}  // namespace

bool SameIniName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

IniText::IniText(std::string_view text) {
    // A UTF-8 byte-order mark, as some editors save, is no part of the first line.
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == npos) end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);

        const std::string_view line = Trim(raw);
        const std::size_t close = line.starts_with('[') ? line.find(']') : npos;
        if (close != npos) {
            // The name runs to the first "]"; a "[" without one opens nothing and is read as any other line.
            lines_.push_back(
                {Line::Kind::Section, std::string(Trim(line.substr(1, close - 1))), {}, std::string(raw)});
        } else if (const std::size_t eq = line.find('='); eq != npos && line.front() != ';') {
            lines_.push_back({Line::Kind::Key, std::string(Trim(line.substr(0, eq))),
                              std::string(Unquoted(Trim(line.substr(eq + 1)))), std::string(raw)});
        } else {
            lines_.push_back({Line::Kind::Other, {}, {}, std::string(raw)});
        }
    }
}

std::size_t IniText::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Kind::Section && SameIniName(lines_[i].name, section)) return i;
    return npos;
}

std::optional<std::string> IniText::Read(std::string_view section, std::string_view key) const {
    // Only the first section of a name counts: a later one of the same name is never read.
    const std::string_view wantedKey = Trim(key);
    const std::size_t first = FindSection(Trim(section));
    if (first == npos) return std::nullopt;
    for (std::size_t i = first + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i)
        if (lines_[i].kind == Line::Kind::Key && SameIniName(lines_[i].name, wantedKey))
            return lines_[i].value.substr(0, kIniValueLimit);
    return std::nullopt;
}

std::string IniText::Read(std::string_view section, std::string_view key, std::string_view fallback) const {
    if (auto value = Read(section, key)) return std::move(*value);
    return std::string(fallback);
}

void IniText::Write(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || section.find(']') != npos ||
        key.find('=') != npos || key.empty())
        throw std::invalid_argument("not a profile entry");
    const Line entry{Line::Kind::Key, std::string(key), std::string(value), {}};

    const std::size_t first = FindSection(section);
    if (first == npos) {
        lines_.push_back({Line::Kind::Section, std::string(section), {}, {}});
        lines_.push_back(entry);
        return;
    }
    // A new key goes after the section's last key, before any blank lines or comments that end it.
    std::size_t after = first;
    for (std::size_t i = first + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i) {
        if (lines_[i].kind != Line::Kind::Key) continue;
        if (SameIniName(lines_[i].name, key)) {
            lines_[i] = entry;
            return;
        }
        after = i;
    }
    lines_.insert(lines_.begin() + std::ptrdiff_t(after + 1), entry);
}

std::string IniText::Text() const {
    std::string text;
    // A first line that itself starts like a byte-order mark keeps the one the reading took off, so
    // the text reads back as it was.
    if (!lines_.empty() && lines_.front().raw.starts_with("\xEF\xBB\xBF")) text = "\xEF\xBB\xBF";
    for (const Line& line : lines_) {
        if (!line.raw.empty()) {
            text += line.raw + '\n';
            continue;
        }
        switch (line.kind) {
            case Line::Kind::Section:
                text += '[' + line.name + ']';
                break;
            case Line::Kind::Key:
                text += line.name + '=' + line.value;
                break;
            case Line::Kind::Other:
                text += line.raw;
                break;
        }
        text += '\n';
    }
    return text;
}

}  // namespace pa::platform

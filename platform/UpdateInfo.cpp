#include "UpdateInfo.h"

#include <algorithm>
#include <vector>

#include "IniText.h"

namespace pa {

namespace {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The parts of a dotted version without their leading zeros; nothing when it is not one.
bool SplitVersion(std::string_view text, std::vector<std::string_view>& parts) {
    if (text.empty()) return false;
    for (;;) {
        const auto dot = text.find('.');
        std::string_view part = text.substr(0, dot);
        if (part.empty()) return false;
        for (char c : part)
            if (!IsDigit(c)) return false;
        while (part.size() > 1 && part.front() == '0') part.remove_prefix(1);
        parts.push_back(part);
        if (dot == std::string_view::npos) return true;
        text.remove_prefix(dot + 1);
    }
}

// Compares two numbers written in digits without leading zeros, of any length.
int CompareNumbers(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != prefix[i]) return false;
    return true;
}

}  // namespace

UpdateInfo ParseUpdateInfo(std::string_view text) {
    const platform::IniText reply(text);
    return {reply.Read("Update", "version", ""), reply.Read("Update", "URL", "")};
}

bool IsNewerVersion(std::string_view version, std::string_view current) {
    std::vector<std::string_view> mine, theirs;
    if (!SplitVersion(version, theirs) || !SplitVersion(current, mine)) return false;
    for (std::size_t i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
        const std::string_view a = i < theirs.size() ? theirs[i] : "0";
        const std::string_view b = i < mine.size() ? mine[i] : "0";
        if (const int order = CompareNumbers(a, b); order != 0) return order > 0;
    }
    return false;
}

bool IsWebAddress(std::string_view text) {
    std::string_view rest;
    if (StartsWithNoCase(text, "http://"))
        rest = text.substr(7);
    else if (StartsWithNoCase(text, "https://"))
        rest = text.substr(8);
    else
        return false;
    // Blanks, control characters and backslashes have no place in an address; they only serve to
    // smuggle a second argument or a path past the opener.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F || c == '\\') return false;
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
        if (!port.empty() && port.front() != ':') return false;
    } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon);
    }
    if (!port.empty()) {
        port.remove_prefix(1);
        for (char c : port)
            if (!IsDigit(c)) return false;
    }
    // A host, and inside brackets more than the brackets: "http://" and "http://[]" have none.
    if (host.empty()) return false;
    return host.front() != '[' || host.size() > 2;
}

std::string NewVersionQuestion(std::string_view version) {
    return "The lastest version is [" + std::string(version) + "]," + "\r" + "do you want to download it?";
}

UpdateVerdict JudgeUpdateReply(std::string_view body) {
    UpdateVerdict verdict;
    if (body.size() > kMaxUpdateReplyBytes) {
        verdict.kind = UpdateVerdict::Kind::RefusedBody;
        return verdict;
    }
    const UpdateInfo info = ParseUpdateInfo(body);
    verdict.version = info.version;
    verdict.url = std::string(Trim(info.url));
    if (!IsNewerVersion(info.version))
        verdict.kind = UpdateVerdict::Kind::Latest;
    else if (verdict.url.empty())
        verdict.kind = UpdateVerdict::Kind::Silent;
    else if (!IsWebAddress(verdict.url))
        verdict.kind = UpdateVerdict::Kind::RefusedUrl;
    else
        verdict.kind = UpdateVerdict::Kind::Offer;
    return verdict;
}

std::string VerdictLine(const UpdateVerdict& verdict) {
    switch (verdict.kind) {
        case UpdateVerdict::Kind::Latest:
            return "latest";
        case UpdateVerdict::Kind::Silent:
            return "silent";
        case UpdateVerdict::Kind::Offer:
            return "offer " + verdict.url;
        case UpdateVerdict::Kind::RefusedUrl:
            return "refused-url";
        case UpdateVerdict::Kind::RefusedBody:
            return "refused-body";
    }
    return {};
}

}  // namespace pa

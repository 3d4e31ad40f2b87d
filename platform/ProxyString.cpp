#include "ProxyString.h"

#include <charconv>

namespace pa::platform {

namespace {

// What may stand between the brackets of an IPv6 host: hexadecimal groups, colons, the dots of an
// embedded IPv4 address and a "%zone" of letters and digits.
bool IsBracketedHost(std::string_view host) {
    if (host.empty()) return false;
    for (const char c : host)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' ||
              c == '.' || c == '%'))
            return false;
    return true;
}

}  // namespace

std::string_view TrimSetting(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::string ProxyHostAndPort(std::string_view url) {
    url = TrimSetting(url);
    std::string_view scheme = "http";
    if (const auto sep = url.find("://"); sep != std::string_view::npos) {
        scheme = url.substr(0, sep);
        url.remove_prefix(sep + 3);
    }
    url = url.substr(0, url.find_first_of("/?#"));
    if (const auto at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
    if (url.empty() || url.front() == ':') return {};
    // An IPv6 host is written in brackets, and its own colons are no port.
    std::string_view afterHost = url;
    if (url.front() == '[') {
        const auto close = url.find(']');
        if (close == std::string_view::npos || !IsBracketedHost(url.substr(1, close - 1))) return {};
        afterHost = url.substr(close + 1);
    }
    if (afterHost.find(':') != std::string_view::npos) return std::string(url);
    return std::string(url) + (scheme == "https" ? ":443" : ":80");
}

ProxyAddress FindProxyFor(std::string_view protocol, std::string_view proxyString) {
    ProxyAddress address;
    std::string_view s = proxyString;
    if (s.empty()) return address;
    const std::string marker = std::string(protocol) + "=";
    if (const auto at = s.find(marker); at != std::string_view::npos) {
        s.remove_prefix(at + marker.size());
        s = s.substr(0, s.find(';'));
    }
    std::string_view host, number;
    if (s.starts_with('[')) {
        // An IPv6 host: the address inside the brackets, the port after "]:".
        const auto close = s.find(']');
        if (close == std::string_view::npos || s.substr(close + 1, 1) != ":" ||
            !IsBracketedHost(s.substr(1, close - 1)))
            return address;
        host = s.substr(1, close - 1);
        number = s.substr(close + 2);
    } else {
        const auto colon = s.find(':');
        if (colon == std::string_view::npos) return address;
        host = s.substr(0, colon);
        number = s.substr(colon + 1);
    }
    address.host = std::string(host);
    int port = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), port);
    address.port = error == std::errc() && end == number.data() + number.size() ? port : 0;
    return address;
}

}  // namespace pa::platform

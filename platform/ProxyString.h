#pragma once
// Proxy strings, without a window system: "host:port" (one proxy for every protocol) or
// "http=host:port;https=host:port" (one per protocol), an IPv6 host in brackets ("[::1]:3128").
// They come from the user's environment and settings: outside input.
#include <string>
#include <string_view>

namespace pa::platform {

struct ProxyAddress {
    std::string host;
    int port = 0;  // 0: no proxy
    bool operator==(const ProxyAddress&) const = default;
};

// A proxy setting without the spaces, tabs and line ends around it.
std::string_view TrimSetting(std::string_view setting);

// "host:port" from a proxy given as a URL ("http://user:secret@host:8080/") or as "host:port";
// a missing port is the scheme's own. Empty when there is no host.
std::string ProxyHostAndPort(std::string_view url);

// The proxy for protocol P in the proxy string: the part after "P=" up to the next ";" when the
// string has that marker, else the whole string; then the host before the first ":" and the
// number after it (0 when it is not a number), or for an IPv6 address in brackets
// ("[::1]:3128") the address inside them and the number after "]:". No port separator gives no
// proxy.
ProxyAddress FindProxyFor(std::string_view protocol, std::string_view proxyString);

}  // namespace pa::platform

#pragma once
// The system's web proxy, as a proxy string in the form "host:port" (one proxy for every protocol)
// or "http=host:port;https=host:port" (one per protocol), and the proxy for one protocol taken
// from such a string.
#include <string>
#include <string_view>

namespace pa::platform {

struct ProxyAddress {
    std::string host;
    int port = 0;  // 0: no proxy
    bool operator==(const ProxyAddress&) const = default;
};

// Built from the http_proxy / HTTP_PROXY environment (URL form), else on Plasma from its proxy
// configuration (kioslaverc, manual mode), else from GNOME's org.gnome.system.proxy in manual mode.
// Empty means direct access.
std::string ReadSystemProxy();

// The proxy for protocol P in the proxy string: the part after "P=" up to the next ";" when the
// string has that marker, else the whole string; then the host before the first ":" and the
// number after it (0 when it is not a number). No ":" gives no proxy.
ProxyAddress FindProxyFor(std::string_view protocol, std::string_view proxyString);
// The same for the system's proxy string.
ProxyAddress FindProxyFor(std::string_view protocol);

}  // namespace pa::platform

// Any bytes as a proxy setting: as a URL (http_proxy, Plasma's setting) turned into "host:port",
// and as a proxy string read for http. Neither may fault, and a URL's "[IPv6]:port" must give back
// a proxy whose host has no brackets left (unless the text holds a proxy string's own "P=" marker).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzMemoryCap.h"
#include "platform/ProxyString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::MemoryCap cap;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pa::platform::FindProxyFor("http", text);
    pa::platform::FindProxyFor("https", text);
    const std::string hostAndPort = pa::platform::ProxyHostAndPort(text);
    if (!hostAndPort.empty()) {
        const pa::platform::ProxyAddress proxy = pa::platform::FindProxyFor("http", hostAndPort);
        if (hostAndPort.front() == '[' && hostAndPort.find('=') == std::string::npos &&
            proxy.host.find_first_of("[]") != std::string::npos)
            __builtin_trap();
    }
    return 0;
}

#pragma once
// The system's web proxy, as a proxy string (ProxyString.h), and the proxy for one protocol.
#include <string>
#include <string_view>

#include "ProxyString.h"

namespace pa::platform {

// Built from the http_proxy / HTTP_PROXY environment (URL form), else on Plasma from its proxy
// configuration (kioslaverc, manual mode), else from GNOME's org.gnome.system.proxy in manual mode.
// Empty means direct access.
std::string ReadSystemProxy();

// The same for the system's proxy string.
ProxyAddress FindProxyFor(std::string_view protocol);

}  // namespace pa::platform

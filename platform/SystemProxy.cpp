#include "SystemProxy.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Desktop.h"
#include "IniFile.h"
#include "ProgramRunner.h"
#include "ProxyString.h"
#include "UserFolders.h"

namespace pa::platform {

namespace {

// One value of `gsettings get`: the quotes of a string taken off.
std::string GSettingsValue(const std::string& schema, const std::string& key) {
    const ProgramResult result = RunProgram({"gsettings", {"get", schema, key}});
    if (!result.Succeeded()) return {};
    std::string_view value = TrimSetting(result.output);
    if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string GnomeProxy() {
    if (GSettingsValue("org.gnome.system.proxy", "mode") != "manual") return {};
    std::string proxy;
    for (const char* protocol : {"http", "https"}) {
        const std::string schema = std::string("org.gnome.system.proxy.") + protocol;
        std::string host = GSettingsValue(schema, "host");
        if (host.empty()) continue;
        if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";  // IPv6
        if (!proxy.empty()) proxy += ';';
        proxy += std::string(protocol) + "=" + host + ":" + GSettingsValue(schema, "port");
    }
    return proxy;
}

std::string PlasmaProxy() {
    // 1 is the manual setting; the others (none, a script, detection, the environment) leave us direct,
    // the environment having been read already.
    const IniText settings = ReadIniFile(UserConfigFolder() / "kioslaverc");
    if (settings.Read("Proxy Settings", "ProxyType", "") != "1") return {};
    std::string proxy;
    for (const char* protocol : {"http", "https"}) {
        // Plasma writes "http://host:port" or, in older versions, "http://host port".
        std::string value = settings.Read("Proxy Settings", std::string(protocol) + "Proxy", "");
        if (const auto blank = value.rfind(' '); blank != std::string::npos) value[blank] = ':';
        const std::string address = ProxyHostAndPort(value);
        if (address.empty()) continue;
        if (!proxy.empty()) proxy += ';';
        proxy += std::string(protocol) + "=" + address;
    }
    return proxy;
}

}  // namespace

std::string ReadSystemProxy() {
    for (const char* name : {"http_proxy", "HTTP_PROXY"})
        if (const std::string url = SessionVariable(name); !TrimSetting(url).empty()) return ProxyHostAndPort(url);
    if (CurrentDesktop() == Desktop::Kde) return PlasmaProxy();
    return GnomeProxy();
}

ProxyAddress FindProxyFor(std::string_view protocol) {
    return FindProxyFor(protocol, ReadSystemProxy());
}

}  // namespace pa::platform

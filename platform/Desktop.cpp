#include "Desktop.h"

#include <cstdlib>
#include <string>

namespace pa::platform {

std::string SessionVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

Desktop DesktopByName(std::string_view name) {
    const std::string n = Lower(name);
    if (n == "kde" || n == "plasma" || n == "plasmawayland") return Desktop::Kde;
    if (n == "x-cinnamon" || n == "cinnamon" || n == "cinnamon2d") return Desktop::Cinnamon;
    if (n == "mate") return Desktop::Mate;
    if (n == "xfce" || n == "xfce4" || n == "xubuntu") return Desktop::Xfce;
    if (n == "lxqt") return Desktop::Lxqt;
    if (n == "gnome" || n == "gnome-classic" || n == "gnome-flashback" || n == "ubuntu" || n == "unity" ||
        n == "budgie" || n == "budgie-desktop" || n == "pantheon" || n == "gnome-xorg")
        return Desktop::Gnome;
    return Desktop::Unknown;
}

}  // namespace

Desktop DetectDesktop(std::string_view currentDesktop, std::string_view session, bool x11) {
    for (std::string_view names : {currentDesktop, session}) {
        while (!names.empty()) {
            const auto colon = names.find(':');
            if (const Desktop d = DesktopByName(names.substr(0, colon)); d != Desktop::Unknown) return d;
            names.remove_prefix(colon == std::string_view::npos ? names.size() : colon + 1);
        }
    }
    return x11 ? Desktop::OtherX : Desktop::Unknown;
}

Desktop CurrentDesktop() {
    const bool x11 =
        !SessionVariable("DISPLAY").empty() && Lower(SessionVariable("XDG_SESSION_TYPE")) != "wayland";
    return DetectDesktop(SessionVariable("XDG_CURRENT_DESKTOP"), SessionVariable("DESKTOP_SESSION"), x11);
}

}  // namespace pa::platform

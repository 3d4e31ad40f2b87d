#pragma once
// Which Linux desktop the program runs on, from the session's environment: the wallpaper and the
// system proxy are both reached through the running desktop's own settings.
#include <string>
#include <string_view>

namespace pa::platform {

// A variable of the session's environment; empty when it is not set.
std::string SessionVariable(const char* name);

enum class Desktop {
    Gnome,  // GNOME and its relatives: Unity, Budgie, Pantheon
    Cinnamon,
    Mate,
    Kde,  // Plasma
    Xfce,
    Lxqt,
    OtherX,   // any other X session: feh, when it is installed
    Unknown,  // nothing we know how to reach
};

// The desktop from XDG_CURRENT_DESKTOP (a colon-separated list), else DESKTOP_SESSION; an unknown
// one counts as another X session when x11 is set.
Desktop DetectDesktop(std::string_view currentDesktop, std::string_view session, bool x11);
// The same from this process's environment; x11 means DISPLAY is set outside a Wayland session.
Desktop CurrentDesktop();

}  // namespace pa::platform

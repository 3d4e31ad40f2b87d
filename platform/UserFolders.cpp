#include "UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace pa::platform {

namespace {

// A relative value is ignored, as the desktops ignore it.
std::filesystem::path Folder(const char* variable, const std::filesystem::path& underHome) {
    if (const char* set = std::getenv(variable); set && set[0] == '/') return set;
    const char* home = std::getenv("HOME");
    if (!home || !home[0])
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
    return std::filesystem::path(home ? home : "/") / underHome;
}

}  // namespace

std::filesystem::path UserConfigFolder() {
    return Folder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path UserDataFolder() {
    return Folder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

}  // namespace pa::platform

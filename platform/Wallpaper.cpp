#include "Wallpaper.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "UserFolders.h"
#include "files/PictureFile.h"

namespace pa::platform {

namespace {

constexpr const char* kFileNames[] = {"QKDesktop.bmp", "QKDesktop2.bmp"};

std::string StyleWord(WallpaperStyle style, const char* center, const char* tile, const char* stretch) {
    switch (style) {
        case WallpaperStyle::Center:
            return center;
        case WallpaperStyle::Tile:
            return tile;
        case WallpaperStyle::Stretch:
            return stretch;
    }
    return center;
}

// A string in GSettings' value syntax, quoted so no path is read as another type.
std::string GVariantString(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

std::string FirstLine(const std::string& text) {
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_first_of("\r\n", start) - start);
}

[[noreturn]] void NoWay(const std::filesystem::path& file) {
    throw WallpaperError(
        "No way to set the wallpaper on this desktop was found.\rThe picture is saved as \"" + file.string() +
        "\"; set it as the wallpaper by hand.");
}

[[noreturn]] void Refused(const std::filesystem::path& file, const ProgramCall& call,
                          const ProgramResult& result) {
    std::string why = FirstLine(result.errors);
    if (why.empty()) why = FirstLine(result.output);
    if (why.empty())
        why = result.started ? "exit status " + std::to_string(result.exitCode) : "not installed";
    throw WallpaperError("The desktop did not take the wallpaper (" + call.program + ": " + why +
                         ").\rThe picture is saved as \"" + file.string() +
                         "\"; set it as the wallpaper by hand.");
}

// Runs one call; a refusal ends the command. A first tool that is missing means no way was found.
ProgramResult Run(const std::filesystem::path& file, const ProgramCall& call, bool first = false) {
    ProgramResult result = RunProgram(call);
    if (first && !result.started) NoWay(file);
    if (!result.Succeeded()) Refused(file, call, result);
    return result;
}

void SetThroughGSettings(const std::filesystem::path& file, WallpaperStyle style, const std::string& schema,
                         const std::string& pictureKey, const std::string& picture, bool darkToo) {
    const std::string options = StyleWord(style, "centered", "wallpaper", "stretched");
    bool hasDark = false;
    if (darkToo) {
        const ProgramResult keys = Run(file, {"gsettings", {"list-keys", schema}}, true);
        hasDark = ("\n" + keys.output + "\n").find("\npicture-uri-dark\n") != std::string::npos;
    }
    // The option first, so the desktop lays out the new picture once, in the chosen style.
    Run(file, {"gsettings", {"set", schema, "picture-options", GVariantString(options)}}, !darkToo);
    Run(file, {"gsettings", {"set", schema, pictureKey, GVariantString(picture)}});
    if (hasDark) Run(file, {"gsettings", {"set", schema, "picture-uri-dark", GVariantString(picture)}});
    // Without the desktop's settings service gsettings keeps values in its own memory and still
    // succeeds; only reading the value back tells whether the desktop has it.
    const ProgramCall check{"gsettings", {"get", schema, pictureKey}};
    const ProgramResult held = Run(file, check);
    if (held.output.find(picture) == std::string::npos)
        Refused(file, check, {true, 0, {}, "the setting did not hold"});
}

std::string JsString(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

void SetOnPlasma(const std::filesystem::path& file, WallpaperStyle style) {
    const std::string fill = StyleWord(style, "6", "3", "0");
    const std::string script =
        "var all = desktops();\n"
        "for (var i = 0; i < all.length; i++) {\n"
        "    var d = all[i];\n"
        "    d.wallpaperPlugin = \"org.kde.image\";\n"
        "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
        "    d.writeConfig(\"Image\", " +
        JsString(FileUri(file)) +
        ");\n"
        "    d.writeConfig(\"FillMode\", " +
        fill +
        ");\n"
        "}\n";
    Run(file,
        {"dbus-send",
         {"--session", "--dest=org.kde.plasmashell", "--type=method_call", "--print-reply", "/PlasmaShell",
          "org.kde.PlasmaShell.evaluateScript", "string:" + script}},
        true);
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void SetOnXfce(const std::filesystem::path& file, WallpaperStyle style) {
    const std::string channel = "xfce4-desktop";
    const ProgramResult list = Run(file, {"xfconf-query", {"-c", channel, "-l"}}, true);
    std::vector<std::string> properties;
    for (std::size_t at = 0; at < list.output.size();) {
        const auto end = list.output.find('\n', at);
        std::string line = list.output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? list.output.size() : end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) properties.push_back(line);
    }
    const auto known = [&](const std::string& p) {
        for (const std::string& q : properties)
            if (q == p) return true;
        return false;
    };
    const std::string styleValue = StyleWord(style, "1", "2", "3");
    bool any = false;
    // Every monitor's and every workspace's backdrop has its own picture and style.
    for (const std::string& p : properties) {
        if (!EndsWith(p, "/last-image")) continue;
        any = true;
        const std::string stylePath =
            p.substr(0, p.size() - std::string_view("last-image").size()) + "image-style";
        Run(file, {"xfconf-query", {"-c", channel, "-p", p, "-s", file.string()}});
        if (known(stylePath))
            Run(file, {"xfconf-query", {"-c", channel, "-p", stylePath, "-s", styleValue}});
        else
            Run(file,
                {"xfconf-query", {"-c", channel, "-p", stylePath, "-n", "-t", "int", "-s", styleValue}});
    }
    if (!any) NoWay(file);
}

}  // namespace

std::filesystem::path WallpaperFolder() {
    return UserDataFolder() / kUserFolderName;
}

std::filesystem::path WriteWallpaperFile(const Bitmap24& picture) {
    const std::filesystem::path folder = WallpaperFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);  // a failure shows when the file is written
    // The name not in use: the other one when one exists. Both exist only after the desktop refused
    // one, and that newer one was never set.
    const std::filesystem::path first = folder / kFileNames[0], second = folder / kFileNames[1];
    const bool hasFirst = std::filesystem::exists(first, ignored),
               hasSecond = std::filesystem::exists(second, ignored);
    std::filesystem::path target = hasFirst ? second : first;
    if (hasFirst && hasSecond &&
        std::filesystem::last_write_time(first, ignored) > std::filesystem::last_write_time(second, ignored))
        target = first;
    WriteBmpFile(picture, target);
    return target;
}

void KeepOnlyWallpaperFile(const std::filesystem::path& inUse) {
    for (const char* name : kFileNames) {
        const std::filesystem::path other = inUse.parent_path() / name;
        std::error_code ignored;
        if (other != inUse) std::filesystem::remove(other, ignored);
    }
}

std::string FileUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : file.string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

void SetDesktopWallpaper(const std::filesystem::path& file, WallpaperStyle style) {
    SetDesktopWallpaper(file, style, CurrentDesktop());
}

void SetDesktopWallpaper(const std::filesystem::path& file, WallpaperStyle style, Desktop desktop) {
    switch (desktop) {
        case Desktop::Gnome:
            SetThroughGSettings(file, style, "org.gnome.desktop.background", "picture-uri", FileUri(file),
                                true);
            return;
        case Desktop::Cinnamon:
            SetThroughGSettings(file, style, "org.cinnamon.desktop.background", "picture-uri", FileUri(file),
                                false);
            return;
        case Desktop::Mate:
            SetThroughGSettings(file, style, "org.mate.background", "picture-filename", file.string(), false);
            return;
        case Desktop::Kde:
            SetOnPlasma(file, style);
            return;
        case Desktop::Xfce:
            SetOnXfce(file, style);
            return;
        case Desktop::Lxqt:
            Run(file,
                {"pcmanfm-qt",
                 {"--set-wallpaper", file.string(), "--wallpaper-mode",
                  StyleWord(style, "center", "tile", "stretch")}},
                true);
            return;
        case Desktop::OtherX:
            Run(file, {"feh", {StyleWord(style, "--bg-center", "--bg-tile", "--bg-scale"), file.string()}},
                true);
            return;
        case Desktop::Unknown:
            break;
    }
    NoWay(file);
}

std::filesystem::path InstallWallpaper(const Bitmap24& picture, WallpaperStyle style) {
    const std::filesystem::path file = WriteWallpaperFile(picture);
    SetDesktopWallpaper(file, style);
    KeepOnlyWallpaperFile(file);
    return file;
}

}  // namespace pa::platform

// Which desktop runs, and the exact calls made on each desktop for each style, through a runner
// that records them and answers the queries.
#include <gtest/gtest.h>

#include <map>

#include "DesktopSandbox.h"
#include "platform/Wallpaper.h"

namespace pa::platform {
namespace {

using Calls = std::vector<ProgramCall>;

// Records every call; programs not in `answers` are not installed. A successful "gsettings set"
// is remembered and a "gsettings get" answers with it, as the desktop's settings would, unless
// the runner stands for gsettings without the desktop's settings service, which forgets.
class RecordingRunner {
  public:
    // Members initialize in declaration order: calls, answers_ and settings_ exist before
    // previous_'s initializer installs the lambda that uses them. The lambda captures this, so the
    // runner must stay in place while installed.
    explicit RecordingRunner(std::map<std::string, ProgramResult> answers, bool forgetful = false)
        : answers_(std::move(answers)),
          previous_(SetProgramRunner([this, forgetful](const ProgramCall& call) {
              calls.push_back(call);
              const auto& a = call.arguments;
              // A three-argument get is answered from settings_ only when gsettings has an entry
              // at all. A key never set reads as an empty line.
              if (call.program == "gsettings" && a.size() == 3 && a[0] == "get" &&
                  answers_.count("gsettings"))
                  return Ok(settings_[a[1] + " " + a[2]] + "\n");
              // Every other call, including list-keys and set, is answered from the table.
              const ProgramResult result = Answer(call);
              // Only a successful four-argument set is stored, under "schema key". With forgetful
              // set, gsettings reports success but later reads return empty.
              if (call.program == "gsettings" && a.size() == 4 && a[0] == "set" && result.Succeeded() &&
                  !forgetful)
                  settings_[a[1] + " " + a[2]] = a[3];
              return result;
          })) {}
    // Puts back the runner that was in place when this one was made, so later tests are
    // unaffected.
    ~RecordingRunner() { SetProgramRunner(std::move(previous_)); }
    // Holds every call in order, including gets answered from settings_, which is why expected
    // GNOME, Cinnamon and MATE lists end with the read-back.
    Calls calls;

  private:
    // The result ran, has exit status 0, carries the given output and has empty error text.
    static ProgramResult Ok(std::string output = {}) { return {true, 0, std::move(output), {}}; }
    // The lookup tries "program first-argument", then the program alone. For example,
    // "xfconf-query -c xfce4-desktop -l" matches "xfconf-query -c", while "gsettings set" falls
    // back to "gsettings". An unlisted program gets a default ProgramResult, the not-installed
    // answer.
    ProgramResult Answer(const ProgramCall& call) const {
        const auto found =
            answers_.find(call.program + " " + (call.arguments.empty() ? "" : call.arguments[0]));
        if (found != answers_.end()) return found->second;
        const auto any = answers_.find(call.program);
        return any != answers_.end() ? any->second : ProgramResult{};
    }

    std::map<std::string, ProgramResult> answers_;
    std::map<std::string, std::string> settings_;
    ProgramRunner previous_;
};

// The same result as the class's Ok, for building answer tables outside the class.
ProgramResult Ok(std::string output = {}) {
    return {true, 0, std::move(output), {}};
}

// The inputs are the current-desktop list, the session name and whether X is present. A colon list
// naming GNOME, and Unity, Budgie or Pantheon, all give Gnome. The session is used when the list
// names nothing known. OtherX needs X, and anything else is Unknown.
TEST(DetectDesktop, ByCurrentDesktopThenSession) {
    const struct {
        const char* name;
        const char* current;
        const char* session;
        bool x11;
        Desktop want;
    } kCases[] = {
        {"GNOME", "GNOME", "", false, Desktop::Gnome},
        {"Ubuntu's list", "ubuntu:GNOME", "", false, Desktop::Gnome},
        {"Unity", "Unity", "", false, Desktop::Gnome},
        {"Budgie", "Budgie:GNOME", "", false, Desktop::Gnome},
        {"Pantheon", "Pantheon", "", false, Desktop::Gnome},
        {"Cinnamon", "X-Cinnamon", "", false, Desktop::Cinnamon},
        {"MATE", "MATE", "", false, Desktop::Mate},
        {"Plasma", "KDE", "", false, Desktop::Kde},
        {"Xfce", "XFCE", "", false, Desktop::Xfce},
        {"LXQt", "LXQt", "", false, Desktop::Lxqt},
        {"session only", "", "plasma", false, Desktop::Kde},
        {"unknown list, known session", "Hyprland", "xfce", false, Desktop::Xfce},
        {"another X session", "", "i3", true, Desktop::OtherX},
        {"nothing known, no X", "sway", "sway", false, Desktop::Unknown},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectDesktop(c.current, c.session, c.x11), c.want);
    }
}

// Blanks and apostrophes are percent-encoded, and each byte above ASCII becomes its own %XX in
// uppercase hex.
TEST(FileUri, EncodesEverythingButPlainCharacters) {
    EXPECT_EQ(FileUri("/home/o'neil/My Pictures/QKDesktop.bmp"),
              "file:///home/o%27neil/My%20Pictures/QKDesktop.bmp");
    EXPECT_EQ(FileUri("/d/\xC3\xA9t\xC3\xA9.bmp"), "file:///d/%C3%A9t%C3%A9.bmp");
}

const std::string kFile = "/data/Pellucidart Photo/QKDesktop.bmp";
// The form gsettings set receives: FileUri of kFile in single quotes, the folder's blank as %20.
const std::string kUri = "'file:///data/Pellucidart%20Photo/QKDesktop.bmp'";

// This is the script passed as the last dbus-send argument. Only the FillMode value varies with
// the style.
std::string PlasmaScript(const char* fill) {
    return std::string("string:") +
           "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var d = all[i];\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    d.writeConfig(\"Image\", \"file:///data/Pellucidart%20Photo/QKDesktop.bmp\");\n"
           "    d.writeConfig(\"FillMode\", " +
           fill + ");\n}\n";
}

// The GNOME sequence lists the schema's keys, sets picture-options, picture-uri and
// picture-uri-dark, then reads picture-uri back. The dark key is set because the answers'
// list-keys output includes it.
Calls Gnome(const char* option) {
    const std::string schema = "org.gnome.desktop.background";
    return {{"gsettings", {"list-keys", schema}},
            {"gsettings", {"set", schema, "picture-options", std::string("'") + option + "'"}},
            {"gsettings", {"set", schema, "picture-uri", kUri}},
            {"gsettings", {"set", schema, "picture-uri-dark", kUri}},
            {"gsettings", {"get", schema, "picture-uri"}}};
}

// Both workspaces get last-image set because the listing shows a last-image for each. Only
// workspace0 lists image-style, so workspace1's is created with -n as an int.
Calls Xfce(const char* style) {
    const std::string m0 = "/backdrop/screen0/monitorHDMI-1/workspace0/",
                      m1 = "/backdrop/screen0/monitorHDMI-1/workspace1/";
    return {
        {"xfconf-query", {"-c", "xfce4-desktop", "-l"}},
        {"xfconf-query", {"-c", "xfce4-desktop", "-p", m0 + "last-image", "-s", kFile}},
        {"xfconf-query", {"-c", "xfce4-desktop", "-p", m0 + "image-style", "-s", style}},
        {"xfconf-query", {"-c", "xfce4-desktop", "-p", m1 + "last-image", "-s", kFile}},
        {"xfconf-query", {"-c", "xfce4-desktop", "-p", m1 + "image-style", "-n", "-t", "int", "-s", style}}};
}

// The answers make every tool present and successful. The xfconf-query listing covers
// monitorHDMI-1's two workspaces.
TEST(SetDesktopWallpaper, CallsEachDesktopsToolsWithTheStyle) {
    const std::map<std::string, ProgramResult> answers{
        {"gsettings list-keys", Ok("color-shading-type\npicture-options\npicture-uri\npicture-uri-dark\n")},
        {"gsettings", Ok()},
        {"dbus-send", Ok()},
        {"xfconf-query -c", Ok("/backdrop/screen0/monitorHDMI-1/workspace0/color-style\n"
                               "/backdrop/screen0/monitorHDMI-1/workspace0/image-style\n"
                               "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                               "/backdrop/screen0/monitorHDMI-1/workspace1/last-image\n"
                               "/backdrop/single-workspace-mode\n")},
        {"pcmanfm-qt", Ok()},
        {"feh", Ok()},
    };
    // Cinnamon and MATE make no list-keys call. MATE takes the plain quoted path under
    // picture-filename instead of a URI.
    const std::string cinnamon = "org.cinnamon.desktop.background", mate = "org.mate.background";
    const struct {
        const char* name;
        Desktop desktop;
        WallpaperStyle style;
        Calls want;
    } kCases[] = {
        {"GNOME center", Desktop::Gnome, WallpaperStyle::Center, Gnome("centered")},
        {"GNOME tile", Desktop::Gnome, WallpaperStyle::Tile, Gnome("wallpaper")},
        {"GNOME stretch", Desktop::Gnome, WallpaperStyle::Stretch, Gnome("stretched")},
        {"Cinnamon tile",
         Desktop::Cinnamon,
         WallpaperStyle::Tile,
         {{"gsettings", {"set", cinnamon, "picture-options", "'wallpaper'"}},
          {"gsettings", {"set", cinnamon, "picture-uri", kUri}},
          {"gsettings", {"get", cinnamon, "picture-uri"}}}},
        {"MATE stretch",
         Desktop::Mate,
         WallpaperStyle::Stretch,
         {{"gsettings", {"set", mate, "picture-options", "'stretched'"}},
          {"gsettings", {"set", mate, "picture-filename", "'" + kFile + "'"}},
          {"gsettings", {"get", mate, "picture-filename"}}}},
        {"Plasma center", Desktop::Kde, WallpaperStyle::Center, {}},
        {"Plasma tile", Desktop::Kde, WallpaperStyle::Tile, {}},
        {"Plasma stretch", Desktop::Kde, WallpaperStyle::Stretch, {}},
        {"Xfce center", Desktop::Xfce, WallpaperStyle::Center, Xfce("1")},
        {"Xfce tile", Desktop::Xfce, WallpaperStyle::Tile, Xfce("2")},
        {"Xfce stretch", Desktop::Xfce, WallpaperStyle::Stretch, Xfce("3")},
        {"LXQt center",
         Desktop::Lxqt,
         WallpaperStyle::Center,
         {{"pcmanfm-qt", {"--set-wallpaper", kFile, "--wallpaper-mode", "center"}}}},
        {"LXQt tile",
         Desktop::Lxqt,
         WallpaperStyle::Tile,
         {{"pcmanfm-qt", {"--set-wallpaper", kFile, "--wallpaper-mode", "tile"}}}},
        {"LXQt stretch",
         Desktop::Lxqt,
         WallpaperStyle::Stretch,
         {{"pcmanfm-qt", {"--set-wallpaper", kFile, "--wallpaper-mode", "stretch"}}}},
        {"feh center", Desktop::OtherX, WallpaperStyle::Center, {{"feh", {"--bg-center", kFile}}}},
        {"feh tile", Desktop::OtherX, WallpaperStyle::Tile, {{"feh", {"--bg-tile", kFile}}}},
        {"feh stretch", Desktop::OtherX, WallpaperStyle::Stretch, {{"feh", {"--bg-scale", kFile}}}},
    };
    // A fresh runner per case keeps calls and remembered settings from carrying over between
    // cases.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordingRunner runner(answers);
        SetDesktopWallpaper(kFile, c.style, c.desktop);
        Calls want = c.want;
        // Plasma's expected call depends on the style: Center gives FillMode 6, Tile 3, and
        // Stretch 0.
        if (c.desktop == Desktop::Kde) {
            const char* fill = c.style == WallpaperStyle::Center ? "6"
                               : c.style == WallpaperStyle::Tile ? "3"
                                                                 : "0";
            want = {{"dbus-send",
                     {"--session", "--dest=org.kde.plasmashell", "--type=method_call", "--print-reply",
                      "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript", PlasmaScript(fill)}}};
        }
        // ASSERT ends the case on a count mismatch, so the loop below never indexes past calls.
        ASSERT_EQ(runner.calls.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(runner.calls[i].program, want[i].program);
            EXPECT_EQ(runner.calls[i].arguments, want[i].arguments);
        }
    }
}

// Without picture-uri-dark among the listed keys, its set is skipped. That leaves four calls:
// list-keys, options, picture-uri and the read-back get.
TEST(SetDesktopWallpaper, GnomeWithoutTheDarkKeySetsOnlyThePicture) {
    RecordingRunner runner(
        {{"gsettings list-keys", Ok("picture-options\npicture-uri\n")}, {"gsettings", Ok()}});
    SetDesktopWallpaper(kFile, WallpaperStyle::Center, Desktop::Gnome);
    ASSERT_EQ(runner.calls.size(), 4u);
    EXPECT_EQ(runner.calls[2].arguments[2], "picture-uri");
    EXPECT_EQ(runner.calls[3].arguments,
              (std::vector<std::string>{"get", "org.gnome.desktop.background", "picture-uri"}));
}

// Each case leaves a tool missing, failing or refusing. The message must hold the case's fragment
// and, after \r, the sentence naming kFile. A failing tool's stderr line appears inside
// parentheses, while feh exiting 2 with no output gives "exit status 2". An Xfce listing without
// /backdrop properties counts as no way.
TEST(SetDesktopWallpaper, RefusalsAndMissingWaysAreErrorsNamingTheFile) {
    const struct {
        const char* name;
        Desktop desktop;
        std::map<std::string, ProgramResult> answers;
        const char* says;
        bool forgetful = false;
    } kCases[] = {
        {"no desktop known", Desktop::Unknown, {}, "No way to set the wallpaper on this desktop was found."},
        {"gsettings missing", Desktop::Gnome, {}, "No way to set the wallpaper on this desktop was found."},
        {"feh missing", Desktop::OtherX, {}, "No way to set the wallpaper on this desktop was found."},
        {"schema missing",
         Desktop::Gnome,
         {{"gsettings",
           {true, 1, "", "No such schema \xE2\x80\x9Corg.gnome.desktop.background\xE2\x80\x9D\n"}}},
         "The desktop did not take the wallpaper (gsettings: No such schema"},
        {"key locked",
         Desktop::Cinnamon,
         {{"gsettings", {true, 1, "", "The key is not writable\n"}}},
         "The desktop did not take the wallpaper (gsettings: The key is not writable)."},
        {"plasmashell not running",
         Desktop::Kde,
         {{"dbus-send", {true, 1, "", "Error org.freedesktop.DBus.Error.ServiceUnknown: no plasmashell\n"}}},
         "(dbus-send: Error org.freedesktop.DBus.Error.ServiceUnknown: no plasmashell)"},
        {"Xfce without backdrops",
         Desktop::Xfce,
         {{"xfconf-query", Ok("/desktop-icons/style\n")}},
         "No way to set the wallpaper"},
        {"feh fails", Desktop::OtherX, {{"feh", {true, 2, "", ""}}}, "(feh: exit status 2)"},
        {"no settings service: gsettings succeeds but forgets",
         Desktop::Gnome,
         {{"gsettings list-keys", Ok("picture-options\npicture-uri\n")}, {"gsettings", Ok()}},
         "(gsettings: the setting did not hold)",
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordingRunner runner(c.answers, c.forgetful);
        try {
            SetDesktopWallpaper(kFile, WallpaperStyle::Tile, c.desktop);
            // This line is reached only when nothing was thrown. Any other exception type escapes
            // and fails the test.
            ADD_FAILURE() << "no error";
        } catch (const WallpaperError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
            EXPECT_NE(
                text.find("\rThe picture is saved as \"" + kFile + "\"; set it as the wallpaper by hand."),
                std::string::npos)
                << text;
        }
    }
}

}  // namespace
}  // namespace pa::platform

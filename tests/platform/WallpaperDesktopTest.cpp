// The wallpaper for real: GNOME's settings in a key file of the test's own, read back through
// gsettings; Xfce, LXQt and feh through recording stand-ins first on PATH; the wallpaper file in
// the data folder, alternating names so desktops that cache by path show the new picture.
#include <gtest/gtest.h>

#include "DesktopSandbox.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "platform/Wallpaper.h"

namespace pa::platform {
namespace {

namespace fs = std::filesystem;

using test::DesktopSandbox;

using test::GSettingsGet;

// Writes alternate between QKDesktop.bmp and QKDesktop2.bmp, and KeepOnlyWallpaperFile removes the
// name it was not given. For example, a is written, b is written while a remains, keeping b
// deletes a, and the next write reuses a.
TEST(WallpaperFile, LivesInTheDataFolderAndAlternatesItsName) {
    DesktopSandbox sandbox;
    const fs::path folder = sandbox.DataHome() / "Pellucidart Photo";
    EXPECT_EQ(WallpaperFolder(), folder);
    const Bitmap24 first = test::MakeGradient(7, 4), second = test::MakeGrey(3, 5, 90);

    const fs::path a = WriteWallpaperFile(first);
    EXPECT_EQ(a, folder / "QKDesktop.bmp");
    KeepOnlyWallpaperFile(a);
    const fs::path b = WriteWallpaperFile(second);
    EXPECT_EQ(b, folder / "QKDesktop2.bmp");
    EXPECT_TRUE(fs::exists(a));  // the desktop still shows it until the new one is set
    KeepOnlyWallpaperFile(b);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(test::SamePixels(DecodeBmp(ReadWholeFile(b)), second));
    EXPECT_EQ(WriteWallpaperFile(first), a);  // and back again
    // Nothing but the wallpaper files: no temporary is left behind.
    int files = 0;
    // Two entries means both wallpaper names and nothing else.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 2);
}

// With both names present, the file written more recently is the one overwritten and the older one
// is left as it was. Running both orders shows the choice follows modification times, not names.
TEST(WallpaperFile, AfterARefusalTheRefusedNameIsWrittenAgain) {
    DesktopSandbox sandbox;
    const fs::path folder = sandbox.DataHome() / "Pellucidart Photo";
    for (const char* inUse : {"QKDesktop.bmp", "QKDesktop2.bmp"}) {
        SCOPED_TRACE(inUse);
        const char* refused = std::string(inUse) == "QKDesktop.bmp" ? "QKDesktop2.bmp" : "QKDesktop.bmp";
        test::WriteBytes(folder / inUse, {1});
        test::WriteBytes(folder / refused, {2});
        fs::last_write_time(folder / inUse, fs::last_write_time(folder / refused) - std::chrono::hours(1));
        EXPECT_EQ(WriteWallpaperFile(test::MakeGradient(2, 2)), folder / refused);
        EXPECT_EQ(ReadWholeFile(folder / inUse), std::vector<std::uint8_t>{1});
    }
}

// XDG_DATA_HOME unset or relative falls back to HOME/.local/share.
TEST(WallpaperFile, HomeWhenTheDataFolderIsNotSetOrRelative) {
    DesktopSandbox sandbox;
    for (const std::optional<std::string>& data :
         {std::optional<std::string>(), std::optional<std::string>("rel/x")}) {
        sandbox.Set("XDG_DATA_HOME", data);
        EXPECT_EQ(WallpaperFolder(), sandbox.Home() / ".local" / "share" / "Pellucidart Photo");
    }
}

// XDG_DATA_HOME names a plain file, so the folder cannot be made. The message must begin with
// "Cannot create file" and the full path of the first name; rfind at 0 checks that prefix.
TEST(WallpaperFile, AFolderThatCannotBeWrittenIsTheFileError) {
    DesktopSandbox sandbox;
    test::WriteBytes(sandbox.Home() / "plain-file", {1});
    sandbox.Set("XDG_DATA_HOME", (sandbox.Home() / "plain-file").string());
    try {
        WriteWallpaperFile(test::MakeGradient(2, 2));
        ADD_FAILURE() << "written";
    } catch (const std::exception& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind(
                "Cannot create file \"" +
                    (sandbox.Home() / "plain-file" / "Pellucidart Photo" / "QKDesktop.bmp").string() + "\". ",
                0),
            0u)
            << e.what();
    }
}

// This test needs real gsettings with GNOME's schemas. The second install, with Stretch, moves to
// the other name, changes picture-options and deletes the first file.
TEST(WallpaperOnGnome, IsReallySetInGnomesSettingsAndChangesOnTheSecondRun) {
    DesktopSandbox sandbox;
    sandbox.Set("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    const std::string schema = "org.gnome.desktop.background";
    ASSERT_TRUE(RunProgram({"gsettings", {"list-keys", schema}}).Succeeded()) << "gsettings and its schemas";

    const fs::path first = InstallWallpaper(test::MakeGradient(5, 3), WallpaperStyle::Tile);
    EXPECT_EQ(GSettingsGet(schema, "picture-uri"), test::GSettingsQuoted(FileUri(first)));
    EXPECT_EQ(GSettingsGet(schema, "picture-uri-dark"), test::GSettingsQuoted(FileUri(first)));
    EXPECT_EQ(GSettingsGet(schema, "picture-options"), "'wallpaper'");

    const fs::path second = InstallWallpaper(test::MakeGradient(6, 3), WallpaperStyle::Stretch);
    EXPECT_NE(second, first);
    EXPECT_EQ(GSettingsGet(schema, "picture-uri"), test::GSettingsQuoted(FileUri(second)));
    EXPECT_EQ(GSettingsGet(schema, "picture-options"), "'stretched'");
    EXPECT_FALSE(fs::exists(first));
    // The settings went to the sandbox's own key file, nowhere else.
    EXPECT_TRUE(fs::exists(sandbox.ConfigHome() / "glib-2.0" / "settings" / "keyfile"));
}

TEST(WallpaperElsewhere, XfceLxqtAndFehAreCalledWithTheirArguments) {
    const struct {
        const char* name;
        const char* desktop;
        const char* program;
        std::string output;
        WallpaperStyle style;
        std::vector<std::vector<std::string>> want;  // with FILE for the wallpaper's path
    } kCases[] = {
        {"Xfce",
         "XFCE",
         "xfconf-query",
         "/backdrop/screen0/monitor0/workspace0/image-style\n/backdrop/screen0/monitor0/workspace0/"
         "last-image",
         WallpaperStyle::Stretch,
         {{"xfconf-query", "-c", "xfce4-desktop", "-l"},
          {"xfconf-query", "-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor0/workspace0/last-image",
           "-s", "FILE"},
          {"xfconf-query", "-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor0/workspace0/image-style",
           "-s", "3"}}},
        {"LXQt",
         "LXQt",
         "pcmanfm-qt",
         "",
         WallpaperStyle::Tile,
         {{"pcmanfm-qt", "--set-wallpaper", "FILE", "--wallpaper-mode", "tile"}}},
        {"feh on another X session",
         nullptr,
         "feh",
         "",
         WallpaperStyle::Center,
         {{"feh", "--bg-center", "FILE"}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DesktopSandbox sandbox;
        if (c.desktop)
            sandbox.Set("XDG_CURRENT_DESKTOP", c.desktop);
        else
            sandbox.Set("DISPLAY", ":99");
        sandbox.StandIn(c.program, c.output);
        const fs::path file = InstallWallpaper(test::MakeGradient(4, 4), c.style);
        auto want = c.want;
        // The real path is known only after the install, so FILE is replaced here before
        // comparing.
        for (auto& call : want)
            for (auto& argument : call)
                if (argument == "FILE") argument = file.string();
        EXPECT_EQ(sandbox.Calls(), want);
    }
}

// A failing pcmanfm-qt makes InstallWallpaper throw WallpaperError. The written file is kept under
// the first name so it can still be set by hand.
TEST(WallpaperElsewhere, ARefusingToolLeavesTheFileAndSaysSo) {
    DesktopSandbox sandbox;
    sandbox.Set("XDG_CURRENT_DESKTOP", "LXQt");
    sandbox.StandIn("pcmanfm-qt", "", 1);
    EXPECT_THROW(InstallWallpaper(test::MakeGradient(4, 4), WallpaperStyle::Tile), WallpaperError);
    EXPECT_TRUE(fs::exists(sandbox.DataHome() / "Pellucidart Photo" / "QKDesktop.bmp"));
}

}  // namespace
}  // namespace pa::platform

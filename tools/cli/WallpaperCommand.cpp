// wallpaper: replays the steps onto a picture at full size, writes the wallpaper file into the
// user's data folder and sets it on the running desktop in the chosen style, as the WallPaper
// button does. Prints the file's path.
#include <QCoreApplication>
#include <iostream>

#include "Command.h"
#include "Interrupts.h"
#include "files/TemplateFile.h"
#include "platform/Wallpaper.h"
#include "workspace/Replay.h"

namespace pa::cli {

namespace {

platform::WallpaperStyle Style(const std::string& text) {
    if (text == "center") return platform::WallpaperStyle::Center;
    if (text == "tile") return platform::WallpaperStyle::Tile;
    if (text == "stretch") return platform::WallpaperStyle::Stretch;
    throw UsageError("--style takes center, tile or stretch");
}

int Wallpaper(const std::vector<std::string>& args) {
    const Arguments a(args, {"--style", "--step", "--app-dir"}, 1);
    const auto styleText = a.Option("--style");
    if (!styleText) throw UsageError("--style is required");
    const platform::WallpaperStyle style = Style(*styleText);
    const std::vector<AppliedStep> steps = ParseSteps(a);

    int argc = 1;
    char name[] = "pellucidart-cli";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);  // the desktop's tools are run through the window system's processes
    const InterruptScope interrupts;
    // The result is made on the loaded picture itself: nothing needs the picture as opened.
    const Bitmap24 picture = LoadAndReplay(a.Positional(0), steps, TemplateLibrary(AppDir(a)));
    const std::filesystem::path file = platform::WriteWallpaperFile(picture);
    StopIfInterrupted();
    // The path comes first, so a refusal still tells where the picture is.
    std::cout << file.string() << std::endl;
    try {
        platform::SetDesktopWallpaper(file, style);
    } catch (const platform::WallpaperError& e) {
        std::cerr << ForTerminal(e.what()) << "\n";
        return 1;
    }
    platform::KeepOnlyWallpaperFile(file);
    return 0;
}

}  // namespace

extern const Command kWallpaperCommand{
    "wallpaper", "IN --style center|tile|stretch [--step KIND,VARIANT,VALUE,COLOR ...] [--app-dir DIR]",
    Wallpaper};

}  // namespace pa::cli

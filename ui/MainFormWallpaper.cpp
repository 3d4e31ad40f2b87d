// The WallPaper button: the full-size result becomes the desktop's wallpaper in the chosen style.
#include "MainForm.h"
#include "WallpaperOptForm.h"
#include "platform/Wallpaper.h"

namespace pa {

void TMainForm::suiButtonWallPaperClick() {
    if (workspace_.Busy() || workspace_.OpenedPicture().Empty()) return;
    TWallpaperOptForm options(this);
    options.exec();
    if (!options.WallpaperChosen()) return;
    const platform::WallpaperStyle style = options.ChosenStyle();
    // A failed replay writes nothing; a refusal of the desktop leaves the written file, named in
    // the error box, for the user to set by hand.
    RunCommand([&] {
        const std::optional<Bitmap24> result = ReplayHistory();
        if (!result) return;
        platform::InstallWallpaper(*result, style);
    });
}

}  // namespace pa

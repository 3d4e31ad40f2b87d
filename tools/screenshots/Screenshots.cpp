// Pictures of the editor in each of its states and of every dialog it shows, for looking at the
// look (run under a real display server, e.g. xvfb-run, at any QT_SCALE_FACTOR).
//   pa_screenshots OUT_DIR
// Uses the program folder it is built into (templates, start-up picture), as the editor does.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "ShotKit.h"
#include "platform/AppPath.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"
#include "ui/Skin.h"

using namespace pa::shots;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: pa_screenshots OUT_DIR\n", stderr);
        return 2;
    }
    pa::shots::outDir = QString::fromLocal8Bit(argv[1]);
    std::filesystem::create_directories(argv[1]);
    const std::filesystem::path folder = pa::platform::ProgramFolder();
    pa::ApplySkin(app, folder);

    pa::TMainForm form(folder);
    form.resize(1100, 860);
    form.show();
    Settle();
    Save(&form, "main");

    // A fill caught half-way, with its progress bar.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* bar = Find<QProgressBar>(&form, "suiProgressBar1");
        if (bar->isVisible() && bar->value() >= 4) {
            Save(&form, "progress");
            watch.stop();
        }
    });
    watch.start();
    Find<QPushButton>(&form, "ButtonDream")->click();
    watch.stop();

    Find<QPushButton>(&form, "ButtonArt")->click();
    emit Find<pa::TImageView>(&form, "EffectCell7")->clicked(Find<pa::TImageView>(&form, "EffectCell7"));
    Settle();
    Save(&form, "art7-slider");
    Find<QSlider>(&form, "TrackBarValue")->setValue(-255);  // the widest number the box shows
    Settle();
    Save(Find<QWidget>(&form, "PanelScreen"), "art7-minimum");

    Find<QPushButton>(&form, "ButtonEdge")->click();
    emit Find<pa::TImageView>(&form, "EffectCell2")->clicked(Find<pa::TImageView>(&form, "EffectCell2"));
    Find<pa::TImageView>(&form, "EffectCell2")->setFocus();
    Settle();
    Save(&form, "edge-colour");
    form.activateWindow();                                   // no window manager hands out the focus here
    Find<pa::TImageView>(&form, "EffectCell4")->setFocus();  // the focus on a cell not clicked
    Settle();
    if (!Find<pa::TImageView>(&form, "EffectCell4")->hasFocus())
        std::fputs("the cell has no focus\n", stderr);
    Save(Find<QWidget>(&form, "PanelEffect"), "cells-focus");

    auto* colours = Find<QComboBox>(&form, "ColorBoxEdge");
    colours->showPopup();
    Settle();
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QWidget* whole = popup->window();
        Save(whole, "colour-list");
    }
    colours->hidePopup();

    form.resize(520, 420);
    Settle();
    Save(&form, "small-window");
    form.resize(1500, 1000);
    Settle();
    Save(&form, "large-window");
    form.resize(1100, 860);
    Settle();

    ShootModal("about", [&] { Find<QAction>(&form, "MenuAbout")->trigger(); });
    ShootModal("error-box", [&] { form.OpenPicture(folder / "no-such-picture.jpg"); });
    ShootModal("open-dialog", [&] { Find<QAction>(&form, "MenuOpen")->trigger(); });
    ShootModal("save-dialog", [&] { Find<QAction>(&form, "MenuSave")->trigger(); });
    ShootModal("colour-dialog", [&] { emit colours->activated(0); });
    Find<QMenu>(&form, "MenuFile")->popup(Find<QWidget>(&form, "ScrollBox")->mapToGlobal(QPoint(0, 0)));
    Settle();
    Save(Find<QMenu>(&form, "MenuFile"), "file-menu");
    Find<QMenu>(&form, "MenuFile")->hide();

    pa::shots::ShootDialogs(form);
    pa::shots::ShootPanes(form);
    pa::shots::ShootActualSize(form);
    return 0;
}

// The WallPaper button: its options dialog, and the full-size result set as the wallpaper through
// GNOME's settings in a key file of the test's own (or refused on a desktop with no known way).
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include "DesktopSandbox.h"
#include "EditorFixture.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "platform/ProgramRunner.h"
#include "platform/Wallpaper.h"
#include "ui/WallpaperOptForm.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

using uitest::Child;

// Drives the WallPaper button with XDG_CURRENT_DESKTOP set to GNOME, so results are read back
// through the GNOME background settings held in the sandbox.
class WallpaperTest : public uitest::EditorTest {
  protected:
    WallpaperTest() { sandbox_.Set("XDG_CURRENT_DESKTOP", "GNOME"); }

    // Clicks WallPaper and lets `user` act in the dialog once it is up; false when none came up.
    bool RunWallpaper(const std::function<void(TWallpaperOptForm*)>& user) {
        // Set only from the queued lambda, which runs inside the dialog's modal loop before Click
        // returns.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TWallpaperOptForm*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (QWidget* other = QApplication::activeModalWidget()) other->close();
                return;
            }
            seen = true;
            user(dialog);
            // Closing here lets Click return even when `user` left the dialog up, e.g. after an OK
            // that was refused.
            if (dialog->isVisible()) dialog->close();  // a user who left it open closes it
        });
        // Opens the modal dialog and returns once it has closed.
        Click("suiButtonWallPaper");
        return seen;
    }
    static void Press(TWallpaperOptForm* dialog, const char* button) {
        QTest::mouseClick(Child<QAbstractButton>(dialog, button), Qt::LeftButton);
    }
    // Where the wallpaper file is written, under the sandbox's data home.
    fs::path Folder() const { return sandbox_.DataHome() / "Pellucidart Photo"; }
    std::string Setting(const std::string& key) {
        // Values come back in the quoted GSettings form, e.g. "'zoom'".
        return test::GSettingsGet("org.gnome.desktop.background", key);
    }

    test::DesktopSandbox sandbox_;
};

TEST_F(WallpaperTest, TheDialogOpensWithCenterEveryTime) {
    // Lists which preview images are visible, and checks that each one has the same rectangle.
    const auto visibleImages = [](TWallpaperOptForm* d) {
        std::vector<std::string> shown;
        for (const char* name : {"ImageCenter", "ImageTile", "ImageStretch"}) {
            auto* image = Child<QLabel>(d, name);
            if (!image->isVisible()) continue;
            shown.push_back(name);
            EXPECT_EQ(image->geometry(), QRect(200, 49, 178, 160)) << name;
        }
        return shown;
    };
    // The second round opens after the first one left Tile selected and cancelled, and it must
    // still show Center.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(RunWallpaper([&](TWallpaperOptForm* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Desktop Wallpaper Option"));
            EXPECT_EQ(d->size(), QSize(420, 314));
            EXPECT_EQ(d->minimumSize(), d->maximumSize());
            const struct {
                const char* name;
                const char* caption;
                QPoint at;
            } kRadios[] = {{"RadioButtonCenter", "Center", {48, 80}},
                           {"RadioButtonTile", "Tile", {48, 116}},
                           {"RadioButtonStretch", "Stretch", {48, 152}}};
            for (const auto& r : kRadios) {
                auto* radio = Child<QRadioButton>(d, r.name);
                EXPECT_EQ(radio->text(), QString::fromLatin1(r.caption));
                EXPECT_EQ(radio->pos(), r.at);
                // Only the radio at y 80, Center, starts checked.
                EXPECT_EQ(radio->isChecked(), r.at.y() == 80) << r.name;
            }
            EXPECT_EQ(visibleImages(d), std::vector<std::string>{"ImageCenter"});
            EXPECT_EQ(Child<QFrame>(d, "Bevel1")->geometry(), QRect(24, 231, 377, 2));
            EXPECT_EQ(Child<QPushButton>(d, "BitBtnOK")->geometry(), QRect(102, 256, 75, 25));
            EXPECT_EQ(Child<QPushButton>(d, "BitBtnOK")->text(), QStringLiteral("&OK"));
            EXPECT_EQ(Child<QPushButton>(d, "BitBtnCancel")->geometry(), QRect(246, 256, 75, 25));
            EXPECT_EQ(Child<QPushButton>(d, "BitBtnCancel")->text(), QStringLiteral("&Cancel"));
            Press(d, "RadioButtonTile");
            EXPECT_EQ(visibleImages(d), std::vector<std::string>{"ImageTile"});
            Press(d, "RadioButtonStretch");
            EXPECT_EQ(visibleImages(d), std::vector<std::string>{"ImageStretch"});
            Press(d, "RadioButtonTile");
            Press(d, "BitBtnCancel");
        }));
    }
}

TEST_F(WallpaperTest, CancelOrTheCloseBoxChangesNothing) {
    // A step is applied so that there is a picture that could be set.
    ApplyStep("ButtonStar", 3);
    const auto listing = Listing();
    // Both Cancel and the close box are tried, each after choosing Stretch.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        ASSERT_TRUE(RunWallpaper([&](TWallpaperOptForm* d) {
            Press(d, "RadioButtonStretch");
            if (closeBox)
                d->close();
            else
                Press(d, "BitBtnCancel");
        }));
    }
    EXPECT_FALSE(fs::exists(Folder()));
    // No key file was created, and the background schema still reads its default.
    EXPECT_FALSE(fs::exists(sandbox_.ConfigHome() / "glib-2.0" / "settings" / "keyfile"));
    EXPECT_EQ(Setting("picture-options"), "'zoom'");  // the schema's default
    // The step list is untouched.
    EXPECT_EQ(Listing(), listing);
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(WallpaperTest, TileSetsTheReplayedPictureWithTheUndoneStepLeftOut) {
    ApplyStep("ButtonStar", 3);
    ApplyStep("ButtonWater", 1);
    // Undo leaves Water redoable, so the wallpaper must be the Star-only picture while Redo stays
    // available.
    Click("BitBtnUndo");
    const auto listing = Listing();
    ASSERT_TRUE(RunWallpaper([](TWallpaperOptForm* d) {
        Press(d, "RadioButtonTile");
        Press(d, "BitBtnOK");
    }));
    EXPECT_TRUE(boxes_.boxes.empty());
    const fs::path file = Folder() / "QKDesktop.bmp";
    ASSERT_TRUE(fs::exists(file));
    // Compares the written BMP with the engine replaying only the Star step.
    EXPECT_TRUE(
        test::SamePixels(DecodeBmp(ReadWholeFile(file)), Replayed({{kStarKind, 3, -1, kDefaultEdgeColor}})));
    EXPECT_EQ(Setting("picture-uri"), test::GSettingsQuoted(platform::FileUri(file)));
    // Tile is stored as GNOME's 'wallpaper' option.
    EXPECT_EQ(Setting("picture-options"), "'wallpaper'");
    // The editing state is as it was: Redo still brings the second step back.
    EXPECT_EQ(Listing(), listing);
    EXPECT_TRUE(RedoOn());

    // Again with Center: the other name, so a desktop caching by path shows the new picture.
    ASSERT_TRUE(RunWallpaper([](TWallpaperOptForm* d) { Press(d, "BitBtnOK"); }));
    EXPECT_EQ(Setting("picture-uri"), test::GSettingsQuoted(platform::FileUri(Folder() / "QKDesktop2.bmp")));
    EXPECT_EQ(Setting("picture-options"), "'centered'");
    // The earlier file is removed once the new one is set.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(WallpaperTest, ADesktopWithNoKnownWaySaysSoAndKeepsTheFile) {
    // With no current desktop named, no known way to set the wallpaper is found.
    sandbox_.Set("XDG_CURRENT_DESKTOP", std::nullopt);
    ASSERT_TRUE(RunWallpaper([](TWallpaperOptForm* d) { Press(d, "BitBtnOK"); }));
    const fs::path file = Folder() / "QKDesktop.bmp";
    // The picture is still saved, and the box names its path.
    EXPECT_TRUE(fs::exists(file));
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(boxes_.boxes[0].text.toStdString(),
              "No way to set the wallpaper on this desktop was found.\rThe picture is saved as \"" +
                  file.string() + "\"; set it as the wallpaper by hand.");
}

TEST_F(WallpaperTest, AFailedReplayWritesNothing) {
    ApplyStep("ButtonStar", 3);
    // Deleting the template of Star variant 3 makes the full-size replay fail when OK is pressed.
    fs::remove(TemplatePath(folder_.Path(), kStarKind, 3));
    ASSERT_TRUE(RunWallpaper([](TWallpaperOptForm* d) { Press(d, "BitBtnOK"); }));
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_TRUE(boxes_.boxes[0].text.startsWith(QStringLiteral("Cannot open file")))
        << boxes_.boxes[0].text.toStdString();
    // Nothing is written, and the background setting keeps its default.
    EXPECT_FALSE(fs::exists(Folder() / "QKDesktop.bmp"));
    EXPECT_EQ(Setting("picture-options"), "'zoom'");
}

TEST_F(WallpaperTest, OkWithNoStyleCheckedAsksForOne) {
    ASSERT_TRUE(RunWallpaper([&](TWallpaperOptForm* d) {
        for (const char* name : {"RadioButtonCenter", "RadioButtonTile", "RadioButtonStretch"}) {
            auto* radio = Child<QRadioButton>(d, name);
            // An exclusive group keeps one button checked, so exclusivity is lifted before all
            // three are unchecked.
            radio->group()->setExclusive(false);
            radio->setChecked(false);
        }
        Press(d, "BitBtnOK");
        // OK with no style keeps the dialog open; RunWallpaper closes it afterwards.
        EXPECT_TRUE(d->isVisible());
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].caption, QStringLiteral("Information"));
        EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("Please select an option for wallpaper!"));
        EXPECT_EQ(boxes_.boxes[0].owner, d);
    }));
    // No output folder was created.
    EXPECT_FALSE(fs::exists(Folder()));
}

}  // namespace
}  // namespace pa

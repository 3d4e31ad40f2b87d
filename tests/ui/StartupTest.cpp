// Start-up: the start picture taken into both panes, the Preset cells, and what happens when the
// picture or the templates are missing.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest/QTest>
#include <memory>

#include "UiFixtures.h"
#include "files/BmpCodec.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"

namespace pa {
namespace {

using test::SamePixels;
using uitest::Child;
using uitest::Shown;

// The returned unique_ptr owns the shown main window, so each test's window is destroyed when the
// test ends.
std::unique_ptr<TMainForm> OpenForm(const uitest::AppFolder& folder) {
    auto form = std::make_unique<TMainForm>(folder.Path());
    form->show();
    return form;
}

// The marker sits on the given family's button and on no other.
void ExpectMarkerOn(const TMainForm& form, EffectKind kind) {
    // A family's button carries the marker when its icon is non-null. Exactly the button whose
    // kind matches must have one.
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(std::string(f.button));
        EXPECT_EQ(!Child<QPushButton>(&form, std::string(f.button).c_str())->icon().isNull(), f.kind == kind);
    }
}

void ExpectCellsOf(const TMainForm& form, const Bitmap24& working, EffectKind kind, ColorValue colour,
                   const TemplateSource& templates) {
    // Every cell from 0 to kCellCount - 1 must show what ExpectedCell computes for that index from
    // the working picture, kind, edge colour and templates.
    for (int i = 0; i < kCellCount; ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        auto* cell = Child<TImageView>(&form, ("EffectCell" + std::to_string(i)).c_str());
        EXPECT_TRUE(SamePixels(Shown(cell), uitest::ExpectedCell(working, kind, i, colour, templates)));
    }
}

TEST(Startup, ShowsTheStartPictureAndThePresetCells) {
    uitest::BoxRecorder boxes;
    const uitest::AppFolder folder;
    const auto form = OpenForm(folder);
    // A normal start raises no message box.
    EXPECT_TRUE(boxes.boxes.empty());

    // The status bar names the start picture's full path under the folder.
    EXPECT_EQ(Child<QLabel>(form.get(), "StatusBar1Panel1")->text(),
              QStringLiteral("Open file: ") + QString::fromStdString(folder.Path().string()) +
                  QStringLiteral("/pic/default.jpg"));
    const Bitmap24 working = folder.WorkingPicture();
    // The working picture here is 400 x 266, and both panes sit at the origin with exactly that
    // size.
    ASSERT_EQ(working.Width(), 400);
    ASSERT_EQ(working.Height(), 266);
    // The screen pane and the preview pane show the same working picture at start.
    for (const char* pane : {"ImageScreen", "ImagePreview"}) {
        SCOPED_TRACE(pane);
        auto* image = Child<TImageView>(form.get(), pane);
        EXPECT_EQ(image->geometry(), QRect(0, 0, 400, 266));
        EXPECT_TRUE(SamePixels(Shown(image), working));
    }
    // The opened picture keeps the start picture as loaded, apart from the working copy.
    EXPECT_TRUE(SamePixels(form->State().OpenedPicture(), folder.LoadedStartPicture()));

    // Preset is the family chosen at start, with its marker and cells drawn.
    EXPECT_EQ(form->State().CurrentKind(), kPresetKind);
    ExpectMarkerOn(*form, kPresetKind);
    ExpectCellsOf(*form, working, kPresetKind, kDefaultEdgeColor, folder.Templates());
    // With nothing applied yet, apply, undo and redo are greyed both as buttons and as menu
    // actions.
    for (const char* name : {"BitBtnApply", "BitBtnUndo", "BitBtnReDo"})
        EXPECT_FALSE(Child<QPushButton>(form.get(), name)->isEnabled()) << name;
    for (const char* name : {"MenuApply", "MenuUnDo", "MenuRedo"})
        EXPECT_FALSE(Child<QAction>(form.get(), name)->isEnabled()) << name;
    EXPECT_FALSE(Child<QProgressBar>(form.get(), "suiProgressBar1")->isVisible());
}

TEST(Startup, WithoutTheStartPictureShowsItsErrorAndOpensEmpty) {
    uitest::BoxRecorder boxes;
    // An AppFolder built with no picture has no start picture file.
    const uitest::AppFolder folder(std::nullopt);
    const auto form = OpenForm(folder);

    // Exactly one box is expected: the missing picture is reported once.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const platform::MessageBoxRequest& box = boxes.boxes[0];
    EXPECT_EQ(box.caption, QStringLiteral("Error"));
    EXPECT_EQ(box.icon, platform::BoxIcon::Error);
    // The box has no owner window.
    EXPECT_EQ(box.owner, nullptr);
    // The path follows the message after a carriage return.
    EXPECT_EQ(box.text, QStringLiteral("Picture does not exists!\r") +
                            QString::fromStdString(folder.StartPicturePath().string()));

    // The window still opens, with both panes empty and the Preset cells built from an empty
    // bitmap.
    EXPECT_TRUE(form->isVisible());
    for (const char* pane : {"ImageScreen", "ImagePreview"})
        EXPECT_TRUE(Child<TImageView>(form.get(), pane)->size().isEmpty()) << pane;
    EXPECT_EQ(form->State().CurrentKind(), kPresetKind);
    ExpectCellsOf(*form, Bitmap24(), kPresetKind, kDefaultEdgeColor, folder.Templates());
}

TEST(Startup, ABrokenStartPictureShowsTheDecoderError) {
    uitest::BoxRecorder boxes;
    const uitest::AppFolder folder(std::nullopt);
    // A valid BMP is written where the start picture is expected, so the box carries the JPEG
    // decoder's own text instead of the missing-picture message.
    test::WriteBytes(folder.StartPicturePath(), EncodeBmp24(test::MakeGradient(7, 4)));
    const auto form = OpenForm(folder);

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("JPEG error #53: Not a JPEG file: starts with 0x42 0x4d"));
    // The failed load leaves the working picture empty while Preset stays current.
    EXPECT_TRUE(form->State().WorkingPicture().Empty());
    EXPECT_EQ(form->State().CurrentKind(), kPresetKind);
}

TEST(Startup, MissingPresetTemplatesLeaveTheWindowUsable) {
    uitest::BoxRecorder boxes;
    // The folder gets a 300 x 200 picture and the pair {kPresetKind, 0}, and the file the box
    // names ends in 1.gph.
    const uitest::AppFolder folder(test::MakeGradient(300, 200), {{kPresetKind, 0}});
    const auto form = OpenForm(folder);

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Error"));
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("Cannot open file \"")))
        << boxes.boxes[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("1.gph")));
    // A failed template load leaves no family current, and the progress bar is hidden again.
    EXPECT_EQ(form->State().CurrentKind(), kNoKind);
    EXPECT_FALSE(Child<QProgressBar>(form.get(), "suiProgressBar1")->isVisible());

    // A cell click before any family does nothing; a family button still works.
    const Bitmap24 preview = Shown(Child<TImageView>(form.get(), "ImagePreview"));
    // A cell click with no family current leaves the preview as it was and keeps Apply greyed.
    QTest::mouseClick(Child<TImageView>(form.get(), "EffectCell3"), Qt::LeftButton);
    EXPECT_TRUE(SamePixels(Shown(Child<TImageView>(form.get(), "ImagePreview")), preview));
    EXPECT_FALSE(Child<QPushButton>(form.get(), "BitBtnApply")->isEnabled());
    // Choosing a family afterwards works, sets the marker, and raises no new box.
    QTest::mouseClick(Child<QPushButton>(form.get(), "ButtonStar"), Qt::LeftButton);
    EXPECT_EQ(form->State().CurrentKind(), kStarKind);
    ExpectMarkerOn(*form, kStarKind);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

// The expected rectangles fit each picture into 400 x 267 and centre it. 800 x 600 becomes 356 x
// 267 at (400 - 356) / 2 = 22; 1000 x 300 becomes 400 x 120 at (267 - 120) / 2 = 73. A picture no
// larger than the area keeps its size.
TEST(Startup, PanesFitThePicture) {
    const struct {
        const char* name;
        int width, height;
        QRect want;
    } kCases[] = {
        {"800 x 600", 800, 600, {22, 0, 356, 267}},
        {"1000 x 300", 1000, 300, {0, 73, 400, 120}},
        {"400 x 268", 400, 268, {1, 0, 398, 267}},
        {"300 x 200 stays as it is", 300, 200, {50, 33, 300, 200}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own recorder, folder and window, so a box or picture from one case
        // cannot leak into the next.
        uitest::BoxRecorder boxes;
        const uitest::AppFolder folder(test::MakeGradient(c.width, c.height));
        const auto form = OpenForm(folder);
        const Bitmap24 working = folder.WorkingPicture();
        for (const char* pane : {"ImageScreen", "ImagePreview"}) {
            SCOPED_TRACE(pane);
            auto* image = Child<TImageView>(form.get(), pane);
            EXPECT_EQ(image->geometry(), c.want);
            EXPECT_TRUE(SamePixels(Shown(image), working));  // one screen pixel per picture pixel
        }
        // Fitting changes only what is shown: the opened picture keeps its full size.
        EXPECT_EQ(form->State().OpenedPicture().Width(), c.width);
        EXPECT_EQ(form->State().OpenedPicture().Height(), c.height);
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

// Without a picture the commands that take it out are greyed, and each says why where the user
// looks: the status bar while the item is under the pointer, and the button's tip.
TEST(Startup, WithoutAPictureTheCommandsThatNeedOneSayWhy) {
    uitest::BoxRecorder boxes;
    const uitest::AppFolder folder(std::nullopt);
    const auto form = OpenForm(folder);
    // The test relies on starting with no opened picture.
    ASSERT_TRUE(form->State().OpenedPicture().Empty());
    const struct {
        const char* action;
        const char* button;  // the button sharing the action, if any
        const char* why;
    } kCommands[] = {
        {"MenuSave", "BitBtnSave", "Open a picture first: there is nothing to save"},
        {"ActionWallPaper", "suiButtonWallPaper",
         "Open a picture first: there is nothing to put on the desktop"},
        {"MenuPrintPreview", nullptr, "Open a picture first: there is nothing to place on the page"},
        {"MenuPrint", nullptr, "Open a picture first: there is nothing to print"},
        {"MenuBatch", nullptr, "Apply a step first: then its steps can go to many photos"},
        {"MenuCopySteps", nullptr, "Apply a step first: then there are steps to copy"},
    };
    // Only the File menu's items are checked for the hover message; commands not in that menu are
    // checked only for their tips.
    QMenu* file = Child<QMenu>(form.get(), "MenuFile");
    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.action);
        auto* action = Child<QAction>(form.get(), c.action);
        EXPECT_FALSE(action->isEnabled());
        EXPECT_EQ(action->statusTip(), QString::fromLatin1(c.why));
        if (c.button) {
            auto* button = Child<QPushButton>(form.get(), c.button);
            EXPECT_FALSE(button->isEnabled());
            EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.why));
        }
        if (file->actions().contains(action)) {
            // The pointer on the greyed item of the open menu.
            file->popup(form->mapToGlobal(QPoint(0, 0)));
            QTest::mouseMove(file, file->actionGeometry(action).center());
            QCoreApplication::processEvents();
            EXPECT_EQ(form->statusBar()->currentMessage(), QString::fromLatin1(c.why));
            // The menu is closed so the next command's popup starts fresh.
            file->hide();
        }
    }
}

// The editor asked for a picture of its window where none can be written says why before it ends.
TEST(Startup, AScreenshotThatCannotBeWrittenSaysWhy) {
    const test::TempDir dir;
    // The editor's executable is expected beside the test binary.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/pellucidart");
    const struct {
        const char* name;
        std::filesystem::path file;
        int status;
        std::string err;
    } kCases[] = {
        {"a folder that is not there", dir.Path() / "no such folder" / "window.png", 1,
         "pellucidart: Cannot create file \"" + (dir.Path() / "no such folder" / "window.png").string() +
             "\". No such file or directory\n"},
        {"a writable folder", dir.Path() / "window.png", 0, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the editor draw its window without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        editor.setProcessEnvironment(env);
        editor.start(program, {QStringLiteral("--screenshot"), QString::fromStdString(c.file.string())});
        // The editor must end within a minute.
        ASSERT_TRUE(editor.waitForFinished(60000));
        EXPECT_EQ(editor.exitCode(), c.status);
        const std::string err = editor.readAllStandardError().toStdString();
        // On success the error output must contain no line marked with the program's prefix. On
        // failure the expected message must appear somewhere in it.
        if (c.err.empty())
            EXPECT_EQ(err.find("pellucidart:"), std::string::npos) << err;
        else
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
        // The screenshot file exists exactly when the editor exited with status 0.
        EXPECT_EQ(std::filesystem::exists(c.file), c.status == 0);
    }
}

}  // namespace
}  // namespace pa

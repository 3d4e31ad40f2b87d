// Apply, Undo and Redo through the window's buttons and menu items: what the panes show, the
// enabled states, the hidden listing, and the full-size replay behind Save with its progress bar.
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>

#include "EditorFixture.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "files/TemplateFile.h"

namespace pa {
namespace {

using test::SamePixels;
using uitest::Shown;

constexpr ColorValue kGreen = kDefaultEdgeColor;
constexpr int kBmp = 2;

class HistoryCommandsTest : public uitest::EditorTest {
  protected:
    void ExpectPanesShow(const Bitmap24& picture) {
        EXPECT_TRUE(SamePixels(Shown(Get<TImageView>("ImageScreen")), picture));
        EXPECT_TRUE(SamePixels(Shown(Get<TImageView>("ImagePreview")), picture));
    }
    Bitmap24 SavedBmp(const std::filesystem::path& path) {
        SaveAs(path, kBmp);
        return DecodeBmp(ReadWholeFile(path));
    }
    // Star 3, Preset 5 and Frame 1, each checked for the states Apply leaves.
    void ApplyThree() {
        for (const auto& [button, variant] :
             {std::pair("ButtonStar", 3), {"ButtonPreset", 5}, {"ButtonFrame", 1}}) {
            ApplyStep(button, variant);
            EXPECT_FALSE(ApplyOn());
            EXPECT_TRUE(UndoOn());
            EXPECT_FALSE(RedoOn());
        }
    }
    const std::vector<AppliedStep> kThree{
        {kStarKind, {.variant = 3, .value = std::nullopt, .edgeColor = kGreen}},
        {kPresetKind, {.variant = 5, .value = std::nullopt, .edgeColor = kGreen}},
        {kFrameKind, {.variant = 1, .value = std::nullopt, .edgeColor = kGreen}}};
};

TEST_F(HistoryCommandsTest, ApplyThreeThenUndoAll) {
    const Bitmap24 working = folder_.WorkingPicture();
    ApplyThree();
    const Bitmap24 third = form_->State().WorkingPicture();
    ExpectPanesShow(third);
    EXPECT_EQ(Listing().size(), 4u);

    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(UndoOn());
        Click("BitBtnUndo");
        EXPECT_TRUE(RedoOn());
        EXPECT_FALSE(ApplyOn());
    }
    EXPECT_FALSE(UndoOn());
    ExpectPanesShow(working);
    EXPECT_EQ(Listing().front(), "0,0,0,0 <<");
    // The cells are made again from the opened picture; the Frame family stays chosen.
    EXPECT_EQ(form_->State().CurrentKind(), kFrameKind);
    EXPECT_TRUE(SamePixels(Shown(Get<TImageView>("EffectCell4")),
                           uitest::ExpectedCell(working, kFrameKind, 4, kGreen, folder_.Templates())));
    // Save writes the picture as opened, at full size.
    EXPECT_TRUE(SamePixels(SavedBmp(out_.Path() / "none.bmp"), folder_.LoadedStartPicture()));
}

TEST_F(HistoryCommandsTest, UndoOneThenApplyDropsTheUndoneStep) {
    ApplyThree();
    Click("BitBtnUndo");
    ApplyStep("ButtonStar", 8);
    EXPECT_FALSE(RedoOn());
    EXPECT_TRUE(UndoOn());
    EXPECT_EQ(Listing(),
              (std::vector<std::string>{"0,0,0,0", "6,3,-1,32768", "1,5,-1,32768", "6,8,-1,32768 <<"}));
    EXPECT_TRUE(SamePixels(SavedBmp(out_.Path() / "new.bmp"),
                           Replayed({kThree[0], kThree[1], {kStarKind, 8, -1, kGreen}})));
}

TEST_F(HistoryCommandsTest, ApplyUndoRedoThroughTheEditMenu) {
    const Bitmap24 working = folder_.WorkingPicture();
    Click("ButtonStar");
    ClickCell(3);
    Trigger("MenuApply");
    const Bitmap24 applied = form_->State().WorkingPicture();
    EXPECT_TRUE(SamePixels(
        applied, uitest::ExpectedPreview(working, kStarKind, 3, kGreen, std::nullopt, folder_.Templates())));
    Trigger("MenuUnDo");
    ExpectPanesShow(working);
    EXPECT_FALSE(UndoOn());
    EXPECT_TRUE(RedoOn());
    Trigger("MenuRedo");
    ExpectPanesShow(applied);
    EXPECT_FALSE(RedoOn());
    EXPECT_TRUE(UndoOn());
    EXPECT_FALSE(ApplyOn());
    EXPECT_EQ(Listing(), (std::vector<std::string>{"0,0,0,0", "6,3,-1,32768 <<"}));
}

TEST_F(HistoryCommandsTest, ListingAfterOneStarStep) {
    auto* memo = Get<QWidget>("Memo1");
    EXPECT_TRUE(Listing().empty());  // written by Apply, Undo and Redo only
    ApplyStep("ButtonStar", 3);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"0,0,0,0", "6,3,-1,32768 <<"}));
    EXPECT_FALSE(memo->isVisible());
}

TEST_F(HistoryCommandsTest, ArtVariant7AtMinus40ReplaysWithMinus40AtFullSize) {
    Click("ButtonArt");
    ClickCell(7);
    auto* slider = Get<QSlider>("TrackBarValue");
    ASSERT_TRUE(slider->isVisible());
    slider->setValue(-40);
    Click("BitBtnApply");
    ApplyStep("ButtonPreset", 2);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"0,0,0,0", "4,7,-40,32768", "1,2,-1,32768 <<"}));
    const Bitmap24 saved = SavedBmp(out_.Path() / "art.bmp");
    EXPECT_EQ(saved.Width(), 600);
    EXPECT_EQ(saved.Height(), 400);
    EXPECT_TRUE(SamePixels(saved, Replayed({{kArtKind, 7, -40, kGreen}, {kPresetKind, 2, -1, kGreen}})));
}

// A slider drag while Save replays must not reach the step Apply records later: the preview
// could not follow it. Every control that changes the workspace is off meanwhile.
TEST_F(HistoryCommandsTest, ControlsAreOffDuringASaveAndApplyRecordsWhatWasShown) {
    Click("ButtonArt");
    ClickCell(7);
    auto* slider = Get<QSlider>("TrackBarValue");
    ASSERT_TRUE(slider->isVisible());
    const Bitmap24 shown = form_->State().PreviewPicture();
    std::vector<std::string> onDuringSave;
    QTimer::singleShot(0, form_.get(), [&] {
        for (const char* name : {"BitBtnApply", "BitBtnUndo", "BitBtnOpen", "BitBtnSave", "ButtonArt",
                                 "ButtonStar", "TrackBarValue", "ColorBoxEdge", "EffectCell3"})
            if (Get<QWidget>(name)->isEnabled()) onDuringSave.push_back(name);
        for (const char* name : {"MenuApply", "MenuOpen", "MenuSave", "MenuArt", "MenuEdge"})
            if (Get<QAction>(name)->isEnabled()) onDuringSave.push_back(name);
        slider->setValue(200);  // a drag that the disabled slider might still pass on
    });
    SaveAs(out_.Path() / "during.bmp", kBmp);
    EXPECT_TRUE(onDuringSave.empty()) << onDuringSave.front();
    EXPECT_EQ(slider->value(), 50);
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_TRUE(ApplyOn());
    Click("BitBtnApply");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"0,0,0,0", "4,7,50,32768 <<"}));
    EXPECT_TRUE(SamePixels(form_->State().WorkingPicture(), shown));
}

TEST_F(HistoryCommandsTest, SaveAfterUndoWritesTheStepsUpToTheCurrentOne) {
    ApplyThree();
    Click("BitBtnUndo");
    EXPECT_TRUE(SamePixels(SavedBmp(out_.Path() / "two.bmp"), Replayed({kThree[0], kThree[1]})));
    EXPECT_EQ(Listing().size(), 4u);  // Save leaves the history as it was
    EXPECT_TRUE(RedoOn());
}

TEST_F(HistoryCommandsTest, ReplayMovesTheProgressBarThenHidesIt) {
    ApplyThree();
    auto* bar = Get<QProgressBar>("suiProgressBar1");
    std::vector<int> positions;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->maximum(), 2);
        positions.push_back(value);
    });
    SaveAs(out_.Path() / "three.bmp", kBmp);
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(boxes_.boxes.empty());
}

// A template that goes missing after its step was applied: the Save is abandoned with an error box,
// no file is written or spoilt, and the history and panes stay as they were.
TEST_F(HistoryCommandsTest, ReplayFailureMidwayAbandonsTheSave) {
    ApplyThree();
    const std::filesystem::path missing = TemplatePath(folder_.Path(), kPresetKind, 5);
    std::filesystem::remove(missing);
    const Bitmap24 working = form_->State().WorkingPicture();
    const std::vector<std::string> listing = Listing();
    const std::filesystem::path existing = out_.Path() / "old.bmp";
    test::WriteBytes(existing, {'o', 'l', 'd'});

    const struct {
        const char* name;
        std::filesystem::path target;
        bool existed;
    } kTargets[] = {{"a new file", out_.Path() / "new.bmp", false}, {"over an old file", existing, true}};
    for (const auto& t : kTargets) {
        SCOPED_TRACE(t.name);
        boxes_.boxes.clear();
        SaveAs(t.target, kBmp);
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].caption, QStringLiteral("Error"));
        EXPECT_TRUE(boxes_.boxes[0].text.startsWith(
            QStringLiteral("Cannot open file \"%1\".").arg(QString::fromStdString(missing.string()))))
            << boxes_.boxes[0].text.toStdString();
        EXPECT_FALSE(Get<QProgressBar>("suiProgressBar1")->isVisible());
        EXPECT_EQ(std::filesystem::exists(t.target), t.existed);
        if (t.existed) {
            EXPECT_EQ(ReadWholeFile(t.target), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
        }
        EXPECT_EQ(Listing(), listing);
        EXPECT_TRUE(UndoOn());
        EXPECT_FALSE(RedoOn());
        ExpectPanesShow(working);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_.Path()), {}), 1);  // no stray temporary
}

// While a replay or a fill lets the window handle events, Apply, Undo, Redo and Open do nothing,
// and every other command is off.
TEST_F(HistoryCommandsTest, NoHistoryCommandWhileALongLoopRuns) {
    ApplyThree();
    Click("BitBtnUndo");  // Redo can run
    const std::vector<std::string> listing = Listing();
    const Bitmap24 working = form_->State().WorkingPicture();
    const struct {
        const char* name;
        std::function<void()> loop;
    } kLoops[] = {
        {"replay", [&] { Click("BitBtnSave"); }},
        {"fill", [&] { Click("ButtonStar"); }},
    };
    for (const auto& loop : kLoops) {
        SCOPED_TRACE(loop.name);
        ClickCell(2);
        ASSERT_TRUE(ApplyOn());
        int opens = 0, tried = 0;
        const uitest::FileDialogAnswer answer([&](platform::FileDialog& dialog) -> std::optional<QString> {
            if (dialog.DialogKind() == platform::FileDialog::Kind::Open) ++opens;
            dialog.ChooseType(kBmp);
            return QString::fromStdString((out_.Path() / "during.bmp").string());
        });
        auto* bar = Get<QProgressBar>("suiProgressBar1");
        std::vector<std::string> onMidway;
        const QMetaObject::Connection midway =
            QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int v) {
                if (v != 1) return;
                ++tried;
                // Every other command waits too: each would replay, open a dialog over the loop or
                // hand on steps that may still change.
                for (const char* command :
                     {"MenuPaperSetting", "MenuPrintPreview", "MenuPrint", "ActionWallPaper", "MenuBatch",
                      "MenuCopySteps", "MenuUpdates", "MenuSave", "MenuArt"})
                    if (Get<QAction>(command)->isEnabled()) onMidway.push_back(command);
                for (const char* control : {"suiButtonWallPaper", "BitBtnSave", "ButtonStar", "EffectCell4"})
                    if (Get<QWidget>(control)->isEnabled()) onMidway.push_back(control);
                for (const char* command : {"MenuApply", "MenuUnDo", "MenuRedo", "MenuOpen"})
                    Trigger(command);
                Click("BitBtnUndo");
            });
        loop.loop();
        QObject::disconnect(midway);
        EXPECT_EQ(tried, 1);
        EXPECT_TRUE(onMidway.empty()) << onMidway.front();
        EXPECT_EQ(opens, 0);
        EXPECT_EQ(Listing(), listing);
        EXPECT_TRUE(SamePixels(form_->State().WorkingPicture(), working));
        EXPECT_TRUE(boxes_.boxes.empty());
    }
    EXPECT_TRUE(
        SamePixels(DecodeBmp(ReadWholeFile(out_.Path() / "during.bmp")), Replayed({kThree[0], kThree[1]})));
}

}  // namespace
}  // namespace pa

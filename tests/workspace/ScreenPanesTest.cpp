// The panes at their size on the screen: on a doubled screen or in a grown window the source pane,
// preview and cells are made from the picture itself at that size, while the working picture,
// preview, history and (at 400 x 267 and scale 1) everything shown stay exactly as before.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "effects/Pixels.h"
#include "workspace/Replay.h"
#include "workspace/Workspace.h"

namespace pa {
namespace {

using test::MakeGradient;
using test::SamePixels;

class ScreenPanesTest : public ::testing::Test {
  protected:
    ScreenPanesTest() {
        for (const Family& f : kFamilies)
            for (int v = 0; v < 10; ++v) {
                templates_.Put(f.kind, v, "", MakeGradient(5 + v, 4 + f.kind % 3));
                templates_.Put(f.kind, v, "m", MakeGradient(4 + f.kind % 5, 6 + v % 2));
            }
        for (Workspace* w : {&plain_, &screen_}) w->InstallPicture(MakeGradient(1200, 800));
    }
    // The same user actions on both workspaces.
    void Both(const std::function<void(Workspace&)>& act) {
        act(plain_);
        act(screen_);
    }
    void ExpectSameEdit() {
        EXPECT_TRUE(SamePixels(screen_.WorkingPicture(), plain_.WorkingPicture()));
        EXPECT_TRUE(SamePixels(screen_.PreviewPicture(), plain_.PreviewPicture()));
        EXPECT_EQ(screen_.History().ListingLines(), plain_.History().ListingLines());
    }
    // The opened picture at `size` with the steps up to the current one, as the screen's source pane.
    Bitmap24 ScreenSource(const Workspace& w, int width, int height) {
        return ReplaySteps(StretchNearest(w.OpenedPicture(), width, height), w.History().AppliedSteps(),
                           templates_);
    }

    test::FakeTemplates templates_;
    Workspace plain_{templates_}, screen_{templates_};
};

TEST_F(ScreenPanesTest, AtTheLayoutSizeAndScaleOneTheScreenShowsTheWorkingPictures) {
    ASSERT_TRUE(screen_.SetScreenPanes(kPaneWidth, kPaneHeight, 1.0));
    screen_.FillEffectCells(kSketchKind);
    screen_.ClickCell(3);
    EXPECT_EQ(&screen_.ScreenWorkingPicture(), &screen_.WorkingPicture());
    EXPECT_EQ(&screen_.ScreenPreviewPicture(), &screen_.PreviewPicture());
    EXPECT_EQ(screen_.ScreenPaneRect(), (PaneRect{0, 0, 400, 266}));
    EXPECT_EQ(screen_.Cell(0).Width(), kCellWidth);
}

TEST_F(ScreenPanesTest, OnADoubledScreenPanesAndCellsAreMadeAtDeviceSize) {
    ASSERT_TRUE(screen_.SetScreenPanes(kPaneWidth, kPaneHeight, 2.0));
    EXPECT_EQ(screen_.ScreenPaneRect(), (PaneRect{0, 0, 400, 266}));
    EXPECT_TRUE(
        SamePixels(screen_.ScreenWorkingPicture(), StretchNearest(screen_.OpenedPicture(), 800, 532)));

    Both([](Workspace& w) {
        w.FillEffectCells(kArtKind);
        w.ClickCell(4);
        w.SetSliderPosition(3);
    });
    ExpectSameEdit();
    Bitmap24 cell = StretchNearest(screen_.ScreenWorkingPicture(), 300, 300);
    ApplyEffect(cell, kArtKind, {.variant = 0, .value = std::nullopt, .edgeColor = kDefaultEdgeColor},
                templates_);
    EXPECT_TRUE(SamePixels(screen_.Cell(0), cell));
    Bitmap24 preview = screen_.ScreenWorkingPicture();
    ApplyEffect(preview, kArtKind, {.variant = 4, .value = 3, .edgeColor = kDefaultEdgeColor}, templates_);
    EXPECT_TRUE(SamePixels(screen_.ScreenPreviewPicture(), preview));

    Both([](Workspace& w) { w.Apply(); });
    ExpectSameEdit();
    EXPECT_TRUE(SamePixels(screen_.ScreenWorkingPicture(), preview));
    Both([](Workspace& w) {
        w.FillEffectCells(kSketchKind);
        w.ClickCell(1);
        w.Apply();
        w.Undo();
    });
    ExpectSameEdit();
    EXPECT_TRUE(SamePixels(screen_.ScreenWorkingPicture(), ScreenSource(screen_, 800, 532)));
    EXPECT_TRUE(SamePixels(screen_.ScreenPreviewPicture(), screen_.ScreenWorkingPicture()));
    Both([](Workspace& w) { w.Redo(); });
    ExpectSameEdit();
    EXPECT_TRUE(SamePixels(screen_.ScreenWorkingPicture(), ScreenSource(screen_, 800, 532)));
}

// Undo and Redo show the pictures made before rather than making them again: a step of random
// scatter comes back exactly as it was drawn.
TEST_F(ScreenPanesTest, UndoAndRedoComeBackToThePicturesAlreadyMade) {
    ASSERT_TRUE(screen_.SetScreenPanes(kPaneWidth, kPaneHeight, 2.0));
    screen_.FillEffectCells(kArtKind);
    screen_.ClickCell(2);  // Scatter: a new pattern on every render
    screen_.Apply();
    const Bitmap24 scattered = screen_.ScreenWorkingPicture();
    screen_.Undo();
    EXPECT_TRUE(
        SamePixels(screen_.ScreenWorkingPicture(), StretchNearest(screen_.OpenedPicture(), 800, 532)));
    screen_.Redo();
    EXPECT_TRUE(SamePixels(screen_.ScreenWorkingPicture(), scattered));
    // A new step drops the one that could be redone.
    screen_.Undo();
    screen_.FillEffectCells(kSketchKind);
    screen_.ClickCell(1);
    screen_.Apply();
    EXPECT_TRUE(SamePixels(screen_.ScreenWorkingPicture(), ScreenSource(screen_, 800, 532)));
    screen_.Undo();
    screen_.Redo();
    EXPECT_TRUE(SamePixels(screen_.ScreenWorkingPicture(), ScreenSource(screen_, 800, 532)));
}

// A grown window: the panes take the picture at their size; the cells keep theirs, exactly.
TEST_F(ScreenPanesTest, GrownPanesShowThePictureAtTheirSizeAndTheCellsStayAsTheyAre) {
    Both([](Workspace& w) {
        w.FillEffectCells(kStarKind);
        w.ClickCell(2);
        w.Apply();
    });
    ASSERT_TRUE(screen_.SetScreenPanes(700, 467, 1.0));
    EXPECT_EQ(screen_.ScreenPaneRect(), (PaneRect{0, 0, 700, 466}));
    EXPECT_TRUE(SamePixels(screen_.ScreenWorkingPicture(), ScreenSource(screen_, 700, 466)));
    Both([](Workspace& w) {
        w.FillEffectCells(kSketchKind);
        w.ClickCell(5);
    });
    ExpectSameEdit();
    for (int i = 0; i < kCellCount; ++i) EXPECT_TRUE(SamePixels(screen_.Cell(i), plain_.Cell(i))) << i;
    Bitmap24 preview = ScreenSource(screen_, 700, 466);
    ApplyEffect(preview, kSketchKind, {.variant = 5, .value = std::nullopt, .edgeColor = kDefaultEdgeColor},
                templates_);
    EXPECT_TRUE(SamePixels(screen_.ScreenPreviewPicture(), preview));

    // Back to the layout size: the working pictures again.
    ASSERT_TRUE(screen_.SetScreenPanes(kPaneWidth, kPaneHeight, 1.0));
    EXPECT_EQ(&screen_.ScreenPreviewPicture(), &screen_.PreviewPicture());
}

TEST_F(ScreenPanesTest, ASmallPictureIsNotEnlargedInAGrownPane) {
    screen_.InstallPicture(MakeGradient(120, 80));
    ASSERT_TRUE(screen_.SetScreenPanes(800, 534, 1.0));
    EXPECT_EQ(screen_.ScreenPaneRect(), (PaneRect{340, 227, 120, 80}));
    EXPECT_TRUE(SamePixels(screen_.ScreenWorkingPicture(), screen_.OpenedPicture()));
}

}  // namespace
}  // namespace pa

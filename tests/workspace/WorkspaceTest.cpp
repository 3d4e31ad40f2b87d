/*
 * Tests the workspace without a window: installing a picture fits a working copy to the pane, a
 * fill renders every cell of a family with progress ticks, a click renders the full-size preview
 * and enables Apply, and the Art slider and edge colour box show or hide by family and variant.
 * Expected pixels come from StretchNearest and ApplyEffect run separately on fake templates, so
 * each check compares against a known render. Several tests issue commands from inside a fill's
 * progress callback, or make templates fail, and expect the workspace to refuse or throw while
 * keeping its family, cells, preview and Apply state as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures.h"
#include "effects/Pixels.h"
#include "workspace/Workspace.h"

namespace pa {
namespace {

using test::FakeTemplates;
using test::MakeGradient;
using test::SamePixels;

// Templates of every template family, small and each different; `missing` leaves some out.
FakeTemplates MakeTemplates(const std::vector<std::pair<int, int>>& missing = {}) {
    // Every family in kFamilies gets a full template and an "m" template for variants 0 to 9,
    // unless its (kind, variant) pair is listed in missing; for example, {{kStarKind, 5}} leaves
    // out only Star 5.
    FakeTemplates templates;
    for (const Family& f : kFamilies)
        for (int v = 0; v < 10; ++v) {
            if (std::find(missing.begin(), missing.end(), std::pair(f.kind, v)) != missing.end()) continue;
            templates.Put(f.kind, v, "", MakeGradient(5 + v, 4 + f.kind % 3));
            templates.Put(f.kind, v, "m", MakeGradient(4 + f.kind % 5, 6 + v % 2));
        }
    return templates;
}

// What the engine renders for a cell: the working picture squeezed to 150 x 150, then the variant.
Bitmap24 ExpectedCell(const Bitmap24& working, EffectKind kind, int variant, ColorValue colour,
                      const TemplateSource& templates) {
    // The copy is stretched to exactly the cell size whatever the picture's shape, and the variant
    // is rendered with no parameter value.
    Bitmap24 cell = StretchNearest(working, kCellWidth, kCellHeight);
    ApplyEffect(cell, kind, {.variant = variant, .value = std::nullopt, .edgeColor = colour}, templates);
    return cell;
}

// No picture is installed, so each test either installs one or checks the empty start.
class WorkspaceTest : public ::testing::Test {
  protected:
    FakeTemplates templates_ = MakeTemplates();
    Workspace workspace_{templates_};
};

TEST_F(WorkspaceTest, StartsEmptyWithNoFamily) {
    EXPECT_TRUE(workspace_.WorkingPicture().Empty());
    EXPECT_EQ(workspace_.CurrentKind(), kNoKind);
    EXPECT_FALSE(workspace_.CanApply());
    EXPECT_EQ(workspace_.EdgeColor(), 0x008000u);
    EXPECT_FALSE(workspace_.ColorBoxVisible());
    EXPECT_FALSE(workspace_.Slider().visible);
    // Cells already exist at the full cell size before any fill.
    for (int i = 0; i < kCellCount; ++i) {
        EXPECT_EQ(workspace_.Cell(i).Width(), kCellWidth);
        EXPECT_EQ(workspace_.Cell(i).Height(), kCellHeight);
    }
}

// Kinds outside the family table, including kBaseKind and kNoKind, are refused and leave the Star
// family and its first cell as they were.
TEST_F(WorkspaceTest, KindsOutsideTheFamilyTableAreRefused) {
    workspace_.InstallPicture(MakeGradient(40, 30));
    ASSERT_TRUE(workspace_.FillEffectCells(kStarKind));
    const Bitmap24 starCell = workspace_.Cell(0);
    for (EffectKind kind : {kBaseKind, kNoKind, 16}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(workspace_.FillEffectCells(kind));
        EXPECT_EQ(workspace_.CurrentKind(), kStarKind);
        EXPECT_TRUE(SamePixels(workspace_.Cell(0), starCell));
    }
}

TEST_F(WorkspaceTest, InstallPictureKeepsTheOpenedPictureAndFitsTheWorkingOne) {
    // Each case is compared against FitImageToPane's own answer, so the checks hold whatever
    // rectangle it returns for the pane.
    const struct {
        const char* name;
        int width, height;
    } kCases[] = {{"larger", 800, 600}, {"wide", 1000, 300}, {"one row too tall", 400, 268}, {"small", 7, 4}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Bitmap24 picture = MakeGradient(c.width, c.height);
        ASSERT_TRUE(workspace_.InstallPicture(picture));
        const PaneRect fit = FitImageToPane(c.width, c.height, kPaneWidth, kPaneHeight);
        // The opened picture is kept unchanged at full size; only the working copy is stretched to
        // the fitted rectangle, and the preview starts out as that copy.
        EXPECT_TRUE(SamePixels(workspace_.OpenedPicture(), picture));
        EXPECT_TRUE(SamePixels(workspace_.WorkingPicture(), StretchNearest(picture, fit.width, fit.height)));
        EXPECT_TRUE(SamePixels(workspace_.PreviewPicture(), workspace_.WorkingPicture()));
        EXPECT_EQ(workspace_.ScreenRect(), fit);
        EXPECT_EQ(workspace_.PreviewRect(), fit);
    }
}

// The photo's metadata stays beside the picture as opened, whatever the edit, for Save to write back;
// a new picture brings its own (none for a BMP file), and one refused during a fill changes nothing.
TEST_F(WorkspaceTest, TheOpenedPhotosMetadataStaysWithIt) {
    PictureMetadata camera;
    camera.exif = {'I', 'I', 42, 0};
    camera.icc = {1, 2, 3};
    ASSERT_TRUE(workspace_.InstallPicture(MakeGradient(50, 40), camera));
    ASSERT_TRUE(workspace_.FillEffectCells(kPresetKind));
    ASSERT_TRUE(workspace_.ClickCell(2));
    ASSERT_TRUE(workspace_.Apply());
    EXPECT_EQ(workspace_.OpenedMetadata(), camera);
    ASSERT_TRUE(workspace_.FillEffectCells(kStarKind, [&](int done, int) {
        if (done == 4) {
            // Refused because a fill is running, so the metadata below is still the one from the
            // camera.
            EXPECT_FALSE(workspace_.InstallPicture(MakeGradient(9, 9)));
        }
    }));
    EXPECT_EQ(workspace_.OpenedMetadata(), camera);
    // Installed with no metadata, so the opened metadata becomes empty.
    ASSERT_TRUE(workspace_.InstallPicture(MakeGradient(9, 9)));
    EXPECT_TRUE(workspace_.OpenedMetadata().Empty());
}

// Each non-Art family is checked cell by cell against ExpectedCell, built from the same working
// picture with the default edge colour.
TEST_F(WorkspaceTest, FillRendersEachVariantOnTheSqueezedPicture) {
    workspace_.InstallPicture(MakeGradient(640, 480));
    for (const Family& f : kFamilies) {
        if (f.kind == kArtKind) continue;  // Scatter draws random numbers; Art has its own test
        SCOPED_TRACE(std::string(f.button));
        ASSERT_TRUE(workspace_.FillEffectCells(f.kind));
        EXPECT_EQ(workspace_.CurrentKind(), f.kind);
        for (int i = 0; i < kCellCount; ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            EXPECT_TRUE(SamePixels(workspace_.Cell(i), ExpectedCell(workspace_.WorkingPicture(), f.kind, i,
                                                                    kDefaultEdgeColor, templates_)));
        }
    }
}

// The Preset click makes Apply possible, so it is the Star fill below that must turn it off.
TEST_F(WorkspaceTest, FillReportsProgressAndChangesTheFamilyAtTheEnd) {
    workspace_.InstallPicture(MakeGradient(50, 40));
    ASSERT_TRUE(workspace_.FillEffectCells(kPresetKind));
    workspace_.ClickCell(3);
    ASSERT_TRUE(workspace_.CanApply());

    std::vector<std::pair<int, int>> ticks;
    // While the fill runs, the workspace is busy, the old family stays current, and only the
    // marked kind shows the new one.
    ASSERT_TRUE(workspace_.FillEffectCells(kStarKind, [&](int done, int total) {
        ticks.emplace_back(done, total);
        EXPECT_TRUE(workspace_.Busy());
        EXPECT_EQ(workspace_.CurrentKind(), kPresetKind);  // the old family holds until the end
        EXPECT_EQ(workspace_.MarkedKind(), kStarKind);
    }));
    std::vector<std::pair<int, int>> want;
    // Ticks run from 0 to kCellCount inclusive, one before each cell and one at the end, which
    // makes kCellCount + 1 ticks.
    for (int i = 0; i <= kCellCount; ++i) want.emplace_back(i, kCellCount);
    EXPECT_EQ(ticks, want);
    EXPECT_FALSE(workspace_.Busy());
    EXPECT_EQ(workspace_.CurrentKind(), kStarKind);
    EXPECT_EQ(workspace_.MarkedKind(), kStarKind);
    EXPECT_FALSE(workspace_.CanApply());
}

// Each command is tried at tick 4 of a Star fill and must be refused; the fill must still end with
// Star current, Apply off, the picture unchanged and every cell a correct Star render.
TEST_F(WorkspaceTest, CommandsFromInsideAFillAreIgnored) {
    const Bitmap24 picture = MakeGradient(50, 40);
    workspace_.InstallPicture(picture);
    ASSERT_TRUE(workspace_.FillEffectCells(kPresetKind));
    const struct {
        const char* name;
        std::function<bool()> command;
    } kCommands[] = {
        {"a second fill", [&] { return workspace_.FillEffectCells(kEdgeKind); }},
        {"a refresh", [&] { return workspace_.RefreshEffectCells(); }},
        {"a cell click", [&] { return workspace_.ClickCell(2); }},
        {"a new picture", [&] { return workspace_.InstallPicture(MakeGradient(9, 9)); }},
    };
    // A fresh fill runs for each command, so one refused command cannot hide another.
    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        ASSERT_TRUE(workspace_.FillEffectCells(kStarKind, [&](int done, int) {
            if (done == 4) {
                ++calls;
                EXPECT_FALSE(c.command());
            }
        }));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(workspace_.CurrentKind(), kStarKind);
        EXPECT_FALSE(workspace_.CanApply());
        EXPECT_TRUE(SamePixels(workspace_.OpenedPicture(), picture));
        for (int i = 0; i < kCellCount; ++i)
            EXPECT_TRUE(SamePixels(workspace_.Cell(i), ExpectedCell(workspace_.WorkingPicture(), kStarKind, i,
                                                                    kDefaultEdgeColor, templates_)));
    }
}

// Star 5 is missing, so the Star fill throws after tick 5, the tick before cell 5; the Preset
// family, its cells, the marked kind and Apply must all survive, and a later Edge fill must still
// work.
TEST(WorkspaceFailure, AMissingTemplateLeavesTheOldFamilyWhole) {
    const FakeTemplates templates = MakeTemplates({{kStarKind, 5}});
    Workspace workspace(templates);
    workspace.InstallPicture(MakeGradient(60, 30));
    ASSERT_TRUE(workspace.FillEffectCells(kPresetKind));
    ASSERT_TRUE(workspace.ClickCell(1));
    std::vector<Bitmap24> before;
    for (int i = 0; i < kCellCount; ++i) before.push_back(workspace.Cell(i));

    int lastTick = -1;
    EXPECT_THROW(workspace.FillEffectCells(kStarKind, [&](int done, int) { lastTick = done; }),
                 std::runtime_error);
    EXPECT_EQ(lastTick, 5);
    EXPECT_FALSE(workspace.Busy());
    EXPECT_EQ(workspace.CurrentKind(), kPresetKind);
    EXPECT_EQ(workspace.MarkedKind(), kPresetKind);
    EXPECT_TRUE(workspace.CanApply());
    for (int i = 0; i < kCellCount; ++i)
        EXPECT_TRUE(SamePixels(workspace.Cell(i), before[std::size_t(i)])) << i;
    // Still usable.
    EXPECT_TRUE(workspace.FillEffectCells(kEdgeKind));
    EXPECT_EQ(workspace.CurrentKind(), kEdgeKind);
}

// Templates that can vanish after the cells were made, as a file deleted behind the program's back.
class VanishingTemplates : public TemplateSource {
  public:
    // Forwards to inner_ until gone is set, then throws on every Load; inner_ is held by
    // reference, so the wrapped source must outlive this object.
    explicit VanishingTemplates(const TemplateSource& inner) : inner_(inner) {}
    TemplatePicture Load(int kind, int variant, std::string_view prefix) const override {
        if (gone) throw std::runtime_error("Cannot open file \"gone\". No such file or directory");
        return inner_.Load(kind, variant, prefix);
    }
    bool gone = false;

  private:
    const TemplateSource& inner_;
};

// With the templates gone, the click on cell 4 throws, and the preview, the current variant 1,
// Apply and busy all stay as they were after the click on cell 1.
TEST(WorkspaceFailure, AMissingTemplateForThePreviewChangesNothing) {
    const FakeTemplates all = MakeTemplates();
    VanishingTemplates templates(all);
    Workspace workspace(templates);
    workspace.InstallPicture(MakeGradient(60, 30));
    ASSERT_TRUE(workspace.FillEffectCells(kStarKind));
    ASSERT_TRUE(workspace.ClickCell(1));
    const Bitmap24 preview = workspace.PreviewPicture();

    templates.gone = true;
    EXPECT_THROW(workspace.ClickCell(4), std::runtime_error);
    EXPECT_TRUE(SamePixels(workspace.PreviewPicture(), preview));
    EXPECT_EQ(workspace.CurrentVariant(), 1);
    EXPECT_TRUE(workspace.CanApply());
    EXPECT_FALSE(workspace.Busy());
}

TEST_F(WorkspaceTest, ClickingBeforeAnyFamilyDoesNothing) {
    workspace_.InstallPicture(MakeGradient(30, 20));
    const Bitmap24 preview = workspace_.PreviewPicture();
    EXPECT_FALSE(workspace_.ClickCell(4));
    EXPECT_FALSE(workspace_.CanApply());
    EXPECT_TRUE(SamePixels(workspace_.PreviewPicture(), preview));
}

// The preview is the frame drawn on the full working picture, not on a stretched cell, and a frame
// needs neither the slider nor the colour box.
TEST_F(WorkspaceTest, ClickRendersThePreviewAndEnablesApply) {
    workspace_.InstallPicture(MakeGradient(500, 300));
    ASSERT_TRUE(workspace_.FillEffectCells(kFrameKind));
    ASSERT_TRUE(workspace_.ClickCell(6));
    Bitmap24 want = workspace_.WorkingPicture();
    ApplyEffect(want, kFrameKind, {.variant = 6, .value = std::nullopt, .edgeColor = kDefaultEdgeColor},
                templates_);
    EXPECT_TRUE(SamePixels(workspace_.PreviewPicture(), want));
    EXPECT_EQ(workspace_.CurrentVariant(), 6);
    EXPECT_TRUE(workspace_.CanApply());
    EXPECT_FALSE(workspace_.Slider().visible);
    EXPECT_FALSE(workspace_.ColorBoxVisible());
}

// Art variant 7 starts the slider at 50 and variant 6 at 20, within -255 to 255; a position past
// the range is held at its end, so 900 becomes 255, and variant 0 hides the slider and refuses
// moves.
TEST_F(WorkspaceTest, ArtSliderFollowsTheClickedVariant) {
    workspace_.InstallPicture(MakeGradient(120, 90));
    ASSERT_TRUE(workspace_.FillEffectCells(kArtKind));
    // Renders the expected preview from the working picture with the given slider value, or none.
    const auto preview = [&](int variant, std::optional<int> parameter) {
        Bitmap24 p = workspace_.WorkingPicture();
        ApplyEffect(p, kArtKind, {.variant = variant, .value = parameter, .edgeColor = kDefaultEdgeColor},
                    templates_);
        return p;
    };

    ASSERT_TRUE(workspace_.ClickCell(7));
    const SliderState& s = workspace_.Slider();
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.minimum, -255);
    EXPECT_EQ(s.maximum, 255);
    EXPECT_EQ(s.position, 50);
    EXPECT_TRUE(SamePixels(workspace_.PreviewPicture(), preview(7, 50)));

    EXPECT_TRUE(workspace_.SetSliderPosition(100));
    EXPECT_EQ(workspace_.Slider().position, 100);
    EXPECT_TRUE(SamePixels(workspace_.PreviewPicture(), preview(7, 100)));
    EXPECT_TRUE(workspace_.SetSliderPosition(900));  // kept within the range
    EXPECT_EQ(workspace_.Slider().position, 255);

    ASSERT_TRUE(workspace_.ClickCell(6));
    EXPECT_EQ(workspace_.Slider().position, 20);
    EXPECT_TRUE(SamePixels(workspace_.PreviewPicture(), preview(6, 20)));

    ASSERT_TRUE(workspace_.ClickCell(0));
    EXPECT_FALSE(workspace_.Slider().visible);
    EXPECT_FALSE(workspace_.SetSliderPosition(3));
    EXPECT_TRUE(SamePixels(workspace_.PreviewPicture(), preview(0, std::nullopt)));
}

// Edge shows the colour box, which a click keeps and the Star family hides; switching to a new
// family also hides the Art slider.
TEST_F(WorkspaceTest, AFamilyHidesTheParameterControls) {
    workspace_.InstallPicture(MakeGradient(120, 90));
    ASSERT_TRUE(workspace_.FillEffectCells(kArtKind));
    ASSERT_TRUE(workspace_.ClickCell(5));
    ASSERT_TRUE(workspace_.Slider().visible);
    ASSERT_TRUE(workspace_.FillEffectCells(kEdgeKind));
    EXPECT_FALSE(workspace_.Slider().visible);
    EXPECT_TRUE(workspace_.ColorBoxVisible());
    ASSERT_TRUE(workspace_.ClickCell(2));
    EXPECT_TRUE(workspace_.ColorBoxVisible());
    ASSERT_TRUE(workspace_.FillEffectCells(kStarKind));
    EXPECT_FALSE(workspace_.ColorBoxVisible());
}

// The refresh re-renders every Edge cell in red and turns Apply off; the last check makes sure
// that red and the default colour really give different cells, so the test cannot pass by
// accident.
TEST_F(WorkspaceTest, ANewEdgeColourRegeneratesTheCells) {
    workspace_.InstallPicture(MakeGradient(90, 200));
    ASSERT_TRUE(workspace_.FillEffectCells(kEdgeKind));
    ASSERT_TRUE(workspace_.ClickCell(3));
    const ColorValue red = 0x0000FF;
    workspace_.SetEdgeColor(red);
    ASSERT_TRUE(workspace_.RefreshEffectCells());
    EXPECT_FALSE(workspace_.CanApply());
    for (int i = 0; i < kCellCount; ++i)
        EXPECT_TRUE(SamePixels(workspace_.Cell(i),
                               ExpectedCell(workspace_.WorkingPicture(), kEdgeKind, i, red, templates_)))
            << i;
    EXPECT_FALSE(SamePixels(workspace_.Cell(0), ExpectedCell(workspace_.WorkingPicture(), kEdgeKind, 0,
                                                             kDefaultEdgeColor, templates_)));
}

// With no picture installed, the expected cell is a fresh Bitmap24 of cell size, which the test
// name calls black, with the Preset variant rendered on it.
TEST_F(WorkspaceTest, AnEmptyPictureFillsFromABlackCell) {
    ASSERT_TRUE(workspace_.FillEffectCells(kPresetKind));
    for (int i = 0; i < kCellCount; ++i) {
        Bitmap24 want(kCellWidth, kCellHeight);
        ApplyEffect(want, kPresetKind, {.variant = i, .value = std::nullopt, .edgeColor = kDefaultEdgeColor},
                    templates_);
        EXPECT_TRUE(SamePixels(workspace_.Cell(i), want)) << i;
    }
}

// With no family there is nothing to refresh, so the call is refused and no family gets chosen.
TEST_F(WorkspaceTest, RefreshBeforeAnyFamilyDoesNothing) {
    EXPECT_FALSE(workspace_.RefreshEffectCells());
    EXPECT_EQ(workspace_.CurrentKind(), kNoKind);
}

}  // namespace
}  // namespace pa

// Apply, Undo, Redo and the full-size replay on the workspace, without a window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "effects/Pixels.h"
#include "workspace/Workspace.h"

namespace pa {
namespace {

using test::FakeTemplates;
using test::MakeGradient;
using test::SamePixels;

// Gives each of the four template families used by these steps a full template and an "m" template
// for every cell, sized from kind and variant so that no two look alike; for variant 2 the full
// template is MakeGradient(7, 4 + kind % 3).
FakeTemplates MakeTemplates() {
    FakeTemplates templates;
    for (EffectKind kind : {kPresetKind, kStarKind, kEdgeKind, kFrameKind})
        for (int v = 0; v < kCellCount; ++v) {
            templates.Put(kind, v, "", MakeGradient(5 + v, 4 + kind % 3));
            templates.Put(kind, v, "m", MakeGradient(4 + kind % 5, 6 + v % 2));
        }
    return templates;
}

// The working picture with the variant rendered on it, as the preview shows it.
Bitmap24 Rendered(const Bitmap24& working, EffectKind kind, int variant, ColorValue colour,
                  std::optional<int> parameter, const TemplateSource& templates) {
    // Renders on a copy, so the caller's working picture stays as it was and can serve as the
    // start of several expected pictures.
    Bitmap24 picture = working;
    ApplyEffect(picture, kind, {.variant = variant, .value = parameter, .edgeColor = colour}, templates);
    return picture;
}

// Each test starts with opened_ installed, so the history holds only its base until a test applies
// a step.
class WorkspaceHistoryTest : public ::testing::Test {
  protected:
    // The body runs after every member is built, so opened_ already exists here even though it is
    // declared after workspace_.
    WorkspaceHistoryTest() { workspace_.InstallPicture(opened_); }

    // Chooses the family, clicks the cell and applies it.
    void ApplyStep(EffectKind kind, int variant) {
        // ASSERT_TRUE inside a void helper returns only from ApplyStep, so a failed step does not
        // stop the calling test; the failure shows up again in that test's later checks.
        ASSERT_TRUE(workspace_.FillEffectCells(kind));
        ASSERT_TRUE(workspace_.ClickCell(variant));
        ASSERT_TRUE(workspace_.Apply());
    }
    // A shown picture must be both the working picture and the preview; after Apply, Undo or Redo
    // the two are expected to match.
    void ExpectShows(const Bitmap24& picture) {
        EXPECT_TRUE(SamePixels(workspace_.WorkingPicture(), picture));
        EXPECT_TRUE(SamePixels(workspace_.PreviewPicture(), picture));
    }

    // Declared before workspace_ so it exists when the workspace is built from it;
    // AFailingReplayChangesNothing reassigns it in place and expects the workspace to see the new
    // templates.
    FakeTemplates templates_ = MakeTemplates();
    Workspace workspace_{templates_};
    const Bitmap24 opened_ = MakeGradient(61, 37);
};

TEST_F(WorkspaceHistoryTest, ApplyRecordsThePreviewedStep) {
    // Each row gives the step, the slider move before Apply (none leaves the cell's start value)
    // and the value the history should record, with -1 meaning no value at all: Art 7 left
    // untouched records 50, while Art 0 and the template families record none.
    const struct {
        const char* name;
        EffectKind kind;
        int variant;
        std::optional<int> slider;  // moved to this position before Apply
        ColorValue colour;
        int wantValue;
    } kCases[] = {
        {"Star, no slider", kStarKind, 3, std::nullopt, kDefaultEdgeColor, -1},
        {"Preset, no slider", kPresetKind, 0, std::nullopt, kDefaultEdgeColor, -1},
        {"Art 7 moved to -40", kArtKind, 7, -40, kDefaultEdgeColor, -40},
        {"Art 7 left at its start", kArtKind, 7, std::nullopt, kDefaultEdgeColor, 50},
        {"Art 0 has no slider", kArtKind, 0, std::nullopt, kDefaultEdgeColor, -1},
        {"Edge in red", kEdgeKind, 4, std::nullopt, 0x0000FF, -1},
    };
    // Installing opened_ again empties the history, so each case expects exactly one step.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(workspace_.InstallPicture(opened_));
        const Bitmap24 before = workspace_.WorkingPicture();
        // The colour is set before the fill, and the recorded step must carry it; only the Edge
        // row differs from the default.
        workspace_.SetEdgeColor(c.colour);
        ASSERT_TRUE(workspace_.FillEffectCells(c.kind));
        ASSERT_TRUE(workspace_.ClickCell(c.variant));
        if (c.slider) {
            ASSERT_TRUE(workspace_.SetSliderPosition(*c.slider));
        }
        // Taken before Apply, since Apply must turn exactly this preview into both the working
        // picture and the stored step picture.
        const Bitmap24 previewed = workspace_.PreviewPicture();

        ASSERT_TRUE(workspace_.Apply());
        const TQueueData& h = workspace_.History();
        ASSERT_EQ(h.StepCount(), 1u);
        const AppliedStep& s = h.Current().step;
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.values.variant, c.variant);
        EXPECT_EQ(s.values.value.value_or(-1), c.wantValue);
        EXPECT_EQ(s.values.edgeColor, c.colour);
        ExpectShows(previewed);
        EXPECT_TRUE(SamePixels(h.Current().picture, previewed));
        // Base holds the picture as it was before the step, here the reinstalled opened_ as fitted
        // to the pane.
        EXPECT_TRUE(SamePixels(h.Base().picture, before));
        // Apply uses up the click: Apply is off, Undo is on, and with nothing undone there is
        // nothing to redo.
        EXPECT_FALSE(workspace_.CanApply());
        EXPECT_TRUE(workspace_.CanUndo());
        EXPECT_FALSE(workspace_.CanRedo());
        EXPECT_FALSE(workspace_.Apply());  // a second Apply needs a new click
    }
}

// Apply needs a cell clicked in the family that is shown now; with no family, or after a switch of
// family, it records nothing.
TEST_F(WorkspaceHistoryTest, ApplyNeedsAClickedCellOfTheCurrentFamily) {
    EXPECT_FALSE(workspace_.Apply());  // no family yet
    ASSERT_TRUE(workspace_.FillEffectCells(kStarKind));
    ASSERT_TRUE(workspace_.ClickCell(2));
    ASSERT_TRUE(workspace_.FillEffectCells(kPresetKind));  // the Star preview is stale now
    EXPECT_FALSE(workspace_.Apply());
    EXPECT_EQ(workspace_.History().StepCount(), 0u);
    EXPECT_FALSE(workspace_.CanUndo());
}

// Undo and Redo only move the current step through the stored pictures; the history itself keeps
// its three steps throughout.
TEST_F(WorkspaceHistoryTest, UndoAndRedoShowTheStoredPictures) {
    const Bitmap24 base = workspace_.WorkingPicture();
    ApplyStep(kStarKind, 3);
    const Bitmap24 first = workspace_.WorkingPicture();
    ApplyStep(kPresetKind, 5);
    ApplyStep(kFrameKind, 1);
    const Bitmap24 third = workspace_.WorkingPicture();
    // Checks the first stored picture against an independent render, so the comparisons below test
    // real results and not only that something was restored.
    ASSERT_TRUE(SamePixels(first, Rendered(base, kStarKind, 3, kDefaultEdgeColor, std::nullopt, templates_)));

    // Undo all three: the opened picture again, Undo off.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(workspace_.Undo());
    ExpectShows(base);
    EXPECT_FALSE(workspace_.CanUndo());
    EXPECT_TRUE(workspace_.CanRedo());
    EXPECT_FALSE(workspace_.Undo());
    // Undo moves back without dropping steps, so all three remain for Redo.
    EXPECT_EQ(workspace_.History().StepCount(), 3u);

    ASSERT_TRUE(workspace_.Redo());
    ExpectShows(first);
    EXPECT_TRUE(workspace_.CanUndo());
    EXPECT_TRUE(workspace_.CanRedo());
    ASSERT_TRUE(workspace_.Redo());
    ASSERT_TRUE(workspace_.Redo());
    ExpectShows(third);
    EXPECT_FALSE(workspace_.CanRedo());
    EXPECT_FALSE(workspace_.Redo());
}

TEST_F(WorkspaceHistoryTest, UndoTurnsApplyOff) {
    ApplyStep(kStarKind, 3);
    // The click turns Apply on again, so it is the Undo below that must turn it off.
    ASSERT_TRUE(workspace_.ClickCell(4));
    ASSERT_TRUE(workspace_.Undo());
    // The preview now shows the stored picture, not cell 4: applying it would record a lie.
    EXPECT_FALSE(workspace_.CanApply());
    EXPECT_FALSE(workspace_.Apply());
}

// Undoing the Frame step and then applying Edge cuts the history after Preset: Record numbers the
// steps from 1, so step 2 is Preset, step 3 is Edge, the Frame step is gone and Redo is off.
TEST_F(WorkspaceHistoryTest, ApplyAfterUndoDropsTheUndoneStepForGood) {
    ApplyStep(kStarKind, 3);
    ApplyStep(kPresetKind, 5);
    ApplyStep(kFrameKind, 1);
    ASSERT_TRUE(workspace_.Undo());
    ApplyStep(kEdgeKind, 8);
    const TQueueData& h = workspace_.History();
    ASSERT_EQ(h.StepCount(), 3u);
    EXPECT_EQ(h.Record(2).step.kind, kPresetKind);
    EXPECT_EQ(h.Record(3).step.kind, kEdgeKind);
    EXPECT_TRUE(h.AtTail());
    EXPECT_FALSE(workspace_.CanRedo());
    EXPECT_TRUE(workspace_.CanUndo());
}

// Art 7 starts its slider at 50; during the replay the slider, the colour and Apply are all
// refused, so afterwards Apply records 50 and the default colour, and the working picture matches
// the preview taken before the replay.
TEST_F(WorkspaceHistoryTest, InputsDuringAReplayAreRefusedSoApplyRecordsWhatIsShown) {
    ASSERT_TRUE(workspace_.FillEffectCells(kArtKind));
    ASSERT_TRUE(workspace_.ClickCell(7));
    const Bitmap24 shown = workspace_.PreviewPicture();
    int busyChanges = 0;
    // Counts busy changes; this replay must switch busy exactly once on and once off.
    workspace_.SetBusyObserver([&] { ++busyChanges; });
    ASSERT_TRUE(workspace_.ReplayHistory([&](int, int) {
        EXPECT_FALSE(workspace_.SetSliderPosition(-200));
        EXPECT_FALSE(workspace_.SetEdgeColor(0x0000FF));
        EXPECT_FALSE(workspace_.Apply());
    }));
    EXPECT_EQ(busyChanges, 2);  // on and off
    EXPECT_EQ(workspace_.Slider().position, 50);
    EXPECT_EQ(workspace_.EdgeColor(), kDefaultEdgeColor);
    ASSERT_TRUE(workspace_.Apply());
    EXPECT_EQ(workspace_.History().Current().step.values.value, 50);
    EXPECT_EQ(workspace_.History().Current().step.values.edgeColor, kDefaultEdgeColor);
    EXPECT_TRUE(SamePixels(workspace_.WorkingPicture(), shown));
}

// Opening a new picture drops every step and makes the new working picture the base; a replay with
// no steps then gives back the new picture itself.
TEST_F(WorkspaceHistoryTest, ANewPictureEmptiesTheHistory) {
    ApplyStep(kStarKind, 3);
    ApplyStep(kPresetKind, 5);
    const Bitmap24 next = MakeGradient(30, 20);
    ASSERT_TRUE(workspace_.InstallPicture(next));
    EXPECT_EQ(workspace_.History().StepCount(), 0u);
    EXPECT_FALSE(workspace_.CanUndo());
    EXPECT_FALSE(workspace_.CanRedo());
    EXPECT_TRUE(SamePixels(workspace_.History().Base().picture, workspace_.WorkingPicture()));
    const std::optional<Bitmap24> replayed = workspace_.ReplayHistory();
    ASSERT_TRUE(replayed);
    EXPECT_TRUE(SamePixels(*replayed, next));
}

// The replay starts from opened_ at its full size, not from the pane-sized working picture, and
// applies the recorded steps with their values, here Art 7 at -40 and then Star 3.
TEST_F(WorkspaceHistoryTest, ReplayRendersTheStepsUpToTheCurrentOneAtFullSize) {
    ASSERT_TRUE(workspace_.FillEffectCells(kArtKind));
    ASSERT_TRUE(workspace_.ClickCell(7));
    ASSERT_TRUE(workspace_.SetSliderPosition(-40));
    ASSERT_TRUE(workspace_.Apply());
    ApplyStep(kStarKind, 3);

    Bitmap24 artOnly = opened_;
    ApplyEffect(artOnly, kArtKind, {.variant = 7, .value = -40, .edgeColor = kDefaultEdgeColor}, templates_);
    Bitmap24 both = artOnly;
    ApplyEffect(both, kStarKind, {.variant = 3, .value = std::nullopt, .edgeColor = kDefaultEdgeColor},
                templates_);

    std::vector<std::pair<int, int>> told;
    std::optional<Bitmap24> replayed =
        workspace_.ReplayHistory([&](int done, int total) { told.emplace_back(done, total); });
    ASSERT_TRUE(replayed);
    EXPECT_TRUE(SamePixels(*replayed, both));
    // Progress comes once before each step as (steps done, step count), so two steps give (0, 2)
    // and then (1, 2), with no closing tick.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}}));

    // After Undo the replay stops at the current step, so only the Art step is rendered, and busy
    // is off once it returns.
    ASSERT_TRUE(workspace_.Undo());
    replayed = workspace_.ReplayHistory();
    ASSERT_TRUE(replayed);
    EXPECT_TRUE(SamePixels(*replayed, artOnly));
    EXPECT_FALSE(workspace_.Busy());
}

// Three steps are recorded with full templates, and then templates_ is swapped underneath the
// workspace, which reads the new templates during the replay.
TEST_F(WorkspaceHistoryTest, AFailingReplayChangesNothing) {
    ApplyStep(kStarKind, 3);
    ApplyStep(kPresetKind, 5);
    ApplyStep(kFrameKind, 1);
    // Only the Star template is left when the replay runs.
    templates_ = FakeTemplates();
    templates_.Put(kStarKind, 3, "", MakeGradient(8, 7));
    // These snapshots show that the thrown error leaves both the history and the shown picture
    // untouched.
    const std::vector<std::string> before = workspace_.History().ListingLines();
    const Bitmap24 working = workspace_.WorkingPicture();
    int lastTick = -1;
    EXPECT_THROW(workspace_.ReplayHistory([&](int done, int) { lastTick = done; }), std::runtime_error);
    EXPECT_EQ(lastTick, 1);  // the Star step went through, the Preset step failed
    EXPECT_FALSE(workspace_.Busy());
    EXPECT_EQ(workspace_.History().ListingLines(), before);
    EXPECT_TRUE(SamePixels(workspace_.WorkingPicture(), working));
    // The steps are all still there, so Undo stays on.
    EXPECT_TRUE(workspace_.CanUndo());
}

// While a fill or a replay lets the window handle other events, nothing may touch the history or
// the pictures it is built from.
TEST_F(WorkspaceHistoryTest, LongLoopsRefuseHistoryCommands) {
    // The setup makes every command possible outside a loop: two steps, one of them undone so Redo
    // is on, and a clicked cell so Apply is on.
    ApplyStep(kStarKind, 3);
    ApplyStep(kPresetKind, 5);
    ASSERT_TRUE(workspace_.Undo());
    ASSERT_TRUE(workspace_.ClickCell(1));
    // Each refused command must leave exactly this listing.
    const std::vector<std::string> listing = workspace_.History().ListingLines();
    const struct {
        const char* name;
        std::function<bool()> command;
    } kCommands[] = {
        {"Apply", [&] { return workspace_.Apply(); }},
        {"Undo", [&] { return workspace_.Undo(); }},
        {"Redo", [&] { return workspace_.Redo(); }},
        {"Open", [&] { return workspace_.InstallPicture(MakeGradient(9, 9)); }},
        {"a replay", [&] { return workspace_.ReplayHistory().has_value(); }},
        {"a fill", [&] { return workspace_.FillEffectCells(kEdgeKind); }},
    };
    const struct {
        const char* name;
        std::function<void(const ProgressFn&)> loop;
    } kLoops[] = {
        {"during a fill",
         [&](const ProgressFn& p) { ASSERT_TRUE(workspace_.FillEffectCells(kPresetKind, p)); }},
        {"during a replay", [&](const ProgressFn& p) { ASSERT_TRUE(workspace_.ReplayHistory(p)); }},
    };
    // Each command is tried inside each loop, 12 runs in all, and both loops must still finish
    // successfully.
    for (const auto& loop : kLoops)
        for (const auto& c : kCommands) {
            SCOPED_TRACE(std::string(c.name) + " " + loop.name);
            int calls = 0;
            loop.loop([&](int done, int) {
                // Only the first tick, done == 0, tries the command, so it runs once per loop, and
                // the count below catches a loop that never reports progress.
                if (done != 0) return;
                ++calls;
                EXPECT_FALSE(c.command());
            });
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(workspace_.History().ListingLines(), listing);
            EXPECT_TRUE(SamePixels(workspace_.OpenedPicture(), opened_));
            // The fill loop fills Preset again and the replay leaves the family alone, so Preset
            // stays current either way.
            EXPECT_EQ(workspace_.CurrentKind(), kPresetKind);
            if (loop.name == std::string("during a fill")) {
                ASSERT_TRUE(workspace_.ClickCell(1));  // a fill turns Apply off
            }
        }
}

}  // namespace
}  // namespace pa

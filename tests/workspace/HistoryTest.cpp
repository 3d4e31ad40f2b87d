/*
 * These tests cover TQueueData, a history made of a base record and appended step records, each
 * with its own stored picture. A cursor walks the records: StepBack and StepForward move it, and
 * TruncateAfter drops the redoable records before a new step is appended. ListingLines gives one
 * text line per record. The Replay fixture checks that ReplayHistory applies the steps up to the
 * cursor afresh to a full-size opened picture, rather than reusing the small stored pictures.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "workspace/History.h"
#include "workspace/Replay.h"

namespace pa {
namespace {

using test::FakeTemplates;
using test::MakeGradient;
using test::MakeUniform;
using test::SamePixels;

// A 4 x 3 uniform grey picture, so each record's stored picture can be told apart by its shade v.
Bitmap24 Shade(int v) {
    return MakeUniform(4, 3, std::uint8_t(v), std::uint8_t(v), std::uint8_t(v));
}

// A default-built history holds only the base record: kind 0, an empty picture, and the cursor at
// both the base and the tail.
TEST(TQueueData, StartsAtAnEmptyBase) {
    const TQueueData h;
    EXPECT_TRUE(h.AtBase());
    EXPECT_TRUE(h.AtTail());
    EXPECT_EQ(h.StepCount(), 0u);
    EXPECT_EQ(h.Base().step.kind, 0);
    EXPECT_TRUE(h.Base().picture.Empty());
}

TEST(TQueueData, AppendUndoRedoWalkTheSteps) {
    TQueueData h;
    h.SetBase(Shade(0));
    for (int i = 1; i <= 3; ++i)
        h.AppendStep(Shade(i), 5, {.variant = i, .value = std::nullopt, .edgeColor = 0x008000});
    EXPECT_TRUE(h.AtTail());
    // Undo all three: back at the base, whose picture is the opened one.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(h.StepBack());
    // At the base StepBack reports false and does not move, so the loop above had to succeed
    // exactly three times.
    EXPECT_FALSE(h.StepBack());
    EXPECT_TRUE(h.AtBase());
    EXPECT_TRUE(SamePixels(h.Current().picture, Shade(0)));
    // AppliedSteps lists only the steps up to the cursor, so at the base it is empty even though
    // three steps are stored.
    EXPECT_TRUE(h.AppliedSteps().empty());
    // Redo one shows that step's stored picture again.
    EXPECT_TRUE(h.StepForward());
    EXPECT_TRUE(SamePixels(h.Current().picture, Shade(1)));
    EXPECT_FALSE(h.AtTail());
}

TEST(TQueueData, ApplyingAfterUndoDropsTheRedoableSteps) {
    TQueueData h;
    h.SetBase(Shade(0));
    for (int i = 1; i <= 3; ++i)
        h.AppendStep(Shade(i), 1, {.variant = i, .value = std::nullopt, .edgeColor = 0});
    h.StepBack();
    // Three steps, one back: the cursor is at step 2, truncating drops step 3, and the append
    // lands in its place, so the count is 3 again and step 2 is untouched.
    h.TruncateAfter(h.CurrentIndex());
    h.AppendStep(Shade(9), 6, {.variant = 7, .value = std::nullopt, .edgeColor = 0});
    EXPECT_EQ(h.StepCount(), 3u);
    EXPECT_TRUE(h.AtTail());
    EXPECT_EQ(h.Current().step.values.variant, 7);
    EXPECT_EQ(h.Record(2).step.values.variant, 2);
}

TEST(TQueueData, StepsKeepCopiesOfTheirPictures) {
    TQueueData h;
    Bitmap24 picture = Shade(10);
    h.SetBase(picture);
    h.AppendStep(picture, 1, {.variant = 0, .value = std::nullopt, .edgeColor = 0});
    // Reassigning the caller's picture afterwards must leave both stored records at shade 10.
    picture = Shade(99);
    EXPECT_TRUE(SamePixels(h.Base().picture, Shade(10)));
    EXPECT_TRUE(SamePixels(h.Current().picture, Shade(10)));
}

TEST(TQueueData, ResetEmptiesTheList) {
    TQueueData h;
    h.SetBase(Shade(0));
    h.AppendStep(Shade(1), 1, {.variant = 0, .value = std::nullopt, .edgeColor = 0});
    h.ResetHistory(Shade(50));
    EXPECT_EQ(h.StepCount(), 0u);
    EXPECT_TRUE(h.AtBase() && h.AtTail());
    EXPECT_TRUE(SamePixels(h.Base().picture, Shade(50)));
    // After the reset no record has index 7, and the call leaves the empty list as it is.
    h.TruncateAfter(7);  // no such record: nothing happens
    EXPECT_EQ(h.StepCount(), 0u);
}

TEST(TQueueData, ListingMarksTheCurrentRecord) {
    TQueueData h;
    h.SetBase(Shade(0));
    h.AppendStep(Shade(1), 6, {.variant = 3, .value = std::nullopt, .edgeColor = 0x008000});
    // Each line is kind,variant,value,colour in decimal, with -1 for no value; 0x008000 is 32768.
    // The base reads 0,0,0,0, and " <<" marks the cursor's record.
    EXPECT_EQ(h.ListingLines(), (std::vector<std::string>{"0,0,0,0", "6,3,-1,32768 <<"}));
    h.StepBack();
    EXPECT_EQ(h.ListingLines(), (std::vector<std::string>{"0,0,0,0 <<", "6,3,-1,32768"}));
}

class Replay : public ::testing::Test {
  protected:
    void SetUp() override {
        // Templates for exactly the two steps appended below: kind 1 variant 0 and kind 10 variant
        // 1.
        templates_.Put(1, 0, "", MakeGradient(3, 2));
        templates_.Put(10, 1, "", MakeUniform(2, 2, 128, 200, 255));
        history_.SetBase(Shade(0));
        history_.AppendStep(Shade(1), 1, {.variant = 0, .value = std::nullopt, .edgeColor = 0});
        history_.AppendStep(Shade(2), 10, {.variant = 1, .value = std::nullopt, .edgeColor = 0});
    }
    FakeTemplates templates_;
    TQueueData history_;
    // The stored step pictures are 4 x 3 shades, so a 40 x 30 match below can only come from
    // applying the steps again.
    const Bitmap24 opened_ = MakeGradient(40, 30);
};

TEST_F(Replay, AppliesTheStepsUpToTheCurrentOneAtFullSize) {
    Bitmap24 want = opened_;
    ApplyEffect(want, 1, {.variant = 0, .value = std::nullopt, .edgeColor = 0}, templates_);
    EXPECT_TRUE(SamePixels(ReplayHistory(history_, opened_, templates_), [&] {
        Bitmap24 both = want;
        ApplyEffect(both, 10, {.variant = 1, .value = std::nullopt, .edgeColor = 0}, templates_);
        return both;
    }()));
    history_.StepBack();  // the Texture step can be redone: it plays no part
    EXPECT_TRUE(SamePixels(ReplayHistory(history_, opened_, templates_), want));
    history_.StepBack();
    EXPECT_TRUE(SamePixels(ReplayHistory(history_, opened_, templates_), opened_));
}

TEST_F(Replay, ReportsProgressBetweenSteps) {
    history_.AppendStep(Shade(3), 1, {.variant = 0, .value = std::nullopt, .edgeColor = 0});
    std::vector<std::pair<int, int>> told;
    ReplayHistory(history_, opened_, templates_,
                  [&](int done, int total) { told.emplace_back(done, total); });
    // The callback runs before each step with the number done so far and the total, so three steps
    // give 0, 1 and 2, and there is no call after the last step.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
}

TEST_F(Replay, AFailingStepThrowsAndChangesNothing) {
    history_.AppendStep(Shade(3), 12,
                        {.variant = 4, .value = std::nullopt, .edgeColor = 0});  // no frame templates
    // The listing is kept so the test can show that a failed replay leaves the history's records
    // and cursor as they were.
    const auto before = history_.ListingLines();
    EXPECT_THROW(ReplayHistory(history_, opened_, templates_), std::runtime_error);
    EXPECT_EQ(history_.ListingLines(), before);
    EXPECT_EQ(history_.StepCount(), 3u);
}

}  // namespace
}  // namespace pa

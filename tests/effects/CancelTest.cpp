// A render on a worker thread is stopped from within an effect: the row loops ask the thread's
// scope and throw; without a scope, or once it ends, nothing is asked.
#include <gtest/gtest.h>

#include <thread>

#include "Fixtures.h"
#include "effects/Art.h"
#include "effects/Cancel.h"
#include "effects/ColorTint.h"
#include "effects/Parallel.h"
#include "effects/Pixels.h"
#include "effects/Sketch.h"

namespace pa {
namespace {

TEST(CancelTest, AScopeThatSaysStopEndsEveryLongEffectPartWay) {
    const struct {
        const char* name;
        void (*render)(Bitmap24&);
    } kEffects[] = {
        {"sketch", [](Bitmap24& p) { SketchPic(p, 3); }},
        {"colour", [](Bitmap24& p) { ColorTint(p, 2); }},
        {"art blur", [](Bitmap24& p) { ArtPic(p, 4, 5); }},
        {"art mosaic", [](Bitmap24& p) { ArtPic(p, 6, std::nullopt); }},
        {"stretch", [](Bitmap24& p) { p = StretchNearest(p, 50, 400); }},
    };
    for (const auto& e : kEffects) {
        SCOPED_TRACE(e.name);
        int asked = 0;
        const CancelScope scope([&] { return ++asked >= 2; });
        Bitmap24 picture = test::MakeGradient(40, 300);
        EXPECT_THROW(e.render(picture), RenderCancelled);
        EXPECT_EQ(asked, 2) << "stopped at the first question answered yes";
    }
}

// On several threads the blur's passes wait for one another: a stop must end them all, not leave
// one waiting for a pass that has gone, and no part but the caller's asks the question.
TEST(CancelTest, AStopEndsEveryThreadOfASplitEffect) {
    const EffectThreadsScope threads(3, 1);
    const struct {
        const char* name;
        void (*render)(Bitmap24&);
    } kEffects[] = {
        {"blur passes under way at once", [](Bitmap24& p) { ArtPic(p, 4, 9); }},
        {"bands", [](Bitmap24& p) { ColorTint(p, 2); }},
    };
    for (const auto& e : kEffects) {
        SCOPED_TRACE(e.name);
        const std::thread::id caller = std::this_thread::get_id();
        int asked = 0;
        const CancelScope scope([&] {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            return ++asked >= 2;
        });
        Bitmap24 picture = test::MakeGradient(40, 1000);
        EXPECT_THROW(e.render(picture), RenderCancelled);
    }
}

TEST(CancelTest, WithoutAScopeOrAfterItNothingIsAsked) {
    Bitmap24 expected = test::MakeGradient(40, 300);
    SketchPic(expected, 3);
    int asked = 0;
    {
        const CancelScope scope([&] {
            ++asked;
            return false;
        });
        Bitmap24 picture = test::MakeGradient(40, 300);
        SketchPic(picture, 3);
        EXPECT_TRUE(test::SamePixels(picture, expected)) << "asking changes no pixel";
    }
    EXPECT_GT(asked, 0);
    Bitmap24 after = test::MakeGradient(40, 300);
    SketchPic(after, 3);  // would throw were the ended scope still asked
    EXPECT_TRUE(test::SamePixels(after, expected));
}

TEST(CancelTest, AScopeBelongsToItsOwnThread) {
    const CancelScope stopEverything([] { return true; });
    EXPECT_THROW(CancellationPoint(), RenderCancelled);
    std::thread other([] { EXPECT_NO_THROW(CancellationPoint()); });
    other.join();
}

}  // namespace
}  // namespace pa

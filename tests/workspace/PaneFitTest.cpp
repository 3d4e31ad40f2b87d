/*
 * These tests fit a picture into the pane, keeping its proportions, never enlarging it and
 * centring it.
 */
#include <gtest/gtest.h>

#include "workspace/PaneFit.h"

namespace pa {
namespace {

TEST(FitImageToPane, ShrinksToThePaneAndCentres) {
    const struct {
        const char* name;
        int width, height;
        PaneRect want;
    } kCases[] = {
        {"800 x 600: height limits", 800, 600, {22, 0, 356, 267}},
        {"1000 x 300: width limits", 1000, 300, {0, 73, 400, 120}},
        {"400 x 268: one row too tall", 400, 268, {1, 0, 398, 267}},
        {"300 x 200: fits, never enlarged", 300, 200, {50, 33, 300, 200}},
        {"400 x 267: exactly the pane", 400, 267, {0, 0, 400, 267}},
        {"6000 x 4000: camera photo", 6000, 4000, {0, 0, 400, 266}},
        {"1 x 1", 1, 1, {199, 133, 1, 1}},
        {"empty picture", 0, 0, {200, 133, 0, 0}},
        {"a sliver keeps one pixel", 10, 10000, {199, 0, 1, 267}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const PaneRect r = FitImageToPane(c.width, c.height, kPaneWidth, kPaneHeight);
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.width, c.want.width);
        EXPECT_EQ(r.height, c.want.height);
    }
}

}  // namespace
}  // namespace pa

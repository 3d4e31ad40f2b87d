#pragma once
// Placing a picture in a pane: shrunk to fit, never enlarged, centred.

namespace pa {

inline constexpr int kPaneWidth = 400;
inline constexpr int kPaneHeight = 267;

struct PaneRect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const PaneRect&, const PaneRect&) = default;
};

// The image control's place in a pane for a picture of the given size; integer arithmetic, truncating.
// 800 x 600 in 400 x 267 gives 356 x 267 at (22, 0).
PaneRect FitImageToPane(int pictureWidth, int pictureHeight, int paneWidth, int paneHeight);

}  // namespace pa

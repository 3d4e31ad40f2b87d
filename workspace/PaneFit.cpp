#include "PaneFit.h"

#include <cstdint>

namespace pa {

PaneRect FitImageToPane(int pictureWidth, int pictureHeight, int paneWidth, int paneHeight) {
    PaneRect r{0, 0, pictureWidth, pictureHeight};
    if (pictureWidth > paneWidth || pictureHeight > paneHeight) {
        // Products in 64 bits: a 200-megapixel picture times the pane overflows 32.
        if (pictureWidth > paneWidth) {
            r.width = paneWidth;
            r.height = int(std::int64_t(pictureHeight) * paneWidth / pictureWidth);
        }
        if (r.height > paneHeight) {
            r.height = paneHeight;
            r.width = int(std::int64_t(pictureWidth) * paneHeight / pictureHeight);
        }
        // A sliver thinner than 1 : 267 keeps one pixel rather than vanishing.
        if (r.width < 1) r.width = 1;
        if (r.height < 1) r.height = 1;
    }
    r.left = (paneWidth - r.width) / 2;
    r.top = (paneHeight - r.height) / 2;
    return r;
}

}  // namespace pa

/*
 * Draws the preview's page. It starts from a white bitmap of the frame size with a one-pixel black
 * border. It then copies the picture by nearest-pixel index into the part of its rectangle that
 * lies on the page. DrawPage starts from DrawEmptyPage, so the picture covers the border wherever
 * they overlap.
 */
#include "PageDrawing.h"

#include <algorithm>
#include <cstring>

namespace pa {

namespace {

void SetBlack(Bitmap24& page, int x, int y) {
    // A pixel is three bytes; zeroing all three gives black in any channel order.
    std::memset(page.RowPtr(y) + 3 * std::size_t(x), 0, 3);
}

}  // namespace

Bitmap24 DrawEmptyPage(IntSize frame) {
    if (frame.width <= 0 || frame.height <= 0) return {};
    Bitmap24 page = Bitmap24::Uninitialized(frame.width, frame.height);
    // An uninitialized bitmap holds arbitrary bytes, so every row is filled white before the
    // border is drawn.
    for (int y = 0; y < page.Height(); ++y) std::memset(page.RowPtr(y), 0xFF, page.RowBytes());
    for (int x = 0; x < page.Width(); ++x) {
        SetBlack(page, x, 0);
        SetBlack(page, x, page.Height() - 1);
    }
    for (int y = 0; y < page.Height(); ++y) {
        SetBlack(page, 0, y);
        SetBlack(page, page.Width() - 1, y);
    }
    return page;
}

Bitmap24 DrawPage(IntSize frame, const Bitmap24& picture, IntRect r) {
    Bitmap24 page = DrawEmptyPage(frame);
    // An empty picture or a rectangle of no size leaves just the paper and its outline.
    if (page.Empty() || picture.Empty() || r.width <= 0 || r.height <= 0) return page;
    // Only the part of the rectangle on the paper is visited, so a rectangle far off the page
    // costs nothing.
    const std::int64_t left = std::max<std::int64_t>(r.x, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(r.x) + r.width, page.Width());
    const std::int64_t top = std::max<std::int64_t>(r.y, 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(r.y) + r.height, page.Height());
    for (std::int64_t y = top; y < bottom; ++y) {
        // y - r.y runs over 0 to r.height - 1, so sy stays within the picture. With 100 picture
        // rows in a rectangle 50 rows high, row 10 of the rectangle takes picture row 20.
        const int sy = int((y - r.y) * picture.Height() / r.height);
        const std::uint8_t* source = picture.RowPtr(sy);
        std::uint8_t* target = page.RowPtr(int(y));
        for (std::int64_t x = left; x < right; ++x) {
            const std::int64_t sx = (x - r.x) * picture.Width() / r.width;
            std::memcpy(target + 3 * x, source + 3 * sx, 3);
        }
    }
    return page;
}

}  // namespace pa

// Where pictures become the toolkit's images: whole, or a band of rows at a time for the printer.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Fixtures.h"
#include "effects/Pixels.h"
#include "ui/BitmapBridge.h"
#include "ui/PagePainting.h"

namespace pa {
namespace {

TEST(BitmapBridge, CopiesThePictureOrABandOfIt) {
    const Bitmap24 picture = test::MakeGradient(7, 5);
    const struct {
        const char* name;
        int first, rows;
    } kCases[] = {{"whole", 0, 5}, {"top", 0, 2}, {"middle", 1, 3}, {"last row", 4, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const QImage band = ToQImage(picture, c.first, c.rows);
        ASSERT_EQ(band.width(), 7);
        ASSERT_EQ(band.height(), c.rows);
        const Bitmap24 back = FromQImage(band);
        for (int y = 0; y < c.rows; ++y)
            EXPECT_EQ(std::memcmp(back.RowPtr(y), picture.RowPtr(c.first + y), picture.RowBytes()), 0) << y;
    }
    EXPECT_TRUE(FromQImage(ToQImage(picture)).Width() == 7);
    EXPECT_TRUE(ToQImage(Bitmap24()).isNull());
    EXPECT_TRUE(ToQImage(picture, 2, 0).isNull());
}

// Bands of a row or a few, drawn nearest-pixel at whole and at fractional scales, make the same
// page as the picture drawn in one piece.
TEST(BitmapBridge, BandsDrawTheSamePageAsTheWholePicture) {
    const Bitmap24 picture = test::MakeGradient(9, 13);
    const struct {
        const char* name;
        IntRect place;
        std::size_t bandBytes;
    } kCases[] = {
        {"one row a band, as it is", {2, 3, 9, 13}, 1},
        {"three rows a band, twice the size", {0, 0, 18, 26}, 3 * picture.RowBytes()},
        {"two rows a band, squeezed", {1, 1, 7, 10}, 2 * picture.RowBytes()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        QImage whole(30, 30, QImage::Format_RGB32), banded(30, 30, QImage::Format_RGB32);
        whole.fill(Qt::white);
        banded.fill(Qt::white);
        {
            QPainter p(&whole);
            DrawPictureInBands(p, picture, c.place, picture.RowBytes() * std::size_t(picture.Height()));
        }
        {
            QPainter p(&banded);
            DrawPictureInBands(p, picture, c.place, c.bandBytes);
        }
        EXPECT_EQ(banded, whole);
    }
}

}  // namespace
}  // namespace pa

// On a doubled screen (QT_SCALE_FACTOR=2; ctest runs this suite a second time so) the photos are
// drawn at device pixels: the panes and cells hold pictures of twice their layout size, made from
// the picture itself, and show them pixel for pixel; the working pictures stay as at scale 1.
#include <QtTest/QTest>
#include <tuple>

#include "EditorFixture.h"
#include "effects/Pixels.h"
#include "ui/ActualSizeForm.h"
#include "ui/ZoomCanvas.h"

namespace pa {
namespace {

using test::SamePixels;

class ScaleTwoTest : public uitest::EditorTest {
  protected:
    void SetUp() override {
        if (form_->devicePixelRatioF() != 2.0) GTEST_SKIP() << "runs with QT_SCALE_FACTOR=2";
    }
};

TEST_F(ScaleTwoTest, PanesAndCellsShowPicturesOfTheirDeviceSizePixelForPixel) {
    auto* source = Get<TImageView>("ImageScreen");
    EXPECT_EQ(source->size(), QSize(400, 266));
    const Bitmap24 screen = StretchNearest(folder_.LoadedStartPicture(), 800, 532);
    EXPECT_TRUE(SamePixels(form_->State().ScreenWorkingPicture(), screen));
    EXPECT_TRUE(SamePixels(uitest::Shown(source), screen));

    Click("ButtonSketch");
    ClickCell(4);
    auto* cell = Get<TImageView>("EffectCell4");
    EXPECT_EQ(cell->size(), QSize(150, 150));
    Bitmap24 expectedCell = StretchNearest(screen, 300, 300);
    ApplyEffect(expectedCell, kSketchKind, {.variant = 4, .value = std::nullopt}, folder_.Templates());
    EXPECT_TRUE(SamePixels(uitest::Shown(cell), expectedCell));

    Bitmap24 expectedPreview = screen;
    ApplyEffect(expectedPreview, kSketchKind, {.variant = 4, .value = std::nullopt}, folder_.Templates());
    EXPECT_TRUE(SamePixels(uitest::Shown(Get<TImageView>("ImagePreview")), expectedPreview));
    // What is applied and saved is worked out as at scale 1.
    EXPECT_TRUE(SamePixels(form_->State().PreviewPicture(),
                           uitest::ExpectedPreview(folder_.WorkingPicture(), kSketchKind, 4,
                                                   kDefaultEdgeColor, std::nullopt, folder_.Templates())));
}

TEST_F(ScaleTwoTest, TheFullSizeViewAt100PercentShowsOnePicturePixelPerDevicePixel) {
    ApplyStep("ButtonColor", 2);
    Trigger("MenuActualSize");
    auto* view = Get<TActualSizeForm>("TActualSizeForm");
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->Ready(); }, 20000));
    view->resize(500, 400);
    QTest::keyClick(view->Canvas(), Qt::Key_1);
    const QImage shown = view->Canvas()->grab().toImage();
    EXPECT_EQ(shown.width(), 2 * view->Canvas()->width());
    const Bitmap24 expected = Replayed(form_->State().ResultSteps());
    const QPoint origin = view->Canvas()->Origin();
    const QRect part = QRect(origin, view->Canvas()->FullSize()).intersected(shown.rect());
    EXPECT_GT(part.width(), 500) << "wider than the layout pixels it takes";
    for (int y = part.top(); y <= part.bottom(); y += 3)
        for (int x = part.left(); x <= part.right(); x += 2) {
            const QRgb c = shown.pixel(x, y);
            const test::Bgr want = test::PixelAt(expected, x - origin.x(), y - origin.y());
            ASSERT_EQ(std::tuple(qBlue(c), qGreen(c), qRed(c)), std::tuple(want.b, want.g, want.r))
                << x << "," << y;
        }
}

}  // namespace
}  // namespace pa

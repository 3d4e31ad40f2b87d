// View > Actual Size: the full-size result in its own window, made on a worker thread. What it
// shows at 100 % is what Save writes; keys, wheel and mouse zoom and pan it; Space and the Before
// button show the picture as opened; a change of choice or closing stops the worker.
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <fstream>
#include <iterator>

#include "EditorFixture.h"
#include "files/BmpCodec.h"
#include "ui/ActualSizeForm.h"
#include "ui/ZoomCanvas.h"
#include "workspace/Replay.h"

namespace pa {
namespace {

using test::PixelAt;

// Opening the view and comparing what its canvas shows with a full-size picture are shared by the
// tests below; each comparison first grabs the canvas and cuts out the part covered by the
// picture.
class ActualSizeTest : public uitest::EditorTest {
  protected:
    // EXPECT rather than ASSERT is used, so a missing window gives back nullptr; the visibility
    // check is then skipped instead of going through a null pointer, and the caller's later use
    // fails the test.
    TActualSizeForm* Open() {
        Trigger("MenuActualSize");
        auto* view = Get<TActualSizeForm>("TActualSizeForm");
        EXPECT_NE(view, nullptr);
        if (view) {
            EXPECT_TRUE(view->isVisible());
        }
        return view;
    }
    static void WaitReady(TActualSizeForm* view) {
        // The result is made on a worker thread and reaches the form only through the event loop,
        // which qWaitFor keeps running while it polls Ready for up to 20 seconds.
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->Ready(); }, 20000));
    }
    // Open, the result on screen, in a window smaller than the picture.
    TActualSizeForm* OpenSmall() {
        TActualSizeForm* view = Open();
        WaitReady(view);
        // The resize comes after the result is ready, so the picture is larger than the window;
        // processEvents lets the new size take effect before keys or fitting measure the canvas.
        view->resize(320, 260);
        QApplication::processEvents();
        return view;
    }
    // Keys go to the canvas widget itself, not to the form.
    static void Key(TActualSizeForm* view, Qt::Key key) { QTest::keyClick(view->Canvas(), key); }

    // The picture part of what the canvas shows, as engine pixels: at 100 % one device pixel is
    // one picture pixel.
    static Bitmap24 ShownAt100(TActualSizeForm* view) {
        // The picture sits at Origin with FullSize and may hang off any edge. Only its overlap
        // with the grabbed widget is read. Example: origin (-100,-50), an 800x600 picture and a
        // 320x260 canvas give the part (0,0) to (319,259).
        TZoomCanvas* canvas = view->Canvas();
        EXPECT_EQ(canvas->Zoom(), 1.0);
        // RGB888 makes pixel() give plain colours whatever format grab() produced. The engine
        // triple is filled blue, green, red, in the order SetPixel takes it.
        const QImage screen = canvas->grab().toImage().convertToFormat(QImage::Format_RGB888);
        const QPoint origin = canvas->Origin();
        const QRect part = QRect(origin, canvas->FullSize()).intersected(screen.rect());
        Bitmap24 shown(part.width(), part.height());
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const QRgb c = screen.pixel(part.left() + x, part.top() + y);
                test::SetPixel(shown, x, y,
                               {std::uint8_t(qBlue(c)), std::uint8_t(qGreen(c)), std::uint8_t(qRed(c))});
            }
        return shown;
    }
    // The same part of a full-size picture.
    static Bitmap24 PartOf(const Bitmap24& picture, TActualSizeForm* view) {
        TZoomCanvas* canvas = view->Canvas();
        const QImage screen = canvas->grab().toImage();
        // The canvas is grabbed again so the rectangle matches ShownAt100's exactly. Each cut
        // pixel is read from the picture at its screen position minus Origin: with origin
        // (-100,-50) and the part starting at (0,0), cut pixel (0,0) reads picture pixel (100,50).
        const QRect part = QRect(canvas->Origin(), canvas->FullSize()).intersected(screen.rect());
        Bitmap24 cut(part.width(), part.height());
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                test::SetPixel(cut, x, y,
                               PixelAt(picture, x - canvas->Origin().x() + part.left(),
                                       y - canvas->Origin().y() + part.top()));
        return cut;
    }
};

Bitmap24 ReadBmp(const std::filesystem::path& path) {
    // A missing or unreadable file gives an empty byte vector, which is handed to DecodeBmp as it
    // is.
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return DecodeBmp(bytes);
}

TEST_F(ActualSizeTest, TheMenuItemAndTheButtonShareOneCommand) {
    auto* item = Get<QAction>("MenuActualSize");
    EXPECT_EQ(item->text(), QStringLiteral("&Actual Size"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    Click("BitBtnActualSize");
    auto* view = Get<TActualSizeForm>("TActualSizeForm");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    WaitReady(view);
    // The fixture's list of boxes stays empty: the button opens the view without raising any
    // message box.
    EXPECT_TRUE(boxes_.boxes.empty());
}

// Two applied steps and a previewed third: the view shows them all at full size; once the third
// is applied, Save writes the same pixels as a BMP.
TEST_F(ActualSizeTest, At100PercentItShowsThePixelsSaveWrites) {
    ApplyStep("ButtonSketch", 3);
    ApplyStep("ButtonStar", 4);
    Click("ButtonArt");
    ClickCell(5);
    // The steps are taken while the third is only previewed, and they already count 3. The view
    // renders applied and previewed steps alike.
    const std::vector<AppliedStep> steps = form_->State().ResultSteps();
    ASSERT_EQ(steps.size(), 3u);
    TActualSizeForm* view = Open();
    WaitReady(view);
    view->resize(700, 520);
    // ShownAt100 expects zoom 1.0, so the view is set to 100 % first.
    Key(view, Qt::Key_1);
    const Bitmap24 expected = Replayed(steps);
    const Bitmap24 shown = ShownAt100(view);
    // A width over 100 ensures a real area is compared. An empty or tiny overlap would match
    // trivially.
    EXPECT_GT(shown.Width(), 100);
    EXPECT_TRUE(test::SamePixels(shown, PartOf(expected, view)));

    Click("BitBtnApply");
    // Applying the previewed step leaves the list of result steps as it was, so the view must stay
    // ready and make nothing again.
    EXPECT_TRUE(view->Ready()) << "the same steps: nothing to make again";
    const std::filesystem::path saved = out_.Path() / "result.bmp";
    SaveAs(saved, 2);
    const Bitmap24 written = ReadBmp(saved);
    EXPECT_TRUE(test::SamePixels(written, expected));
    // The screen is checked against the bytes actually written, not only against the replayed
    // picture.
    EXPECT_TRUE(test::SamePixels(ShownAt100(view), PartOf(written, view)));
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(ActualSizeTest, KeysZoomAndPan) {
    TActualSizeForm* view = OpenSmall();
    TZoomCanvas* canvas = view->Canvas();
    // Fitting a picture larger than the 320x260 window must give a zoom below 1.
    Key(view, Qt::Key_0);
    EXPECT_TRUE(canvas->Fitted());
    const double fit = canvas->Zoom();
    EXPECT_LT(fit, 1.0);
    Key(view, Qt::Key_Plus);
    EXPECT_GT(canvas->Zoom(), fit);
    Key(view, Qt::Key_Minus);
    // One Plus and then two Minus presses end one step below the fitted zoom.
    Key(view, Qt::Key_Minus);
    EXPECT_LT(canvas->Zoom(), fit);
    Key(view, Qt::Key_1);
    EXPECT_EQ(canvas->Zoom(), 1.0);
    Key(view, Qt::Key_2);
    EXPECT_EQ(canvas->Zoom(), 2.0);
    QTest::mouseClick(Get<QPushButton>("ButtonZoom100"), Qt::LeftButton);
    EXPECT_EQ(canvas->Zoom(), 1.0);

    // The arrows move the view over the picture; at the edge it stops.
    const QPoint start = canvas->Origin();
    // Right moves the view right over the picture, so the picture's origin moves left and its x
    // falls.
    Key(view, Qt::Key_Right);
    EXPECT_LT(canvas->Origin().x(), start.x());
    Key(view, Qt::Key_Down);
    EXPECT_LT(canvas->Origin().y(), start.y());
    for (int i = 0; i < 50; ++i) Key(view, Qt::Key_Right);
    // At the right edge, the picture's right side lines up with the canvas: a 300-wide canvas over
    // an 800-wide picture stops at x -500. Fifty presses are more than enough to get there.
    EXPECT_EQ(canvas->Origin().x(), canvas->width() - canvas->FullSize().width());
    for (int i = 0; i < 50; ++i) Key(view, Qt::Key_Left);
    EXPECT_EQ(canvas->Origin().x(), 0);

    Key(view, Qt::Key_0);
    EXPECT_TRUE(canvas->Fitted());
    // Fitting again after zooming and panning must give the same zoom as before, not a value that
    // has drifted.
    EXPECT_EQ(canvas->Zoom(), fit);
    QTest::mouseClick(Get<QPushButton>("ButtonZoom200"), Qt::LeftButton);
    EXPECT_EQ(canvas->Zoom(), 2.0);
    QTest::mouseClick(Get<QPushButton>("ButtonFit"), Qt::LeftButton);
    EXPECT_TRUE(canvas->Fitted());
}

// The wheel zooms around the pointer: the picture pixel under it stays under it. Dragging moves
// the picture with the hand.
TEST_F(ActualSizeTest, TheWheelZoomsAroundThePointerAndDraggingPans) {
    TActualSizeForm* view = OpenSmall();
    TZoomCanvas* canvas = view->Canvas();
    Key(view, Qt::Key_1);
    const QPointF pointer(100, 80);
    // Maps the pointer to picture coordinates. At zoom 1 with origin (-40,-30), the pointer
    // (100,80) is over picture pixel (140,110).
    const auto under = [&] { return (pointer - QPointF(canvas->Origin())) / canvas->Zoom(); };
    const QPointF before = under();
    // A delta of 120 upward is one wheel notch.
    QWheelEvent wheel(pointer, canvas->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    EXPECT_NEAR(canvas->Zoom(), 1.25, 1e-9);
    // The origin is whole pixels, so the pixel under the pointer may move by up to one screen
    // pixel. At zoom 1.25 that is 0.8 of a picture pixel.
    EXPECT_NEAR(under().x(), before.x(), 1.0 / 1.25);
    EXPECT_NEAR(under().y(), before.y(), 1.0 / 1.25);

    const QPoint origin = canvas->Origin();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    QTest::mouseMove(canvas, QPoint(130, 140));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(130, 140));
    // The drag goes from (150,150) to (130,140), so the origin moves by the same (-20,-10).
    EXPECT_EQ(canvas->Origin(), origin + QPoint(-20, -10));
}

TEST_F(ActualSizeTest, SpaceAndTheBeforeButtonShowThePictureAsOpenedInTheSamePlace) {
    ApplyStep("ButtonSketch", 1);
    TActualSizeForm* view = Open();
    WaitReady(view);
    TZoomCanvas* canvas = view->Canvas();
    // At 2x zoom, the check can show that Before keeps both the zoom and the place.
    Key(view, Qt::Key_2);
    const QPoint origin = canvas->Origin();
    const Bitmap24* after = canvas->Shown();
    QTest::keyPress(canvas, Qt::Key_Space);
    EXPECT_TRUE(canvas->ShowingBefore());
    // The canvas points at the state's own opened picture; pointer equality shows nothing was
    // copied.
    EXPECT_EQ(canvas->Shown(), &form_->State().OpenedPicture());
    EXPECT_EQ(canvas->Origin(), origin);
    EXPECT_EQ(canvas->Zoom(), 2.0);
    QTest::keyRelease(canvas, Qt::Key_Space);
    EXPECT_EQ(canvas->Shown(), after);

    auto* button = Get<QPushButton>("ButtonBefore");
    // The button acts on press and on release, not on a click.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(canvas->Shown(), &form_->State().OpenedPicture());
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(canvas->Shown(), after);
}

// The view follows the window: a new choice starts a new render, showing the preview meanwhile.
TEST_F(ActualSizeTest, ANewChoiceIsRenderedAgain) {
    Click("ButtonSketch");
    ClickCell(2);
    TActualSizeForm* view = Open();
    WaitReady(view);
    // Ready may not drop in between. The final pixel comparison against the new steps is what
    // shows the view followed the choice.
    ClickCell(6);
    WaitReady(view);
    view->resize(700, 520);
    Key(view, Qt::Key_1);
    EXPECT_TRUE(test::SamePixels(ShownAt100(view), PartOf(Replayed(form_->State().ResultSteps()), view)));
}

// Closed while the result is being made: the worker stops and nothing arrives afterwards.
TEST_F(ActualSizeTest, ClosingWhileMakingStopsTheWorker) {
    ApplyStep("ButtonSketch", 1);
    ApplyStep("ButtonSketch", 2);
    TActualSizeForm* view = Open();
    // The spy is attached before close, so a finished signal arriving late would still be counted.
    QSignalSpy finished(&view->Render(), &FullSizeRender::finished);
    view->close();
    EXPECT_TRUE(QTest::qWaitFor([view] { return !view->Render().Running(); }, 5000));
    // After the worker stops, 50 ms more lets any signal already queued for this thread be
    // delivered.
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(view->Ready());
    EXPECT_EQ(view->Canvas()->Shown(), nullptr);
}

TEST_F(ActualSizeTest, ClosingLetsGoOfThePictures) {
    ApplyStep("ButtonSketch", 1);
    TActualSizeForm* view = Open();
    WaitReady(view);
    view->close();
    EXPECT_FALSE(view->Ready());
    EXPECT_EQ(view->Canvas()->Shown(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([view] { return !view->Render().Running(); }, 5000));
    // Reopening from the menu reuses the same form object, which must render again after having
    // let go of its pictures.
    Trigger("MenuActualSize");
    WaitReady(view);
}

// Many steps on a large picture: a new request or Cancel stops the worker between two steps.
class FullSizeRenderTest : public ::testing::Test {
  protected:
    FullSizeRenderTest() {
        // A 1600x1200 picture and 40 steps make the render last long enough to interrupt it. The
        // variants cycle from 0 to 9.
        job_.opened = std::make_shared<const Bitmap24>(test::MakeGradient(1600, 1200));
        for (int i = 0; i < 40; ++i)
            job_.steps.push_back({.kind = kSketchKind, .values = {.variant = i % 10, .value = std::nullopt}});
    }
    test::FakeTemplates templates_;
    FullSizeRender::Job job_;
};

TEST_F(FullSizeRenderTest, CancelStopsTheWorkerAtTheNextStep) {
    FullSizeRender render(templates_);
    QSignalSpy progress(&render, &FullSizeRender::progress);
    QSignalSpy finished(&render, &FullSizeRender::finished);
    QSignalSpy stopped(&render, &FullSizeRender::stopped);
    render.Start(job_);
    // The first progress signal shows the worker is under way before Cancel is called.
    ASSERT_TRUE(progress.wait(5000));
    render.Cancel();
    ASSERT_TRUE(stopped.wait(5000));
    EXPECT_FALSE(render.Running());
    EXPECT_EQ(finished.count(), 0);
    // Each step emits progress, so fewer than 5 signals means the worker stopped long before step
    // 40.
    EXPECT_LT(progress.count(), 5) << "stopped within a step or two of 40";
}

TEST_F(FullSizeRenderTest, ANewRequestStopsTheOldOneAndOnlyTheNewResultComes) {
    FullSizeRender render(templates_);
    QSignalSpy progress(&render, &FullSizeRender::progress);
    QSignalSpy finished(&render, &FullSizeRender::finished);
    QSignalSpy stopped(&render, &FullSizeRender::stopped);
    render.Start(job_);
    ASSERT_TRUE(progress.wait(5000));
    // The second job is a 40x30 picture with one step, so it finishes quickly once the old job is
    // stopped.
    FullSizeRender::Job small{std::make_shared<const Bitmap24>(test::MakeGradient(40, 30)),
                              {{.kind = kSketchKind, .values = {.variant = 2, .value = std::nullopt}}}};
    render.Start(small);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(stopped.count(), 1);
    // The first argument of the finished signal carries the result. It must equal a direct replay
    // of the small job, not the large one.
    const auto picture = finished.front().front().value<std::shared_ptr<const Bitmap24>>();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(test::SamePixels(*picture, ReplaySteps(*small.opened, small.steps, templates_)));
}

// No steps: the picture as opened is the result, shared rather than copied.
TEST_F(FullSizeRenderTest, NoStepsHandsBackThePictureAsOpened) {
    FullSizeRender render(templates_);
    QSignalSpy finished(&render, &FullSizeRender::finished);
    render.Start({job_.opened, {}});
    // With no steps, finished is already emitted by the time Start returns, so its count is
    // checked without waiting. Pointer equality shows the opened picture itself was handed back.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.front().front().value<std::shared_ptr<const Bitmap24>>(), job_.opened);
    EXPECT_FALSE(render.Running());
}

}  // namespace
}  // namespace pa

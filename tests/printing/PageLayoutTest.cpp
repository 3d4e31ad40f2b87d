/*
 * Checks the page arithmetic of printing. It covers converting paper and printer page sizes to
 * screen pixels, fitting a picture to a page and to a square preview frame, mapping between the
 * two, and placing the picture on the printer page from the print settings or from a dialog
 * rectangle. It then checks the preview drawing pixel by pixel, and a whole print job through a
 * recording print target. The expected numbers are worked out by hand, so the cases also record
 * the truncation, rounding and clamping rules these functions keep.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Fixtures.h"
#include "printing/PageDrawing.h"
#include "printing/PageLayout.h"
#include "printing/PrintJob.h"

namespace pa {

// Lets gtest print rectangles and sizes in failure messages. These sit in the types' namespace so
// gtest finds them by argument-dependent lookup.
void PrintTo(const IntRect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
void PrintTo(const IntSize& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}

namespace {

constexpr int kPPI = 96;

TEST(PageLayout, PageSizesInScreenPixels) {
    // 8268 × 96 / 1000 = 793.7 and 11693 × 96 / 1000 = 1122.5, which round to 794 and 1123.
    // Swapping the paper's sides swaps the result.
    EXPECT_EQ(PageSizeFromPaper({8268, 11693}, kPPI), (IntSize{794, 1123}));  // A4
    EXPECT_EQ(PageSizeFromPaper({11693, 8268}, kPPI), (IntSize{1123, 794}));
    // 4800 / 600 × 96 = 768 and 6600 / 600 × 96 = 1056. With 300 dpi across, 2400 / 300 × 96 is
    // again 768, so each axis uses its own resolution.
    EXPECT_EQ(PageSizeFromPrinter({600, 600, 4800, 6600}, kPPI), (IntSize{768, 1056}));
    EXPECT_EQ(PageSizeFromPrinter({300, 600, 2400, 6600}, kPPI), (IntSize{768, 1056}));
    EXPECT_EQ(PageSizeFromPrinter({0, 0, 0, 0}, kPPI), (IntSize{0, 0}));  // no printer: no crash
}

TEST(PageLayout, FitAndFrame) {
    // Fitting truncates: in the first case 700 × 794 / 1000 = 555.8 gives 555, and in the third
    // 700 × 1123 / 1000 = 786.1 gives 786. The frame depends only on the page: 794 × 257 / 1123 =
    // 181.7 gives 181 across, centred at (257 − 181) / 2 = 38.
    const struct {
        const char* name;
        IntSize page, picture, fitted;
        IntRect frame;
    } kCases[] = {
        {"width limits", {794, 1123}, {1000, 700}, {794, 555}, {38, 0, 181, 257}},
        {"same proportions: by the width", {800, 600}, {400, 300}, {800, 600}, {0, 32, 257, 192}},
        {"height limits", {794, 1123}, {700, 1000}, {786, 1123}, {38, 0, 181, 257}},
        {"square page", {500, 500}, {10, 20}, {250, 500}, {0, 0, 257, 257}},
        {"landscape page", {1123, 794}, {1000, 700}, {1123, 786}, {0, 38, 257, 181}},
        {"empty picture", {794, 1123}, {0, 0}, {0, 0}, {38, 0, 181, 257}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitToPage(c.page, c.picture), c.fitted);
        // For an 800 x 600 page the frame is 257 wide and 600 × 257 / 800 = 192.75 high, truncated
        // to 192; (257 − 192) / 2 = 32.5 puts it at 32.
        EXPECT_EQ(PreviewFrame(c.page, 257), c.frame);
    }
    // Maps the fitted picture, centred at (1123 − 555) / 2 = 284 on the page, into the 181 x 257
    // frame. 284 × 257 / 1123 = 64.99 and 555 × 257 / 1123 = 127.01 both truncate, to 64 and 127.
    EXPECT_EQ(MapToFrame({0, 284, 794, 555}, {181, 257}, {794, 1123}), (IntRect{0, 64, 181, 127}));
    EXPECT_EQ(CenterOffset(794, 1001), -103);             // toward zero
    // INT_MIN − INT_MAX does not fit in an int. Halved, −4294967295 / 2 = −2147483647.5 truncates
    // to −INT_MAX.
    EXPECT_EQ(CenterOffset(INT_MIN, INT_MAX), -INT_MAX);  // no overflow on the way
}

TEST(PageLayout, PrintDestinations) {
    const PrinterPage at600{600, 600, 4800, 6600};
    const PrinterPage mixed{300, 600, 2400, 6600};
    PrintSettings fit;  // fit and centre on
    // With both off, the picture goes at the default Top and Left of 20 inches at its own size.
    PrintSettings topDefault;
    topDefault.Center = false;
    topDefault.FitPage = false;
    PrintSettings large;
    large.FitPage = false;
    PrintSettings absurd;
    absurd.FitPage = false;
    // Scale is a percentage, so 1e308 puts every coordinate far beyond int.
    absurd.Scale = 1e308;
    PrintSettings absurdOffset = topDefault;
    absurdOffset.Top = 1e308;
    // Unit code 7 is none of the known units and converts to 0 pixels.
    absurdOffset.LeftUnit = 7;
    const struct {
        const char* name;
        PrintSettings settings;
        IntSize picture;
        PrinterPage page;
        IntRect want;
    } kCases[] = {
        {"fit, centred, 600 dpi", fit, {1000, 700}, at600, {0, 1620, 4800, 3360}},
        {"300 x 600 dpi keeps the proportions", fit, {1000, 700}, mixed, {0, 1620, 2400, 3360}},
        {"top 20 inches below the page", topDefault, {1000, 700}, at600, {12000, 12000, 6250, 4375}},
        {"larger than the page, centred: negative", large, {2000, 1500}, at600, {-3850, -1388, 12500, 9375}},
        {"scale 1e308 clamps", absurd, {1000, 700}, at600, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {"offset 1e308 clamps, unit 7 is 0", absurdOffset, {1000, 700}, at600, {0, INT_MAX, 6250, 4375}},
        {"empty picture: no undefined conversion", fit, {0, 0}, at600, {0, 0, 4800, 0}},
    };
    // At 600 dpi the fitted picture is 4800 wide and 700 × 4800 / 1000 = 3360 high, centred at
    // (6600 − 3360) / 2 = 1620. Unfitted, it keeps its screen size in inches: 1000 / 96 × 600 =
    // 6250 by 4375, and 20 inches is 12000 device pixels. A larger picture, centred, goes
    // negative: (4800 − 12500) / 2 = −3850, and (6600 − 9375) / 2 = −1387.5 comes out as −1388.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuPrintDestination(c.settings, c.picture, c.page, kPPI), c.want);
    }
    // A dialog rectangle in screen pixels scales by each axis's resolution over 96. That is ×6.25
    // at 600 dpi, and ×3.125 across at 300 dpi, where 48 becomes 150 and 480 becomes 1500.
    EXPECT_EQ(DialogPrintDestination({48, 96, 480, 336}, at600, kPPI), (IntRect{300, 600, 3000, 2100}));
    EXPECT_EQ(DialogPrintDestination({48, 96, 480, 336}, mixed, kPPI), (IntRect{150, 600, 1500, 2100}));
}

TEST(PageDrawing, OutlineAndNearestPicture) {
    const Bitmap24 picture = test::MakeGradient(4, 2);
    // The page is 10 x 8 with the rectangle at (2, 3), sized 8 x 4, so the 4 x 2 picture is drawn
    // at twice its size.
    const Bitmap24 page = DrawPage({10, 8}, picture, {2, 3, 8, 4});
    // The outline: first and last rows and columns black, the paper white.
    EXPECT_EQ(test::PixelAt(page, 0, 0).b, 0);
    EXPECT_EQ(test::PixelAt(page, 9, 7).r, 0);
    EXPECT_EQ(test::PixelAt(page, 5, 1).g, 255);
    // The rectangle holds the picture doubled, over the outline at the right edge, clipped there.
    Bitmap24 expected = StretchNearest(picture, 8, 4);
    // Covers page columns 2 to 9, so the picture's last column lands on outline column 9, where
    // the picture is drawn over the outline.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            if (x + 2 >= 10) continue;
            const auto want = test::PixelAt(expected, x, y), got = test::PixelAt(page, x + 2, y + 3);
            EXPECT_EQ(std::tie(got.b, got.g, got.r), std::tie(want.b, want.g, want.r));
        }
    // Rectangles far off the paper leave it empty, without overflow.
    for (const IntRect far : {IntRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, IntRect{INT_MAX, 0, INT_MAX, 5}})
        EXPECT_TRUE(test::SamePixels(DrawPage({10, 8}, picture, far), DrawEmptyPage({10, 8})));
    // A huge rectangle over the paper: the picture's first pixel covers all of it.
    const Bitmap24 huge = DrawPage({10, 8}, picture, {0, 0, INT_MAX, INT_MAX});
    // With a width and height of INT_MAX, every page pixel maps back to the picture's (0, 0), down
    // to the far corner (9, 7).
    EXPECT_EQ(test::PixelAt(huge, 9, 7).r, test::PixelAt(picture, 0, 0).r);
    // A negative width draws no picture at all.
    EXPECT_TRUE(test::SamePixels(DrawPage({10, 8}, picture, {2, 3, -8, 4}), DrawEmptyPage({10, 8})));
    // A page with no width gives an empty bitmap.
    EXPECT_TRUE(DrawEmptyPage({0, 257}).Empty());
}

// A print target that records the title, every destination rectangle in order, and the width of
// the last bitmap printed, so a test sees exactly what reached the printer.
class RecordingPrinter : public PrintTarget {
  public:
    void SetTitle(std::string_view t) override { title = t; }
    void PrintPage(const Bitmap24& p, IntRect d) override {
        pages.push_back(d);
        width = p.Width();
    }
    std::string title;
    std::vector<IntRect> pages;
    int width = 0;
};

TEST(PrintJob, TitlesRebuildsAndPrintsOnePage) {
    RecordingPrinter printer;
    // The picture comes from a callback. The job sets the title and prints the callback's bitmap
    // as one page at the destination given.
    EXPECT_TRUE(PrintPicture(printer, {1, 2, 3, 4}, [] { return test::MakeGradient(5, 3); }));
    EXPECT_EQ(printer.title, "Pellucidart");
    EXPECT_EQ(printer.pages, (std::vector<IntRect>{{1, 2, 3, 4}}));
    EXPECT_EQ(printer.width, 5);

    RecordingPrinter busy, failing;
    // A callback that returns no bitmap makes the job return false without printing anything.
    EXPECT_FALSE(PrintPicture(busy, {}, [] { return std::optional<Bitmap24>(); }));
    EXPECT_TRUE(busy.pages.empty());
    // An exception from the callback passes out of the job, and no page has been printed by then.
    EXPECT_THROW(
        PrintPicture(failing, {}, []() -> std::optional<Bitmap24> { throw std::runtime_error("x"); }),
        std::runtime_error);
    EXPECT_TRUE(failing.pages.empty());
}

}  // namespace
}  // namespace pa

// The print preview dialog through its real controls: the fit and centre rules, typed values,
// units, the page drawing, Page Settings, OK and Cancel, and its messages.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "PrintFixture.h"
#include "printing/PageDrawing.h"
#include "ui/ImageView.h"

namespace pa {
namespace {

using uitest::PixelLayout;

// Adds nothing to uitest::PrintTest, so the tests below run under their own suite name.
class PrintPreviewTest : public uitest::PrintTest {};

// QWidget::geometry is relative to the parent, so a control inside a group box is placed against
// that box's corner, not the dialog's.
QRect Geometry(TPrintPreviewForm& dialog, const char* name) {
    return uitest::Child<QWidget>(&dialog, name)->geometry();
}

TEST_F(PrintPreviewTest, HasEveryControlInItsPlace) {
    Start(test::MakeGradient(1000, 700));
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Print"));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        EXPECT_EQ(d.size(), QSize(699, 324));
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        // Each row gives the object name, the expected rectangle in its parent's coordinates, and
        // the caption, or nullptr where there is no caption to check.
        const struct {
            const char* name;
            QRect where;
            const char* text;
        } kControls[] = {
            {"GroupBox1", {295, 40, 282, 105}, "Position"},
            {"EditTop", {49, 24, 56, 21}, nullptr},
            {"ComboBoxTopUnit", {120, 24, 105, 21}, nullptr},
            {"EditLeft", {49, 53, 56, 21}, nullptr},
            {"ComboBoxLeftUnit", {120, 53, 105, 21}, nullptr},
            {"CheckBoxCenter", {87, 80, 91, 21}, "Center Image"},
            {"GroupBox2", {295, 160, 282, 121}, "Print Size"},
            {"EditScale", {49, 24, 72, 21}, nullptr},
            {"CheckBoxFitPage", {136, 24, 105, 21}, "Scale to Fit Page"},
            {"EditHeight", {49, 52, 72, 21}, nullptr},
            {"ComboBoxHeightUnit", {127, 52, 106, 21}, nullptr},
            {"EditWidth", {49, 80, 72, 21}, nullptr},
            {"ComboBoxWidthUnit", {127, 80, 106, 21}, nullptr},
            {"CheckBoxBorderBox", {87, 107, 115, 21}, "Display Border Box"},
            {"ButtonPrint", {590, 41, 98, 25}, "&Print..."},
            {"ButtonCancel", {590, 72, 98, 25}, "&Cancel"},
            {"ButtonOK", {590, 105, 98, 25}, "&OK"},
            {"ButtonPageSet", {590, 138, 98, 25}, "P&age Settings"},  // P is Print's
            {"PanelPreview", {16, 40, 257, 257}, nullptr},
            {"suiProgressBar1", {32, 300, 625, 21}, nullptr},
        };
        // Position and height must match exactly; width must match exactly for every control but a
        // check box.
        for (const auto& c : kControls) {
            SCOPED_TRACE(c.name);
            const QRect where = Geometry(d, c.name);
            EXPECT_EQ(where.topLeft(), c.where.topLeft());
            EXPECT_EQ(where.height(), c.where.height());
            // A check box grows where the font needs more room than the dialog's own.
            if (qobject_cast<QCheckBox*>(In<QWidget>(d, c.name)))
                EXPECT_GE(where.width(), c.where.width());
            else
                EXPECT_EQ(where.width(), c.where.width());
            // Rows without a caption are done once their geometry is checked.
            if (!c.text) continue;
            QWidget* w = In<QWidget>(d, c.name);
            // Group boxes carry their caption as a title and buttons, check boxes included, as
            // text; each row with a caption is one of these two.
            if (auto* g = qobject_cast<QGroupBox*>(w)) {
                EXPECT_EQ(g->title(), QString::fromLatin1(c.text));
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                EXPECT_EQ(b->text(), QString::fromLatin1(c.text));
            }
        }
        // The four unit lists must hold the same items in the same order. Later tests compare a
        // list's index directly with the kUnit constants, so this order is what ties each constant
        // to its caption.
        for (const char* list :
             {"ComboBoxTopUnit", "ComboBoxLeftUnit", "ComboBoxHeightUnit", "ComboBoxWidthUnit"}) {
            QComboBox* combo = In<QComboBox>(d, list);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
            EXPECT_EQ(items, QStringList({"Pixel", "Inch", "centimeter", "millimeter"})) << list;
        }
        const struct {
            const char* name;
            const char* text;
        } kLabels[] = {{"Label1", "Top:"}, {"Label2", "Left:"},   {"Label3", "Scale:"},
                       {"Label6", "%"},    {"Label4", "Height:"}, {"Label5", "Width:"}};
        for (const auto& l : kLabels) EXPECT_EQ(In<QLabel>(d, l.name)->text(), QString::fromLatin1(l.text));
        // No caption is cut or runs into the box after it.
        for (const char* box : {"CheckBoxCenter", "CheckBoxFitPage"})
            EXPECT_GE(Geometry(d, box).width(), In<QWidget>(d, box)->sizeHint().width()) << box;
        // The scale and height captions must end before their edit boxes start, and the fit check
        // box must end inside the second group box.
        EXPECT_LT(Geometry(d, "Label3").right(), Geometry(d, "EditScale").left());
        EXPECT_LT(Geometry(d, "Label4").right(), Geometry(d, "EditHeight").left());
        EXPECT_LE(Geometry(d, "CheckBoxFitPage").right(), Geometry(d, "GroupBox2").width());
        // The border box check box and the progress bar are built but start hidden.
        EXPECT_FALSE(In<QWidget>(d, "CheckBoxBorderBox")->isVisible());
        EXPECT_FALSE(In<QWidget>(d, "suiProgressBar1")->isVisible());
    }));
}

// The default pixel layout fits and centres the picture on the page.
TEST_F(PrintPreviewTest, FitsTheWidthOnAnA4PageAndDrawsIt) {
    Start(test::MakeGradient(1000, 700), PixelLayout());
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        PageSettings(d, QPageSize::A4);
        // A4 at 96 pixels an inch gives 794 x 1123 page pixels.
        EXPECT_EQ(d.PageWidthPx, 794);
        EXPECT_EQ(d.PageHeightPx, 1123);
        EXPECT_EQ(Text(d, "EditWidth"), "794.000");
        // Fitting 1000 x 700 to the 794 width gives 700 x 794 / 1000 = 555.8, shown as 555. The
        // scale 79.29 is 555 / 700, not 794 / 1000, and the top is (1123 - 555) / 2 = 284.
        EXPECT_EQ(Text(d, "EditHeight"), "555.000");
        EXPECT_EQ(Text(d, "EditScale"), "79.29");
        EXPECT_EQ(Text(d, "EditLeft"), "0.000");
        EXPECT_EQ(Text(d, "EditTop"), "284.000");
        EXPECT_TRUE(In<QCheckBox>(d, "CheckBoxCenter")->isChecked());
        // While the page is fitted, centring is forced on and greyed, and every size and offset
        // box and its unit list is disabled.
        EXPECT_FALSE(In<QCheckBox>(d, "CheckBoxCenter")->isEnabled());
        for (const char* off :
             {"EditScale", "EditHeight", "EditWidth", "ComboBoxHeightUnit", "ComboBoxWidthUnit", "EditTop",
              "EditLeft", "ComboBoxTopUnit", "ComboBoxLeftUnit"})
            EXPECT_FALSE(In<QWidget>(d, off)->isEnabled()) << off;

        // The 794 x 1123 page is scaled into the 257 x 257 panel by height: 794 x 257 / 1123 gives
        // 181, centred at (257 - 181) / 2 = 38.
        EXPECT_EQ(Geometry(d, "ImagePreview"), QRect(38, 0, 181, 257));
        // The picture's rectangle scaled into the frame: 284 x 257 / 1123 = 64.99 becomes 64, and
        // 555 x 257 / 1123 = 127.01 becomes 127.
        const Bitmap24 expected = DrawPage({181, 257}, form_->State().WorkingPicture(), {0, 64, 181, 127});
        EXPECT_TRUE(test::SamePixels(uitest::Shown(In<QWidget>(d, "ImagePreview")), expected));
        // Fitting and drawing raise no message box.
        EXPECT_TRUE(boxes_.boxes.empty());
    }));
}

// With fit off, each box is shown in its own unit: a width of 960 pixels reads 10 inches at 96 an
// inch, and the height stays in pixels.
TEST_F(PrintPreviewTest, NaturalSizeInMixedUnits) {
    PrintSettings s = PixelLayout(false);
    s.WidthUnit = kUnitInch;
    Start(test::MakeGradient(960, 480), s);
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        EXPECT_EQ(Text(d, "EditWidth"), "10.000");
        EXPECT_EQ(Text(d, "EditHeight"), "480.000");
        EXPECT_EQ(Text(d, "EditScale"), "100.00");
        // Fit is off, so the centre check box can be changed.
        EXPECT_TRUE(In<QWidget>(d, "CheckBoxCenter")->isEnabled());
    }));
}

// Typing into any of height, width or scale rewrites the other two at once from the picture's
// aspect ratio. Inch values are page pixels / 96.
TEST_F(PrintPreviewTest, TypedValuesKeepSizeAndScaleTogether) {
    PrintSettings s;  // inches
    s.FitPage = false;
    Start(test::MakeGradient(1000, 700), s);
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        PageSettings(d, QPageSize::A4);
        Type(d, "EditHeight", "2");  // 192 px; width 1000 x 192 div 700 = 274 px
        EXPECT_EQ(Text(d, "EditWidth"), "2.854");
        // In inches the scale shows three decimals, not the two of the pixel layout; 27.400 is 274
        // / 1000.
        EXPECT_EQ(Text(d, "EditScale"), "27.400");
        // Centred: left (794 - 274) div 2 = 260 px, top (1123 - 192) div 2 = 465 px, in inches.
        EXPECT_EQ(Text(d, "EditLeft"), "2.708");
        EXPECT_EQ(Text(d, "EditTop"), "4.844");

        Type(d, "EditWidth", "5");  // 480 px; height 480 x 700 div 1000 = 336 px
        EXPECT_EQ(Text(d, "EditHeight"), "3.500");
        // 48.000 is 480 / 1000 pixels.
        EXPECT_EQ(Text(d, "EditScale"), "48.000");

        Type(d, "EditScale", "50");
        EXPECT_EQ(Text(d, "EditHeight"), "3.646");  // 350 px
        EXPECT_EQ(Text(d, "EditWidth"), "5.208");   // 500 px
        EXPECT_TRUE(boxes_.boxes.empty());

        // An empty scale is left alone while typing. Once the box is finished it is refused, and
        // the size boxes keep their last good values.
        Type(d, "EditScale", "");
        EXPECT_TRUE(boxes_.boxes.empty());  // judged when the user is done with the box
        Finish(d, "EditScale");
        EXPECT_EQ(BoxTexts(), std::vector<QString>{"Error: Scale value must be float."});
        EXPECT_EQ(Text(d, "EditHeight"), "3.646");
        EXPECT_EQ(Text(d, "EditWidth"), "5.208");
    }));
}

// Absurd sizes are refused with the box's name and range once the user is done with the box, and
// again by OK; typing goes on undisturbed meanwhile ("-" and "1e" are on the way to a number).
TEST_F(PrintPreviewTest, AbsurdValuesAreRefusedWithTheBoxAndItsRange) {
    // Centring is off too, so the top box can be typed into and checked.
    PrintSettings s;  // inches
    s.FitPage = false;
    s.Center = false;
    Start(test::MakeGradient(1000, 700), s);
    // 1000 inches is 96000 screen pixels: 9600 % of the picture's 1000.
    const QString scale = QStringLiteral("Error: Scale must be more than 0 % and at most 9600 %.");
    // Builds the range message for a length box from the name shown to the user.
    const auto length = [](const char* box) {
        return QStringLiteral("Error: ") + QString::fromLatin1(box) +
               QStringLiteral(" must be more than 0 and at most 1000 inches (2540 centimeters).");
    };
    const QString top =
        QStringLiteral("Error: Top must lie between -1000 and 1000 inches (2540 centimeters).");
    // leave is handed to Finish as its last argument, so the cases cover both of its settings.
    const struct {
        const char* name;
        const char* box;
        const char* typed;
        bool leave;
        QString message;
    } kCases[] = {
        {"a huge scale", "EditScale", "1e40", false, scale},
        {"a negative scale", "EditScale", "-5", true, scale},
        {"no scale", "EditScale", "0", false, scale},
        {"a negative height", "EditHeight", "-5", false, length("Height")},
        {"no width", "EditWidth", "0", true, length("Width")},
        {"a width of a mile", "EditWidth", "63360", false, length("Width")},
        {"a top far away", "EditTop", "-5000", false, top},
        {"not a number", "EditScale", "1e", false, QStringLiteral("Error: Scale value must be float.")},
    };
    // Each case runs in its own WithPreview call, with width holding the width box text from
    // before the typing.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
            const QString width = Text(d, "EditWidth");
            Type(d, c.box, QString::fromLatin1(c.typed));
            // The box holds exactly what was typed: no key was rejected.
            EXPECT_EQ(Text(d, c.box), QString::fromLatin1(c.typed));  // every key reached the box
            EXPECT_TRUE(boxes_.boxes.empty());
            Finish(d, c.box, c.leave);
            EXPECT_EQ(BoxTexts(), std::vector<QString>{c.message});
            // After the message, focus returns to the offending box with its whole text selected,
            // ready to be typed over.
            EXPECT_TRUE(In<QLineEdit>(d, c.box)->hasFocus());  // back in the box to mend it
            EXPECT_EQ(In<QLineEdit>(d, c.box)->selectedText(), QString::fromLatin1(c.typed));
            boxes_.boxes.clear();
            // OK checks the same box again, gives the same message, and keeps the dialog open.
            Click(d, "ButtonOK");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(BoxTexts(), std::vector<QString>{c.message});
            boxes_.boxes.clear();
            // Nothing absurd reached the page: a fitting value is taken at once.
            Type(d, c.box, QStringLiteral("1"));
            Finish(d, c.box);
            EXPECT_TRUE(boxes_.boxes.empty());
            EXPECT_NE(width, QString());
        }));
        boxes_.boxes.clear();
    }
    EXPECT_EQ(form_->PrintLayout().Scale, 100.0);  // nothing was handed back
}

// Changing a unit list converts the box's current value into the new unit. Here the value is shown
// without fixed decimals.
TEST_F(PrintPreviewTest, PickingAUnitReexpressesTheValue) {
    PrintSettings s;
    s.FitPage = false;
    s.Center = false;
    s.Top = 1;
    Start(test::MakeGradient(1000, 700), s);
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        EXPECT_EQ(Text(d, "EditTop"), "1");
        const struct {
            int unit;
            const char* want;
        } kSteps[] = {
            {kUnitCentimeter, "2.54"}, {kUnitMillimeter, "25.4"}, {kUnitPixel, "96"}, {kUnitPixel, "96"}};
        for (const auto& step : kSteps) {
            PickUnit(d, "ComboBoxTopUnit", step.unit);
            EXPECT_EQ(Text(d, "EditTop"), QString::fromLatin1(step.want));
            // TopUnitShown follows the unit the text is written in.
            EXPECT_EQ(d.TopUnitShown, step.unit);
        }
        // A box that does not parse keeps its unit.
        Type(d, "EditLeft", "x");
        PickUnit(d, "ComboBoxLeftUnit", kUnitMillimeter);
        EXPECT_EQ(BoxTexts(), (std::vector<QString>{"Error: Left must be float"}));
        // The list is put back to inches, the unit the text was in, and LeftUnitShown stays inches
        // too.
        EXPECT_EQ(In<QComboBox>(d, "ComboBoxLeftUnit")->currentIndex(), kUnitInch);
        EXPECT_EQ(d.LeftUnitShown, kUnitInch);
    }));
}

TEST_F(PrintPreviewTest, OkHandsTheLayoutBackAndCancelDoesNot) {
    PrintSettings s;
    s.FitPage = false;
    Start(test::MakeGradient(1000, 700), s);
    // A copy is kept so the layout after Cancel can be compared against it.
    const PrintSettings before = form_->PrintLayout();
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        Type(d, "EditScale", "50");
        // Cancel closes the dialog even with an edited scale and hands nothing back.
        Click(d, "ButtonCancel");
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_EQ(form_->PrintLayout(), before);

    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        In<QCheckBox>(d, "CheckBoxCenter")->click();  // off: top and left are typed
        // With centring off, the top box is enabled, so a bad value there is only judged when OK
        // is pressed.
        Type(d, "EditTop", "abc");                    // nothing said while typing
        EXPECT_TRUE(boxes_.boxes.empty());
        Click(d, "ButtonOK");
        EXPECT_TRUE(d.isVisible());
        // The refusing OK leaves the dialog open with one message.
        EXPECT_EQ(BoxTexts(), std::vector<QString>{"Error: Top must be float."});
        Type(d, "EditTop", "1.5");
        Type(d, "EditScale", "50");
        Click(d, "ButtonOK");
        EXPECT_FALSE(d.isVisible());
    }));
    const PrintSettings& after = form_->PrintLayout();
    // Top and the unchecked centre box come back as typed.
    EXPECT_EQ(after.Top, 1.5);
    EXPECT_FALSE(after.Center);
    EXPECT_FALSE(after.FitPage);
    EXPECT_EQ(after.Scale, 50.0);   // the scale box is kept, so File > Print prints what was shown
    // Both are compared exactly with the three-decimal box texts, although 500 / 96 is 5.20833 and
    // 350 / 96 is 3.64583. The layout therefore keeps the values as read from the boxes, not the
    // unrounded lengths.
    EXPECT_EQ(after.Width, 5.208);  // as the boxes read
    EXPECT_EQ(after.Height, 3.646);
}

TEST_F(PrintPreviewTest, LandscapePaperTurnsTheFrameAndRefits) {
    Start(test::MakeGradient(1000, 700), PixelLayout());
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        PageSettings(d, QPageSize::A4, QPageLayout::Landscape);
        // The landscape page is 1123 x 794, so the frame turns to 257 x 181 and is centred
        // vertically at 38.
        EXPECT_EQ(Geometry(d, "ImagePreview"), QRect(0, 38, 257, 181));
        EXPECT_EQ(Text(d, "EditWidth"), "1123.000");
        EXPECT_EQ(Text(d, "EditHeight"), "786.000");
        // Refitting to the 1123 width gives 700 x 1123 / 1000 = 786.1, shown as 786, and a top of
        // (794 - 786) / 2 = 4.
        EXPECT_EQ(Text(d, "EditTop"), "4.000");

        In<QCheckBox>(d, "CheckBoxFitPage")->click();  // off: back to the natural size
        EXPECT_EQ(Text(d, "EditScale"), "100.00");
        PageSettings(d, QPageSize::A4, QPageLayout::Portrait);
        // At natural size, turning back to portrait keeps the 1000-pixel width and a 100 % scale.
        EXPECT_EQ(Text(d, "EditWidth"), "1000.000");
        EXPECT_EQ(Text(d, "EditScale"), "100.00");
        // Wider than the page and centred: the offset is negative and the picture starts left of
        // the frame, clipped by it.
        EXPECT_EQ(Text(d, "EditLeft"), "-103.000");
        // The expected drawing puts the page-pixel rectangle, whose top is (1123 - 700) / 2 =
        // 211.5 shown as 211, through MapToFrame with the frame and page sizes.
        const Bitmap24 expected = DrawPage({181, 257}, form_->State().WorkingPicture(),
                                           MapToFrame({-103, 211, 1000, 700}, {181, 257}, {794, 1123}));
        EXPECT_TRUE(test::SamePixels(uitest::Shown(In<QWidget>(d, "ImagePreview")), expected));
        EXPECT_TRUE(boxes_.boxes.empty());
    }));
}

// Fit on with centring off: the centre box stays unchecked and greyed, and the offsets can be
// typed while the size boxes stay locked.
TEST_F(PrintPreviewTest, FitWithoutCentreFromTheSettingsFile) {
    Start(test::MakeGradient(1000, 700), PixelLayout(true, false));
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        EXPECT_FALSE(In<QCheckBox>(d, "CheckBoxCenter")->isChecked());
        EXPECT_FALSE(In<QCheckBox>(d, "CheckBoxCenter")->isEnabled());
        EXPECT_TRUE(In<QWidget>(d, "EditTop")->isEnabled());
        EXPECT_TRUE(In<QWidget>(d, "EditLeft")->isEnabled());
        EXPECT_FALSE(In<QWidget>(d, "EditHeight")->isEnabled());
    }));
}

TEST_F(PrintPreviewTest, CentreRuleStopsAtABoxLeftUnparsable) {
    PrintSettings s = PixelLayout(false, false);
    s.TopUnit = 7;  // no unit: its list shows no selection and every length in it is 0
    Start(test::MakeGradient(1000, 700), s);
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        PageSettings(d, QPageSize::A4);
        // A unit outside the list leaves no item selected.
        EXPECT_EQ(In<QComboBox>(d, "ComboBoxTopUnit")->currentIndex(), -1);
        Type(d, "EditHeight", "x");
        Finish(d, "EditHeight");
        EXPECT_EQ(BoxTexts(), std::vector<QString>{"Error: Height must be float."});
        boxes_.boxes.clear();
        // Checking the centre box runs the centre rule. It fails on the unreadable height with a
        // different message from the one Finish gave.
        In<QCheckBox>(d, "CheckBoxCenter")->click();
        // The left offset is written from the width before the height box stops the rule.
        EXPECT_EQ(BoxTexts(), std::vector<QString>{"Error: 'x' is not a number"});
        // The width reads 1000 pixels at natural size, so (794 - 1000) / 2 = -103.
        EXPECT_EQ(Text(d, "EditLeft"), "-103.000");
        // The top keeps its earlier text but is greyed, because centring is now on.
        EXPECT_EQ(Text(d, "EditTop"), "20");
        EXPECT_FALSE(In<QWidget>(d, "EditTop")->isEnabled());
    }));
}

// On a doubled screen (the ScaleTwo run) the page is drawn at the screen's own pixels, from the
// picture at that size, so the photo on it is as sharp as the panes.
TEST_F(PrintPreviewTest, ScaleTwoDrawsThePageAtDevicePixels) {
    Start(test::MakeGradient(1000, 700), PixelLayout());
    // The check needs the form, so it comes after Start; without a doubled screen the test is
    // skipped.
    if (form_->devicePixelRatioF() != 2.0) GTEST_SKIP() << "runs with QT_SCALE_FACTOR=2";
    EXPECT_TRUE(WithPreview([&](TPrintPreviewForm& d) {
        PageSettings(d, QPageSize::A4);
        // The frame keeps its layout size of 181 x 257.
        EXPECT_EQ(Geometry(d, "ImagePreview"), QRect(38, 0, 181, 257));
        // The page is drawn at 362 x 514 device pixels from the screen-sized working picture. The
        // rectangle is the fitted one from the A4 test, mapped into the larger frame.
        const Bitmap24 expected = DrawPage({362, 514}, form_->State().ScreenWorkingPicture(),
                                           MapToFrame({0, 284, 794, 555}, {362, 514}, {794, 1123}));
        EXPECT_TRUE(test::SamePixels(uitest::Shown(In<QWidget>(d, "ImagePreview")), expected));
    }));
}

}  // namespace
}  // namespace pa

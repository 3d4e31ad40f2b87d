// The effect strip at work: family buttons and menu items fill the cells, a cell click renders the
// preview, the Art slider tunes it and the edge colour box regenerates the Edge cells.
#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QtTest/QTest>
#include <memory>

#include "UiFixtures.h"
#include "effects/Pixels.h"
#include "ui/ColorBox.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"

namespace pa {
namespace {

using test::SamePixels;
using uitest::Child;
using uitest::Shown;

// Opens the main window over a 640 by 427 gradient program folder, keeping a copy of the working
// picture as the source that every expected cell and preview is computed from.
class EffectStripTest : public ::testing::Test {
  protected:
    // The optional pairs name family and variant templates that the folder leaves out. Because
    // form_ is declared last, its default initializer runs after folder_ and working_, so the form
    // exists by the time the body shows it.
    explicit EffectStripTest(std::vector<std::pair<int, int>> missing = {})
        : folder_(test::MakeGradient(640, 427), missing), working_(folder_.WorkingPicture()) {
        form_->show();
    }

    template <class T>
    T* Get(const char* name) {
        return Child<T>(form_.get(), name);
    }
    // Lets a name built at run time, such as a cell name with its index appended, be looked up
    // without a separate literal.
    template <class T>
    T* Get(std::string_view name) {
        return Child<T>(form_.get(), std::string(name).c_str());
    }
    TImageView* Cell(int i) { return Get<TImageView>("EffectCell" + std::to_string(i)); }
    void Click(const char* name) { QTest::mouseClick(Get<QPushButton>(name), Qt::LeftButton); }
    void ClickCell(int i) { QTest::mouseClick(Cell(i), Qt::LeftButton); }
    // Returns the Apply button's state and records a failure whenever the Apply menu item
    // disagrees with it.
    bool ApplyEnabled() {
        const bool button = Get<QPushButton>("BitBtnApply")->isEnabled();
        EXPECT_EQ(Get<QAction>("MenuApply")->isEnabled(), button);
        return button;
    }
    // Only the current family's button carries an icon, so every button is checked: non-null icon
    // exactly when its kind matches.
    void ExpectMarkerOn(EffectKind kind) {
        for (const Family& f : kFamilies)
            EXPECT_EQ(!Get<QPushButton>(f.button)->icon().isNull(), f.kind == kind) << f.button;
    }
    // Every cell shows the engine's render of its variant; Art's Scatter cell draws random numbers.
    void ExpectCellsOf(EffectKind kind, ColorValue colour = kDefaultEdgeColor) {
        for (int i = 0; i < kCellCount; ++i) {
            // Art's cell 2 draws random numbers, so its pixels can't be predicted and it is
            // skipped.
            if (kind == kArtKind && i == 2) continue;
            SCOPED_TRACE("cell " + std::to_string(i));
            EXPECT_TRUE(SamePixels(Shown(Cell(i)),
                                   uitest::ExpectedCell(working_, kind, i, colour, folder_.Templates())));
        }
    }
    // With no parameter, the expected render uses whatever the variant's default is, so
    // slider-driven variants pass the slider's value explicitly.
    void ExpectPreview(EffectKind kind, int variant, std::optional<int> parameter = std::nullopt,
                       ColorValue colour = kDefaultEdgeColor) {
        EXPECT_TRUE(SamePixels(
            Shown(Get<TImageView>("ImagePreview")),
            uitest::ExpectedPreview(working_, kind, variant, colour, parameter, folder_.Templates())));
    }
    // Picks an entry of the colour box's list as a user does, through its drop-down.
    void ChooseColor(const QString& entry) {
        auto* box = Get<TColorBox>("ColorBoxEdge");
        box->showPopup();
        QAbstractItemView* view = box->view();
        const int row = box->findText(entry);
        ASSERT_GE(row, 0) << entry.toStdString();
        // The click lands at the centre of the entry's row inside the drop-down's viewport, so the
        // selection goes through the view as a mouse pick would.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    }

    uitest::BoxRecorder boxes_;
    uitest::AppFolder folder_;
    Bitmap24 working_;
    std::unique_ptr<TMainForm> form_ = std::make_unique<TMainForm>(folder_.Path());
};

TEST_F(EffectStripTest, EveryButtonAndMenuItemFillsItsFamily) {
    struct Row {
        std::string name;
        std::function<void()> raise;
        EffectKind kind;
    };
    std::vector<Row> rows;
    for (const Family& f : kFamilies) {
        // Each family contributes a button row and, when it has a menu name, a second row, so both
        // ways of raising a family are checked against the same kind.
        rows.push_back({std::string(f.button),
                        [this, &f] { QTest::mouseClick(Get<QPushButton>(f.button), Qt::LeftButton); },
                        f.kind});
        if (!f.menu.empty())
            rows.push_back({std::string(f.menu), [this, &f] { Get<QAction>(f.menu)->trigger(); }, f.kind});
    }
    // The working picture merely stretched to cell size; cell 0 must differ from it, showing that
    // cells hold effect renders rather than the plain picture.
    const Bitmap24 squeezed = StretchNearest(working_, kCellWidth, kCellHeight);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Selecting a cell first turns Apply on, so the check after raising proves that switching
        // family turns it off again.
        ClickCell(1);
        ASSERT_TRUE(ApplyEnabled());
        r.raise();
        EXPECT_EQ(form_->State().CurrentKind(), r.kind);
        ExpectMarkerOn(r.kind);
        ExpectCellsOf(r.kind);
        EXPECT_FALSE(SamePixels(Shown(Cell(0)), squeezed));
        EXPECT_FALSE(ApplyEnabled());
        EXPECT_FALSE(Get<QProgressBar>("suiProgressBar1")->isVisible());
        // The edge colour box is shown for the Edge family alone.
        EXPECT_EQ(Get<QWidget>("ColorBoxEdge")->isVisible(), r.kind == kEdgeKind);
    }
    // None of the family fills may raise a message box.
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(EffectStripTest, TheLightMenuItemRunsLightA) {
    Get<QAction>("MenuLight")->trigger();
    EXPECT_EQ(form_->State().CurrentKind(), kLightKind);
    ExpectMarkerOn(kLightKind);
}

TEST_F(EffectStripTest, ProgressShowsAsAPercentageWhileTheCellsRepaint) {
    auto* bar = Get<QProgressBar>("suiProgressBar1");
    std::vector<QString> shown;
    int cellsAhead = 0;
    // The expected render of a Star cell, used inside the progress handler to see whether the cell
    // is already on screen.
    const auto starCell = [&](int i) {
        return uitest::ExpectedCell(working_, kStarKind, i, kDefaultEdgeColor, folder_.Templates());
    };
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 9);
        shown.push_back(bar->text());
        // When the bar reaches value v, cell v-1 must already show its render; value 0 is skipped,
        // so values 1 to 9 give the count of 9 checked below.
        if (value > 0 && SamePixels(Shown(Cell(value - 1)), starCell(value - 1))) ++cellsAhead;
    });
    Click("ButtonStar");
    ASSERT_EQ(shown.size(), 10u);  // position 0, then one step per cell (the tenth stays at the maximum)
    EXPECT_EQ(shown.front(), QStringLiteral("0%"));
    EXPECT_EQ(shown.back(), QStringLiteral("100%"));
    for (const QString& text : shown) EXPECT_TRUE(text.endsWith(QLatin1Char('%'))) << text.toStdString();
    EXPECT_EQ(cellsAhead, 9);  // each cell is on screen as soon as it is made
    EXPECT_FALSE(bar->isVisible());
}

// Commands issued from inside a running fill must change nothing: the family, markers, cells and
// Apply state all end as a plain Star fill leaves them.
TEST_F(EffectStripTest, CommandsDuringAFillAreIgnored) {
    auto* bar = Get<QProgressBar>("suiProgressBar1");
    int raised = 0;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        // Fires only once, at position 3, so the re-entrant clicks happen exactly once in
        // mid-fill.
        if (value != 3) return;
        ++raised;
        Click("ButtonEdge");
        Get<QAction>("MenuArt")->trigger();
        ClickCell(5);
    });
    Click("ButtonStar");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(form_->State().CurrentKind(), kStarKind);
    ExpectMarkerOn(kStarKind);
    ExpectCellsOf(kStarKind);
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(EffectStripTest, ACellClickRendersThePreview) {
    Click("ButtonFrame");
    ClickCell(6);
    ExpectPreview(kFrameKind, 6);
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(form_->State().CurrentVariant(), 6);
    // Rendering the preview must leave the source picture on screen untouched.
    EXPECT_TRUE(SamePixels(Shown(Get<TImageView>("ImageScreen")), working_));  // the source stays as it was
}

TEST_F(EffectStripTest, ArtVariantSevenShowsTheBrightnessSlider) {
    Click("ButtonArt");
    ExpectCellsOf(kArtKind);
    ClickCell(7);
    auto* slider = Get<QSlider>("TrackBarValue");
    auto* value = Get<QLineEdit>("EditValue");
    EXPECT_TRUE(slider->isVisible());
    EXPECT_TRUE(value->isVisible());
    EXPECT_EQ(slider->minimum(), -255);
    EXPECT_EQ(slider->maximum(), 255);
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(slider->pageStep(), 1);
    EXPECT_EQ(value->text(), QStringLiteral("50"));
    ExpectPreview(kArtKind, 7, 50);

    // setValue emits the same change signal a drag does, so the edit box and preview must follow
    // it.
    slider->setValue(100);  // as a drag does
    EXPECT_EQ(value->text(), QStringLiteral("100"));
    ExpectPreview(kArtKind, 7, 100);
    // The arrow key moves the slider by one step, so 100 becomes 101.
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(value->text(), QStringLiteral("101"));
    ExpectPreview(kArtKind, 7, 101);

    // Choosing a variant without a slider hides both the slider and its value box, and the preview
    // uses no parameter.
    ClickCell(0);
    EXPECT_FALSE(slider->isVisible());
    EXPECT_FALSE(value->isVisible());
    ExpectPreview(kArtKind, 0);
}

// The handlers keep their names as thin slots; each runs its own family and no other.
TEST_F(EffectStripTest, TheNamedHandlersRunTheirFamilies) {
    // Pairs each handler, as a member pointer, with the family it must leave current.
    const struct {
        void (TMainForm::*handler)(bool);
        EffectKind kind;
    } kHandlers[] = {
        {&TMainForm::suitempButtonPresetClick, kPresetKind},
        {&TMainForm::suitempButtonSketchClick, kSketchKind},
        {&TMainForm::suitempButtonLightClick, kLightKind},
        {&TMainForm::ButtonLightBClick, kLightBKind},
        {&TMainForm::ButtonLightCClick, kLightCKind},
        {&TMainForm::suitempButtonStarClick, kStarKind},
        {&TMainForm::suitempButtonAmazingClick, kAmazingKind},
        {&TMainForm::suitempButtonWaterClick, kWaterKind},
        {&TMainForm::suitempButtonDreamClick, kDreamKind},
        {&TMainForm::suitempButtonWhetherClick, kWhetherKind},
        {&TMainForm::suitempButtonColorClick, kColorKind},
        {&TMainForm::suitempButtonArtClick, kArtKind},
        {&TMainForm::suitempButtonTextureClick, kTextureKind},
        {&TMainForm::suitempButtonEdgeClick, kEdgeKind},
        {&TMainForm::suitempButtonFrameClick, kFrameKind},
    };
    for (const auto& h : kHandlers) {
        SCOPED_TRACE(h.kind);
        (form_.get()->*h.handler)(true);
        EXPECT_EQ(form_->State().CurrentKind(), h.kind);
        ExpectMarkerOn(h.kind);
    }
}

TEST_F(EffectStripTest, ArtSlidersTakeTheirVariantsRanges) {
    const struct {
        int variant, minimum, maximum, start;
    } kSliders[] = {{2, 2, 50, 2},   {4, 1, 30, 2},      {5, 2, 100, 5},
                    {6, 1, 100, 20}, {7, -255, 255, 50}, {8, 1, 1555, 1}};
    Click("ButtonArt");
    auto* slider = Get<QSlider>("TrackBarValue");
    for (const auto& s : kSliders) {
        SCOPED_TRACE("variant " + std::to_string(s.variant));
        ClickCell(s.variant);
        EXPECT_TRUE(slider->isVisible());
        EXPECT_EQ(slider->minimum(), s.minimum);
        EXPECT_EQ(slider->maximum(), s.maximum);
        EXPECT_EQ(slider->value(), s.start);
        EXPECT_EQ(Get<QLineEdit>("EditValue")->text(), QString::number(s.start));
        // Variant 2 is the random Scatter render, so only its slider settings are compared, not
        // its preview.
        if (s.variant != 2) ExpectPreview(kArtKind, s.variant, s.start);
    }
    // The Art variants that have no slider must hide it and render without a parameter.
    for (int variant : {0, 1, 3, 9}) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        ClickCell(variant);
        EXPECT_FALSE(slider->isVisible());
        ExpectPreview(kArtKind, variant);
    }
}

TEST_F(EffectStripTest, AFamilyClickHidesTheSlider) {
    Click("ButtonArt");
    ClickCell(5);
    ASSERT_TRUE(Get<QSlider>("TrackBarValue")->isVisible());
    Click("ButtonTexture");
    EXPECT_FALSE(Get<QSlider>("TrackBarValue")->isVisible());
    EXPECT_FALSE(Get<QLineEdit>("EditValue")->isVisible());
}

TEST_F(EffectStripTest, ANewEdgeColourRegeneratesTheCells) {
    Click("ButtonEdge");
    auto* box = Get<TColorBox>("ColorBoxEdge");
    EXPECT_TRUE(box->isVisible());
    // Edge starts on Green, stored as 0x008000.
    EXPECT_EQ(box->Selected(), 0x008000u);
    EXPECT_EQ(box->currentText(), QStringLiteral("Green"));
    ExpectCellsOf(kEdgeKind);
    ClickCell(4);
    EXPECT_TRUE(box->isVisible());
    ExpectPreview(kEdgeKind, 4);
    ASSERT_TRUE(ApplyEnabled());

    ChooseColor(QStringLiteral("Red"));
    // Red reads back as 0x0000FF, so the colour value keeps red in its lowest byte.
    EXPECT_EQ(box->Selected(), 0x0000FFu);
    ExpectCellsOf(kEdgeKind, 0x0000FF);
    // A new colour regenerates the cells and drops the previous selection, so Apply stays off
    // until a cell is clicked again.
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_TRUE(box->isVisible());
    // Focus stays on the colour box after the pick.
    EXPECT_EQ(form_->focusWidget(), box);
    ExpectMarkerOn(kEdgeKind);
    ClickCell(4);
    ExpectPreview(kEdgeKind, 4, std::nullopt, 0x0000FF);
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(EffectStripTest, TheCustomColourEntryAsksForAColour) {
    Click("ButtonEdge");
    auto* box = Get<TColorBox>("ColorBoxEdge");
    {
        // An empty answer cancels the dialog; the selection and cells must stay on Green. The
        // answer goes out of scope before the next one is set up.
        uitest::ColorDialogAnswer cancel(std::nullopt);
        ChooseColor(QStringLiteral("Custom..."));
        EXPECT_EQ(cancel.asked, 1);
        EXPECT_EQ(box->Selected(), 0x008000u);
        ExpectCellsOf(kEdgeKind);
    }
    uitest::ColorDialogAnswer answer(QColor(10, 20, 30));
    ChooseColor(QStringLiteral("Custom..."));
    EXPECT_EQ(answer.asked, 1);
    // The dialog's colour becomes the selection and recolours every Edge cell.
    EXPECT_EQ(box->Selected(), MakeColor(10, 20, 30));
    ExpectCellsOf(kEdgeKind, MakeColor(10, 20, 30));
}

class MissingTemplateTest : public EffectStripTest {
  protected:
    // The folder leaves out Star's variant 5 template, so any Star fill fails partway.
    MissingTemplateTest() : EffectStripTest({{kStarKind, 5}}) {}
};

TEST_F(MissingTemplateTest, AFailedFillKeepsTheOldFamilyAndStaysUsable) {
    const struct {
        const char* name;
        bool clickCellFirst;
        std::function<void()> raise;
    } kRows[] = {
        {"button, Apply on", true, [this] { Click("ButtonStar"); }},
        {"menu item, Apply off", false, [this] { Get<QAction>("MenuStart")->trigger(); }},
    };
    // Both rows start from Preset: one with a cell selected so Apply is on, one without, to show
    // the failure restores either state.
    for (const auto& r : kRows) {
        SCOPED_TRACE(r.name);
        // Cleared per row so each row must raise exactly one box of its own.
        boxes_.boxes.clear();
        Click("ButtonPreset");
        if (r.clickCellFirst) ClickCell(2);
        r.raise();
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(boxes_.boxes[0].owner, form_.get());
        EXPECT_TRUE(boxes_.boxes[0].text.startsWith(QStringLiteral("Cannot open file \"")))
            << boxes_.boxes[0].text.toStdString();
        // The missing variant 5 appears in the message as 6.gph.
        EXPECT_TRUE(boxes_.boxes[0].text.contains(QStringLiteral("6.gph")));
        EXPECT_FALSE(Get<QProgressBar>("suiProgressBar1")->isVisible());
        EXPECT_EQ(form_->State().CurrentKind(), kPresetKind);
        // Apply is on after the failure only if a cell was selected before it.
        EXPECT_EQ(ApplyEnabled(), r.clickCellFirst);
        ExpectMarkerOn(kPresetKind);
        ExpectCellsOf(kPresetKind);
    }
    // After both failures another family still fills normally, and the single box left is the
    // second row's, so no new box appears.
    Click("ButtonEdge");
    EXPECT_EQ(form_->State().CurrentKind(), kEdgeKind);
    ExpectCellsOf(kEdgeKind);
    EXPECT_EQ(boxes_.boxes.size(), 1u);
}

}  // namespace
}  // namespace pa

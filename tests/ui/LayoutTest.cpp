// The window's controls, menus and status bar at their names, captions and places.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <memory>

#include "UiFixtures.h"
#include "ui/MainForm.h"

namespace pa {
namespace {

using uitest::Child;

// LayoutTest builds the main window for a temporary application folder, while boxes_ records any
// message box.
class LayoutTest : public ::testing::Test {
  protected:
    uitest::BoxRecorder boxes_;
    uitest::AppFolder folder_;
    // Members are built in declaration order, so folder_ already exists when its Path() is read;
    // form_ is destroyed first.
    std::unique_ptr<TMainForm> form_ = std::make_unique<TMainForm>(folder_.Path());
};

TEST_F(LayoutTest, ControlsSitWhereTheLayoutPutsThem) {
    const struct {
        const char* name;
        QRect geometry;
    } kControls[] = {
        {"BitBtnOpen", {16, 25, 75, 25}},         {"BitBtnSave", {16, 58, 75, 25}},
        {"suiButtonWallPaper", {16, 92, 75, 25}}, {"PanelScreen", {113, 0, 897, 641}},
        {"PanelPicture", {42, 24, 400, 267}},     {"PanelPreview", {465, 24, 400, 267}},
        {"ColorBoxEdge", {42, 301, 145, 21}},     {"suiProgressBar1", {42, 301, 400, 21}},
        {"EditValue", {431, 301, 31, 21}},        {"TrackBarValue", {465, 302, 157, 21}},
        {"BitBtnApply", {628, 296, 75, 25}},      {"BitBtnUndo", {709, 296, 75, 25}},
        {"BitBtnReDo", {790, 296, 75, 25}},       {"Memo1", {760, 16, 139, 256}},
        {"PanelEffect", {42, 328, 823, 313}},     {"ImageFlag", {6, 190, 15, 15}},
        {"BitBtnActualSize", {869, 296, 26, 25}},
    };
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.name);
        // ASSERT_NE inside the loop ends the whole test at the first missing control.
        const QWidget* control = Child<QWidget>(form_.get(), c.name);
        ASSERT_NE(control, nullptr);
        // geometry() is relative to the parent widget, not to the window.
        EXPECT_EQ(control->geometry(), c.geometry);
    }
    // A toolbar width of 113 matches the left edge of PanelScreen.
    EXPECT_EQ(Child<QWidget>(form_.get(), "PanelLeftToolbar")->width(), 113);
    EXPECT_EQ(Child<QLabel>(form_.get(), "Label1")->pos(), QPoint(42, 8));
    EXPECT_EQ(Child<QLabel>(form_.get(), "Label2")->pos(), QPoint(465, 8));
}

// The progress bar shares its row with the colour box and the value box; while it shows it must
// cover them, or a greyed number peeks out at its end.
TEST_F(LayoutTest, ProgressBarLiesOverTheControlsOfItsRow) {
    const QWidget* bar = Child<QWidget>(form_.get(), "suiProgressBar1");
    // children() lists siblings in stacking order, and raising a widget moves it to the end, so a
    // later index means it is drawn on top.
    const QObjectList& siblings = bar->parentWidget()->children();
    for (const char* name : {"EditValue", "ColorBoxEdge"}) {
        SCOPED_TRACE(name);
        const QWidget* control = Child<QWidget>(form_.get(), name);
        // Stacking order compares only siblings, so a shared parent is required first.
        ASSERT_EQ(control->parentWidget(), bar->parentWidget());
        EXPECT_TRUE(bar->geometry().intersects(control->geometry()));
        EXPECT_GT(siblings.indexOf(bar), siblings.indexOf(control)) << "drawn after, so on top";
    }
}

TEST_F(LayoutTest, ButtonsCarryTheirCaptions) {
    const struct {
        const char *name, *caption;
    } kButtons[] = {{"BitBtnOpen", "&Open"},   {"BitBtnSave", "&Save"}, {"suiButtonWallPaper", "&WallPaper"},
                    {"BitBtnApply", "&Apply"}, {"BitBtnUndo", "&Undo"}, {"BitBtnReDo", "&Redo"}};
    for (const auto& b : kButtons) {
        SCOPED_TRACE(b.name);
        // A caption includes its '&', which marks the Alt letter.
        EXPECT_EQ(Child<QPushButton>(form_.get(), b.name)->text(), QString::fromLatin1(b.caption));
    }
}

TEST_F(LayoutTest, FamilyButtonsStandInCatalogueOrder) {
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        const Family& f = kFamilies[i];
        SCOPED_TRACE(std::string(f.button));
        const QPushButton* button = Child<QPushButton>(form_.get(), std::string(f.button).c_str());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), f.buttonCaption);
        // Buttons start at y 154 and sit 33 pixels apart, so the third (i = 2) is at y 220.
        EXPECT_EQ(button->geometry(), QRect(16, 154 + 33 * int(i), 75, 25));
    }
}

TEST_F(LayoutTest, EffectCellsFormTwoRowsOfFive) {
    // The columns are 162 pixels apart. Cell i goes in column i % 5, on the row at y 4 or 158; for
    // example, cell 7 sits at (336, 158).
    const int kLefts[] = {12, 174, 336, 498, 660};
    for (int i = 0; i < kCellCount; ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        const QWidget* cell = Child<QWidget>(form_.get(), ("EffectCell" + std::to_string(i)).c_str());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->parentWidget()->objectName(), QStringLiteral("PanelEffect"));
        EXPECT_EQ(cell->geometry(), QRect(kLefts[i % 5], i < 5 ? 4 : 158, 150, 150));
        // The dynamic "Tag" property carries the cell's index.
        EXPECT_EQ(cell->property("Tag").toInt(), i);
        EXPECT_EQ(cell->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(LayoutTest, MenusHoldTheirItemsInOrder) {
    const struct {
        const char* menu;
        std::vector<std::pair<const char*, const char*>> items;  // name and caption; "" is a separator
    } kMenus[] = {
        {"MenuFile",
         {{"MenuOpen", "&Open"},
          {"", ""},
          {"MenuSave", "&Save"},
          {"MenuBatch", "Apply to &Many Photos..."},
          {"", ""},
          {"MenuPaperSetting", "P&aper Settings..."},
          {"MenuPrintPreview", "Print Pre&view..."},
          {"MenuPrint", "&Print..."},
          {"", ""},
          {"MenuExit", "E&xit"}}},
        {"MenuEdit",
         {{"MenuUnDo", "&UnDo"},
          {"MenuRedo", "&Redo"},
          {"", ""},
          {"MenuApply", "&Apply"},
          {"", ""},
          {"MenuCopySteps", "&Copy Steps as Command"}}},
        {"MenuEffect",
         {{"MenuPreset", "&Preset"},
          {"MenuSketch", "&Sketch"},
          {"MenuLight", "&Light"},
          {"MenuStart", "S&tar"},
          {"MenuAmazing", "A&mazing"},
          {"MenuWater", "Wate&r"},
          {"MenuDream", "&Dream"},
          {"MenuWhether", "&Whether"},
          {"MenuColor", "&Color"},
          {"MenuArt", "&Art"},
          {"MenuTexture", "Te&xture"},
          {"MenuEdge", "&Edge"},
          {"MenuFrame", "&Frame"}}},
        {"MenuView", {{"MenuActualSize", "&Actual Size"}}},
        {"MenuHelp",
         {{"MenuHelpContent", "Help &Contents"},
          {"", ""},
          {"MenuUpdates", "Check For Updates"},
          {"", ""},
          {"MenuAbout", "&About"}}},
    };
    const QList<QAction*> bar = form_->menuBar()->actions();
    // The bar must hold exactly five titles, because both the titles and the menus below are
    // matched by position.
    ASSERT_EQ(bar.size(), 5);
    const char* kTitles[] = {"&File", "&Edit", "Effe&ct", "&View", "&Help"};
    for (std::size_t m = 0; m < std::size(kMenus); ++m) {
        SCOPED_TRACE(kMenus[m].menu);
        EXPECT_EQ(bar[qsizetype(m)]->text(), QString::fromLatin1(kTitles[m]));
        const QMenu* menu = Child<QMenu>(form_.get(), kMenus[m].menu);
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> items = menu->actions();
        // Equal counts are asserted first, so the indexing below stays in range.
        ASSERT_EQ(std::size_t(items.size()), kMenus[m].items.size());
        for (std::size_t i = 0; i < kMenus[m].items.size(); ++i) {
            const auto& [name, caption] = kMenus[m].items[i];
            SCOPED_TRACE(name);
            // An empty name marks a separator; for a separator only isSeparator is checked.
            if (*name == '\0') {
                EXPECT_TRUE(items[qsizetype(i)]->isSeparator());
                continue;
            }
            EXPECT_EQ(items[qsizetype(i)]->objectName(), QString::fromLatin1(name));
            EXPECT_EQ(items[qsizetype(i)]->text(), QString::fromLatin1(caption));
        }
    }
}

TEST_F(LayoutTest, Shortcuts) {
    const struct {
        const char* item;
        QKeySequence keys;
    } kShortcuts[] = {{"MenuOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
                      {"MenuSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
                      {"MenuUnDo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
                      {"MenuRedo", QKeySequence(Qt::CTRL | Qt::Key_R)},
                      {"MenuApply", QKeySequence(Qt::CTRL | Qt::Key_A)},
                      {"MenuHelpContent", QKeySequence(Qt::Key_F1)},
                      {"MenuActualSize", QKeySequence(Qt::CTRL | Qt::Key_1)}};
    for (const auto& s : kShortcuts) {
        SCOPED_TRACE(s.item);
        EXPECT_EQ(Child<QAction>(form_.get(), s.item)->shortcut(), s.keys);
    }
}

TEST_F(LayoutTest, ButtonAndMenuItemAreEnabledTogether) {
    const struct {
        const char *button, *item;
    } kPairs[] = {{"BitBtnApply", "MenuApply"},
                  {"BitBtnUndo", "MenuUnDo"},
                  {"BitBtnReDo", "MenuRedo"},
                  {"BitBtnOpen", "MenuOpen"},
                  {"BitBtnSave", "MenuSave"},
                  {"ButtonStar", "MenuStart"},
                  {"BitBtnActualSize", "MenuActualSize"}};
    for (const auto& p : kPairs) {
        SCOPED_TRACE(p.button);
        QAction* item = Child<QAction>(form_.get(), p.item);
        QPushButton* button = Child<QPushButton>(form_.get(), p.button);
        // The sequence true, false, true shows that the button follows its action both ways and
        // can come back on.
        for (bool enabled : {true, false, true}) {
            item->setEnabled(enabled);
            EXPECT_EQ(button->isEnabled(), enabled);
        }
    }
}

TEST_F(LayoutTest, WindowTitleFontAndStatusBar) {
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Pellucidart Photo Editor 2007"));
    EXPECT_EQ(form_->objectName(), QStringLiteral("TMainForm"));
    EXPECT_EQ(form_->minimumSize(), QSize(143, 57));
    EXPECT_EQ(form_->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(form_->font().pointSize(), 8);
    const QStatusBar* status = Child<QStatusBar>(form_.get(), "StatusBar1");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->height(), 19);
    const QLabel* text = Child<QLabel>(form_.get(), "StatusBar1Panel0");
    EXPECT_EQ(text->text(), QStringLiteral("Click the small photo to preview and apply this effect"));
    EXPECT_EQ(text->width(), 350);
    EXPECT_EQ(text->alignment(), Qt::AlignCenter);
}

TEST_F(LayoutTest, ParameterControlsStartHidden) {
    // Any widget of a hidden window reports not visible, so the window is shown first to keep the
    // checks from passing by default.
    form_->show();
    for (const char* name :
         {"ColorBoxEdge", "suiProgressBar1", "EditValue", "TrackBarValue", "Memo1", "ImageFlag"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Child<QWidget>(form_.get(), name)->isVisible());
    }
    const QSlider* slider = Child<QSlider>(form_.get(), "TrackBarValue");
    // Before any effect sets its own range, the slider runs from 0 to 10 in steps of 1, with no
    // ticks.
    EXPECT_EQ(slider->pageStep(), 1);
    EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 10);
}

}  // namespace
}  // namespace pa

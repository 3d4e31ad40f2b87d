// The main window from the keyboard alone, with real key events: every Alt+letter reaches its one
// target on the first press, the menus first; the cells are reached, walked and clicked by keys.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest/QTest>
#include <map>
#include <set>

#include "EditorFixture.h"
#include "ui/EffectCell.h"

namespace pa {
namespace {

using uitest::FileDialogAnswer;

// KeyboardTest activates the main window before each test. Its helpers send Alt+letter presses and
// wait for the delayed button click.
class KeyboardTest : public uitest::EditorTest {
  protected:
    // Menus and shortcuts answer only in the active window, so activation must come before any key
    // is sent.
    KeyboardTest() { Activate(); }
    // The offscreen platform leaves a closed popup as the active window, which no desktop does.
    void Activate() {
        form_->activateWindow();
        // qWaitFor processes events while polling, until the form is active or the default timeout
        // of five seconds runs out.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form_.get(); }));
    }
    void Alt(char letter) {
        // Qt::Key_A to Key_Z are consecutive codes, so 'c' maps to Key_A + 2, which is Key_C. The
        // letter must be a lower-case a to z.
        QTest::keyClick(form_.get(), Qt::Key(Qt::Key_A + (letter - 'a')), Qt::AltModifier);
    }
    // A button shows itself pressed for a moment before its click arrives.
    void AltClicks(char letter, const char* button) {
        // The spy exists before the press, so a click delivered at once is counted as well.
        QSignalSpy clicked(Get<QPushButton>(button), &QAbstractButton::clicked);
        Alt(letter);
        // count() covers a click that arrives immediately; otherwise wait() gives the delayed
        // click up to 2000 ms and returns true if it comes.
        EXPECT_TRUE(clicked.count() == 1 || clicked.wait(2000)) << "Alt+" << letter << " " << button;
    }
    QWidget* Focused() { return QApplication::focusWidget(); }
    // Cells are found by the name "EffectCell" followed by the index.
    TImageView* Cell(int i) { return Get<TImageView>("EffectCell" + std::to_string(i)); }
};

// The letter Alt goes with, lower case; 0 for none.
char Mnemonic(const QString& text) {
    // Only the first '&' counts. "Te&xture" gives 'x'. A missing '&' or one at the very end gives
    // 0, and "&&" yields '&' itself.
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    // QChar::toLatin1 gives 0 for a character outside Latin-1, so such a letter counts as no
    // mnemonic.
    return at < 0 || at + 1 >= text.size() ? 0 : char(text[at + 1].toLower().toLatin1());
}

TEST_F(KeyboardTest, EveryLetterHasOneTarget) {
    // targets maps each letter to the first owner that claimed it.
    std::map<char, QString> targets;
    const auto claim = [&](const QString& text, const QString& owner) {
        if (const char letter = Mnemonic(text)) {
            // emplace leaves an existing entry untouched and returns fresh as false, so the
            // iterator names the earlier owner in the message.
            const auto [it, fresh] = targets.emplace(letter, owner);
            EXPECT_TRUE(fresh) << "Alt+" << letter << ": " << it->second.toStdString() << " and "
                               << owner.toStdString();
        }
    };
    // Menu titles and buttons are checked in one map, because both answer Alt presses in the same
    // window.
    for (const QAction* menu : form_->menuBar()->actions()) claim(menu->text(), menu->text());
    for (const QAbstractButton* button : form_->findChildren<QAbstractButton*>())
        claim(button->text(), button->objectName());
    // Requiring at least 20 letters keeps the check from passing when the widgets are not found.
    EXPECT_GE(targets.size(), 20u);
    // Within each menu, too.
    for (const QMenu* menu : form_->menuBar()->findChildren<QMenu*>()) {
        // Items clash only within their own menu, so each menu gets a fresh map.
        std::map<char, QString> items;
        for (const QAction* item : menu->actions())
            if (const char letter = Mnemonic(item->text())) {
                EXPECT_TRUE(items.emplace(letter, item->text()).second)
                    << menu->objectName().toStdString() << ": " << item->text().toStdString();
            }
    }
}

TEST_F(KeyboardTest, AltWithAMenuLetterOpensThatMenuAtOnce) {
    const struct {
        char letter;
        const char* menu;
    } kMenus[] = {
        {'f', "MenuFile"}, {'e', "MenuEdit"}, {'c', "MenuEffect"}, {'v', "MenuView"}, {'h', "MenuHelp"}};
    for (const auto& m : kMenus) {
        SCOPED_TRACE(m.menu);
        auto* menu = Get<QMenu>(m.menu);
        Alt(m.letter);
        EXPECT_TRUE(menu->isVisible());
        // The popup is hidden and events processed, so it is really gone before the window is
        // activated for the next letter.
        menu->hide();
        QApplication::processEvents();
        EXPECT_FALSE(menu->isVisible());
        Activate();
    }
}

TEST_F(KeyboardTest, AMenuItemRunsFromItsLetter) {
    Alt('c');
    // While the popup is open, a bare letter with no Alt picks the item.
    QTest::keyClick(Get<QMenu>("MenuEffect"), Qt::Key_X);  // Te&xture
    EXPECT_EQ(form_->State().CurrentKind(), kTextureKind);
    EXPECT_FALSE(Get<QMenu>("MenuEffect")->isVisible());
}

TEST_F(KeyboardTest, AltWithAButtonLetterClicksThatButton) {
    // Families whose caption has no '&' are skipped; each Alt press must switch the current family
    // to that button's.
    for (const Family& f : kFamilies) {
        const QString caption = QString::fromUtf8(f.buttonCaption.data(), qsizetype(f.buttonCaption.size()));
        const char letter = Mnemonic(caption);
        if (!letter) continue;  // reached through the Effect menu instead
        SCOPED_TRACE(std::string(f.button));
        AltClicks(letter, std::string(f.button).c_str());
        EXPECT_EQ(form_->State().CurrentKind(), f.kind);
    }
    {
        // Answering nullopt cancels both dialogs, and asked confirms that each button opened one.
        const FileDialogAnswer cancel([](platform::FileDialog&) { return std::nullopt; });
        AltClicks('o', "BitBtnOpen");
        AltClicks('s', "BitBtnSave");
        EXPECT_EQ(cancel.asked, 2);
    }
    // A cell click gives Apply a step to record. Apply, Undo and Redo then flip the enabled
    // states, ending with the base line and one step in the listing.
    ClickCell(2);
    AltClicks('a', "BitBtnApply");
    EXPECT_TRUE(UndoOn());
    AltClicks('u', "BitBtnUndo");
    EXPECT_TRUE(RedoOn());
    EXPECT_FALSE(UndoOn());
    AltClicks('r', "BitBtnReDo");
    EXPECT_TRUE(UndoOn());
    EXPECT_EQ(Listing().size(), 2u);
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(KeyboardTest, TabReachesTheCellsAndKeysWalkAndClickThem) {
    Get<QPushButton>("BitBtnOpen")->setFocus();
    // Tab is pressed from Open at most 60 times; the loop stops once cell 0 has focus, and the
    // assert fails if it never does.
    for (int i = 0; i < 60 && Focused() != Cell(0); ++i) QTest::keyClick(Focused(), Qt::Key_Tab);
    ASSERT_EQ(Focused(), Cell(0));
    const struct {
        Qt::Key key;
        int focused;
    } kWalk[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 6}, {Qt::Key_Down, 6}, {Qt::Key_Left, 5},
                 {Qt::Key_Left, 4},  {Qt::Key_Up, 4},   {Qt::Key_Down, 9}, {Qt::Key_Right, 9}};
    for (std::size_t i = 0; i < std::size(kWalk); ++i) {
        QTest::keyClick(Focused(), kWalk[i].key);
        EXPECT_EQ(Focused(), Cell(kWalk[i].focused)) << "step " << i << " on to " << kWalk[i].focused
                                                     << ", at " << Focused()->objectName().toStdString();
    }
    Click("ButtonArt");
    Cell(7)->setFocus();
    // Return on a focused cell clicks it as a mouse would, so variant 7 is chosen and the slider
    // shows.
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(form_->State().CurrentVariant(), 7);
    EXPECT_TRUE(ApplyOn());
    EXPECT_TRUE(Get<QSlider>("TrackBarValue")->isVisible());
    // Left moves the focus to cell 6 and Space clicks it; both the state and the frame selection
    // follow.
    QTest::keyClick(Cell(7), Qt::Key_Left);
    QTest::keyClick(Focused(), Qt::Key_Space);
    EXPECT_EQ(form_->State().CurrentVariant(), 6);
    EXPECT_EQ(Get<TCellFrames>("CellFrames")->Selected(), 6);
}

TEST_F(KeyboardTest, ANumberTypedInTheValueBoxMovesTheSlider) {
    Click("ButtonArt");
    ClickCell(7);
    auto* box = Get<QLineEdit>("EditValue");
    EXPECT_FALSE(box->isReadOnly());
    box->setFocus();
    box->selectAll();
    // selectAll beforehand makes the typed text replace the old value rather than add to it.
    QTest::keyClicks(box, "-120");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Get<QSlider>("TrackBarValue")->value(), -120);
    EXPECT_EQ(box->text(), QStringLiteral("-120"));
    EXPECT_EQ(form_->State().Slider().position, -120);
    // The preview must be remade with -120, not merely have the slider moved.
    const Bitmap24 want = uitest::ExpectedPreview(folder_.WorkingPicture(), kArtKind, 7, kDefaultEdgeColor,
                                                  -120, folder_.Templates());
    EXPECT_TRUE(test::SamePixels(form_->State().PreviewPicture(), want));
    // Not yet a number: the slider stays.
    box->selectAll();
    QTest::keyClicks(box, "-");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Get<QSlider>("TrackBarValue")->value(), -120);
}

// Whatever is typed, the box ends showing the value the slider, the preview and Apply use: a number
// beyond the range is held at its nearest end, and text that is no number gives the value back.
TEST_F(KeyboardTest, TheValueBoxShowsTheValueInUse) {
    Click("ButtonArt");
    ClickCell(7);  // -255 to 255, starting at 50
    auto* box = Get<QLineEdit>("EditValue");
    auto* slider = Get<QSlider>("TrackBarValue");
    const struct {
        const char* name;
        const char* typed;
        bool leave;  // commit by moving the focus away instead of Enter
        int want;
    } kCases[] = {
        {"above the range", "999", false, 255},
        {"below the range", "-1000", false, -255},
        {"far beyond any integer", "99999999999999999999", false, 255},
        {"within the range", "17", false, 17},
        {"a fraction rounds", "20.5", false, 20},
        {"letters", "abc", false, 20},
        {"a sign alone", "-", false, 20},
        {"left by the focus", "400", true, 255},
        {"emptied", "", true, 255},
    };
    // The cases run in order on one box. "letters" and "-" give back 20, left by the fraction
    // case. "emptied" gives back 255, left by the focus case.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        box->setFocus();
        box->selectAll();
        // An empty case is typed as Delete over the selection, which leaves the box empty.
        if (*c.typed)
            QTest::keyClicks(box, c.typed);
        else
            QTest::keyClick(box, Qt::Key_Delete);
        // Moving the focus to Apply commits the text without Enter.
        if (c.leave)
            Get<QPushButton>("BitBtnApply")->setFocus();
        else
            QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), QString::number(c.want));
        EXPECT_EQ(slider->value(), c.want);
        EXPECT_EQ(form_->State().Slider().position, c.want);
    }
    // The last value in use is 255, so both the preview and the recorded step must use 255.
    const Bitmap24 want = uitest::ExpectedPreview(folder_.WorkingPicture(), kArtKind, 7, kDefaultEdgeColor,
                                                  255, folder_.Templates());
    EXPECT_TRUE(test::SamePixels(form_->State().PreviewPicture(), want));
    Click("BitBtnApply");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"0,0,0,0", "4,7,255,32768 <<"}));
}

// Every shortcut a menu shows runs its command at the first press, with real key events.
TEST_F(KeyboardTest, EveryShortcutTheMenusShowRunsItsCommand) {
    Click("ButtonStar");
    ClickCell(3);  // Apply can run, then UnDo, then Redo
    const FileDialogAnswer cancel([](platform::FileDialog&) { return std::nullopt; });
    // help.chm is written next to the program, so F1 is expected to hand exactly one request to
    // this recorder.
    const uitest::ShellRecorder shell;
    test::WriteBytes(folder_.Path() / "help.chm", {'I', 'T', 'S', 'F'});
    const struct {
        const char* action;
        QKeyCombination keys;
    } kShortcuts[] = {
        {"MenuApply", Qt::CTRL | Qt::Key_A},      {"MenuUnDo", Qt::CTRL | Qt::Key_Z},
        {"MenuRedo", Qt::CTRL | Qt::Key_R},       {"MenuOpen", Qt::CTRL | Qt::Key_O},
        {"MenuSave", Qt::CTRL | Qt::Key_S},       {"MenuHelpContent", Qt::Key_F1},
        {"MenuActualSize", Qt::CTRL | Qt::Key_1},  // last: its window takes the keys
    };
    std::set<QString> tried;
    for (const auto& k : kShortcuts) {
        SCOPED_TRACE(k.action);
        auto* action = Get<QAction>(k.action);
        // Each row checks both that the action carries the key and that a real press reaches it.
        EXPECT_EQ(action->shortcut(), QKeySequence(k.keys));
        QSignalSpy triggered(action, &QAction::triggered);
        // keyClick takes the key and the modifiers separately, so the combination is split.
        QTest::keyClick(form_.get(), k.keys.key(), k.keys.keyboardModifiers());
        EXPECT_EQ(triggered.count(), 1);
        tried.insert(QString::fromLatin1(k.action));
    }
    // Apply adds the step, UnDo steps back and Redo steps forward again, leaving the one Star step
    // current.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"0,0,0,0", "6,3,-1,32768 <<"}));
    // Ctrl+O and Ctrl+S each opened a dialog, which was cancelled.
    EXPECT_EQ(cancel.asked, 2);
    EXPECT_EQ(shell.requests.size(), 1u);
    // Every menu item that shows a shortcut must appear in the table above, so an untested
    // shortcut fails here.
    for (const QMenu* menu : form_->menuBar()->findChildren<QMenu*>())
        for (const QAction* item : menu->actions())
            if (!item->shortcut().isEmpty()) {
                EXPECT_TRUE(tried.count(item->objectName())) << item->objectName().toStdString();
            }
}

// Ctrl+A, Ctrl+Z and Ctrl+R from the value box run Apply, UnDo and Redo as the menus show, not
// the box's select-all and undo; a number typed without Enter counts first.
TEST_F(KeyboardTest, TheMenusCtrlKeysWorkFromTheValueBox) {
    Click("ButtonArt");
    ClickCell(7);
    auto* box = Get<QLineEdit>("EditValue");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "-60");
    // The typed -60 is taken as the value before Apply records it, though Enter was never pressed.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"0,0,0,0", "4,7,-60,32768 <<"}));
    EXPECT_EQ(box->text(), QStringLiteral("-60"));
    // The cell is clicked again and the box refocused before each key, so each shortcut is sent
    // from the value box.
    ClickCell(7);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    // The "<<" mark shows the current entry: UnDo moved it back to the base line.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"0,0,0,0 <<", "4,7,-60,32768"}));
    ClickCell(7);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"0,0,0,0", "4,7,-60,32768 <<"}));
}

}  // namespace
}  // namespace pa

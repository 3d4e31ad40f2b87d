// Help hands the help file to the desktop, About shows its box until OK, Exit ends at once.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>
#include <optional>

#include "EditorFixture.h"
#include "files/FileIO.h"
#include "files/JpegCodec.h"
#include "ui/AboutForm.h"

namespace pa {
namespace {

using uitest::Child;

// HelpAboutExitTest adds nothing to uitest::EditorTest, so every test here works through that
// fixture's form_, folder_, out_ and boxes_ members and its Trigger, Click and ApplyStep helpers.
class HelpAboutExitTest : public uitest::EditorTest {};

// Each case rebuilds help.chm and the help folder, then runs Help once. Help hands help.chm to the
// shell when it exists and ".chm" is openable. Otherwise it hands index.html when ".html" is
// openable. When neither is possible it shows one Error box.
TEST_F(HelpAboutExitTest, HelpOpensTheHelpFileOrItsPagesOrSaysItCannot) {
    const std::filesystem::path chm = folder_.Path() / "help.chm",
                                pages = folder_.Path() / "help" / "index.html";
    // Both expected targets are built the same way, as file URLs from the native path string, so
    // they compare equal to what the recorder captured.
    const auto url = [](const std::filesystem::path& path) {
        return QUrl::fromLocalFile(QString::fromStdString(path.string()));
    };
    // The expected text ends with a carriage return and the full path of index.html, so it follows
    // wherever the temporary folder lies.
    const QString cannot = QStringLiteral(
                               "The help cannot be shown: no program here opens help.chm, and no web browser "
                               "opens its pages.\r") +
                           QString::fromStdString(pages.string());
    const struct {
        const char* name;
        bool chmThere, pagesThere;
        // openable is the list of extensions the recorded shell claims it can open; an empty list
        // means nothing opens.
        std::vector<std::string> openable;
        std::optional<QUrl> handed;  // nothing: the error box
    } kCases[] = {
        {"a viewer for help.chm", true, true, {".chm", ".html"}, url(chm)},
        {"no viewer: the pages in the browser", true, true, {".html"}, url(pages)},
        {"no help.chm: the pages", false, true, {".chm", ".html"}, url(pages)},
        {"no viewer and no browser", true, true, {}, std::nullopt},
        {"no help at all", false, false, {".chm", ".html"}, std::nullopt},
    };
    // Trace of "no viewer and no browser": both files exist but openable is empty, so no request
    // is recorded and exactly one Error box carries the cannot text.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clearing first keeps one case's files from leaking into the next; on a missing path,
        // remove returns false and remove_all returns 0.
        std::filesystem::remove(chm);
        std::filesystem::remove_all(pages.parent_path());
        if (c.chmThere) test::WriteBytes(chm, {'I', 'T', 'S', 'F'});
        if (c.pagesThere) {
            std::filesystem::create_directories(pages.parent_path());
            test::WriteBytes(pages, {'<', 'p', '>'});
        }
        // boxes_ collects every box for the whole test, so it is emptied before each case is
        // counted.
        boxes_.boxes.clear();
        // The recorder lives for one iteration only, so each case starts with no requests.
        const uitest::ShellRecorder shell(c.openable);
        Trigger("MenuHelpContent");
        if (c.handed) {
            ASSERT_EQ(shell.requests.size(), 1u);
            EXPECT_EQ(shell.requests[0].target, *c.handed);
            EXPECT_EQ(shell.requests[0].owner, form_.get());
            EXPECT_TRUE(boxes_.boxes.empty());
        } else {
            EXPECT_TRUE(shell.requests.empty());
            ASSERT_EQ(boxes_.boxes.size(), 1u);
            EXPECT_EQ(boxes_.boxes[0].caption, QStringLiteral("Error"));
            EXPECT_EQ(boxes_.boxes[0].text, cannot);
        }
    }
}

// Checks the open box and closes it with its OK button, once the modal loop runs.
void CheckAndCloseAbout(QPointer<TAboutForm>& seen) {
    // The zero-delay timer fires only once an event loop runs; Trigger("MenuAbout") blocks in the
    // box's modal loop, and that loop fires it. seen is captured by reference so the caller's
    // QPointer receives the box.
    QTimer::singleShot(0, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        seen = qobject_cast<TAboutForm*>(modal);
        if (!seen) {
            ADD_FAILURE() << "no about box";
            // Any other modal window is closed so that its loop returns and the test cannot hang.
            if (modal) modal->close();
            return;
        }
        EXPECT_EQ(seen->windowTitle(), QStringLiteral("About..."));
        EXPECT_EQ(seen->size(), QSize(460, 429));
        EXPECT_EQ(seen->minimumSize(), seen->maximumSize());
        // With no close button in the title bar, OK is the only way out.
        EXPECT_FALSE(seen->windowFlags() & Qt::WindowCloseButtonHint);
        auto* image = Child<QLabel>(seen, "ImageAbout");
        EXPECT_EQ(image->geometry(), QRect(0, 0, 460, 401));
        EXPECT_EQ(image->pixmap().size(), QSize(460, 401));
        auto* version = Child<QLabel>(seen, "LabelVersion");
        EXPECT_EQ(version->pos(), QPoint(200, 191));
        EXPECT_EQ(version->text(), QStringLiteral("Version 2007.1.40"));
        auto* ok = Child<QPushButton>(seen, "suiButton1");
        EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
        EXPECT_EQ(ok->geometry(), QRect(357, 360, 80, 27));
        // The click ends the modal loop and lets Trigger return in the caller.
        QTest::mouseClick(ok, Qt::LeftButton);
    });
}

// The OK button sits on calm water: no light of the picture shows about it.
TEST(AboutPicture, NothingBrightAroundTheOkButton) {
    const QImage picture = MakeAboutPicture();
    // The button rectangle grown by 4 on each side covers x 353 to 440 and y 356 to 390; the loops
    // below include both ends, as QRect's right() and bottom() do.
    const QRect around = QRect(357, 360, 80, 27).adjusted(-4, -4, 4, 4);
    int brightest = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The sum of the channels runs from 0 to 765; for example, a pixel of (200, 200, 200)
            // sums to 600 and fails the limit.
            brightest = std::max(brightest, c.red() + c.green() + c.blue());
        }
    EXPECT_LT(brightest, 330);
}

TEST_F(HelpAboutExitTest, AboutOpensAFreshBoxEachTimeAndClosesOnOk) {
    // A second round shows that About builds a new box rather than reusing the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QPointer<TAboutForm> seen;
        CheckAndCloseAbout(seen);
        Trigger("MenuAbout");  // returns once the box has closed
        EXPECT_FALSE(QApplication::activeModalWidget());
        // QPointer turns null when its object is deleted, so this proves the box was destroyed and
        // not merely hidden.
        EXPECT_TRUE(seen.isNull());  // released when it closed
    }
}

TEST_F(HelpAboutExitTest, ExitAndTheCloseBoxEndAtOnceWithUnsavedSteps) {
    // One applied step leaves unsaved history, yet neither Exit nor the close box asks anything,
    // so boxes_ stays empty.
    ApplyStep("ButtonStar", 3);
    Trigger("MenuExit");
    EXPECT_FALSE(form_->isVisible());
    // The window is shown again so that close() is checked on its own, apart from Exit.
    form_->show();
    EXPECT_TRUE(form_->close());  // the close box
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(boxes_.boxes.empty());
}

// Closing while a save rebuilds the picture: the save is finished, the status bar says the window
// waits for it, and then the window goes.
TEST_F(HelpAboutExitTest, CloseDuringASaveWaitsForItAndSaysSo) {
    ApplyStep("ButtonStar", 3);
    const std::filesystem::path target = out_.Path() / "late.jpg";
    const uitest::FileDialogAnswer answer(uitest::TypeName(target, 1));
    bool busy = false, closed = true, stillShown = false;
    QString said;
    // The lambda runs inside the save's replay and only records what it sees; the checks wait
    // until Click returns.
    QTimer::singleShot(0, form_.get(), [&] {  // runs while the replay lets events through
        busy = form_->State().Busy();
        closed = form_->close();
        stillShown = form_->isVisible();
        said = form_->statusBar()->currentMessage();
    });
    Click("BitBtnSave");
    EXPECT_TRUE(busy);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(said, QStringLiteral("Closing once the work under way is done..."));
    // The refused close does not cut the save short: the file holds the full-size replay of the
    // Star step, encoded as JPEG.
    EXPECT_EQ(ReadWholeFile(target), EncodeJpeg(Replayed({{kStarKind, 3, -1, kDefaultEdgeColor}})));
    // The postponed close takes effect only once events run after the save, which is why the
    // window is still visible until this call.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(boxes_.boxes.empty());
}

}  // namespace
}  // namespace pa

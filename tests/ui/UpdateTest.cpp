// Help > Check For Updates against a web server inside the test: the dialog, its animation driven
// tick by tick, each reply's outcome with its boxes, the time limit and Cancel.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include "DesktopSandbox.h"
#include "EditorFixture.h"
#include "LocalHttp.h"
#include "platform/Questions.h"
#include "platform/UpdateInfo.h"
#include "ui/UpdateForm.h"

namespace pa {
namespace {

using test::HttpReply;
using uitest::Child;

// The answers of the download question.
constexpr int kYes = 0, kNo = 1;

// Runs the real editor with the update address pointed at a local HTTP server. The dialog's timer
// slots are called directly, so each step happens when the test chooses.
class UpdateTest : public uitest::EditorTest {
  protected:
    UpdateTest() { sandbox_.Set("PELLUCIDART_UPDATE_URL", server_.Url().toString().toStdString()); }

    // Opens the dialog from the Help menu, lets `user` act once it is up, and returns when it has
    // closed. The dialog is gone by then; `seen` keeps its address for comparing owners.
    void RunUpdate(const std::function<void(TUpdateForm*)>& user) {
        // Cleared first, so a run in which no dialog came up leaves it null for the callers'
        // checks.
        seen_ = nullptr;
        // A zero-delay shot fires only once Trigger below has entered the dialog's modal loop, so
        // `user` acts on the open dialog. The reference captures stay valid because RunUpdate
        // waits for Trigger to return.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TUpdateForm*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no update dialog";
                // Closing whatever else is modal lets Trigger return instead of blocking the test.
                if (QWidget* other = QApplication::activeModalWidget()) other->close();
                return;
            }
            seen_ = dialog;
            user(dialog);
        });
        Trigger("MenuUpdates");
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
    // The start tick comes at once instead of after a second; the dialog closes when it is done.
    void CheckNow() {
        // Skips the one-second wait of TimerStart that the dialog would otherwise need.
        RunUpdate([](TUpdateForm* d) { d->TimerStartTimer(); });
    }
    static QString LabelText(TUpdateForm* d) { return Child<QLabel>(d, "LabelUpdate")->text(); }

    test::DesktopSandbox sandbox_;
    test::LocalHttpServer server_;
    TUpdateForm* seen_ = nullptr;
};

TEST_F(UpdateTest, TheDialogAnimatesAndCancelInTheFirstSecondSendsNothing) {
    RunUpdate([&](TUpdateForm* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Update"));
        EXPECT_EQ(d->size(), QSize(326, 182));
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
        auto* panel = Child<QWidget>(d, "Panel1");
        EXPECT_EQ(panel->geometry(), QRect(0, 0, 326, 182));
        EXPECT_EQ(panel->grab().toImage().pixelColor(320, 170), QColor(Qt::white));
        auto* image1 = Child<QLabel>(d, "Image1");
        auto* image2 = Child<QLabel>(d, "Image2");
        EXPECT_EQ(image1->geometry(), QRect(16, 19, 125, 117));
        EXPECT_EQ(image2->geometry(), QRect(16, 19, 125, 117));
        EXPECT_TRUE(image1->isVisible());
        EXPECT_FALSE(image2->isVisible());
        auto* label = Child<QLabel>(d, "LabelUpdate");
        EXPECT_EQ(label->pos(), QPoint(155, 48));
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_EQ(label->text(), QStringLiteral("Checking for new version..."));
        EXPECT_EQ(Child<QLabel>(d, "LabelInfo")->pos(), QPoint(155, 70));
        EXPECT_EQ(Child<QLabel>(d, "LabelInfo")->text(), QStringLiteral("Asking 127.0.0.1"));
        auto* cancel = Child<QPushButton>(d, "ButtonCancel");
        EXPECT_EQ(cancel->geometry(), QRect(236, 112, 75, 25));
        EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel"));
        EXPECT_EQ(Child<QTimer>(d, "TimerUpdate")->interval(), 500);
        EXPECT_TRUE(Child<QTimer>(d, "TimerUpdate")->isActive());
        EXPECT_EQ(Child<QTimer>(d, "TimerStart")->interval(), 1000);
        EXPECT_TRUE(Child<QTimer>(d, "TimerStart")->isActive());
        EXPECT_EQ(d->RequestTimeout(), std::chrono::milliseconds(30000));

        // The animation, tick by tick: 0 to 6 dots, then none again; the frames swap each time.
        for (int tick = 0; tick < 9; ++tick) {
            SCOPED_TRACE(tick);
            d->TimerUpdateTimer();
            EXPECT_EQ(LabelText(d),
                      QStringLiteral("Checking for new version") + QString(tick % 7, QLatin1Char('.')));
            EXPECT_EQ(image1->isVisible(), tick % 2 == 1);
            EXPECT_EQ(image2->isVisible(), tick % 2 == 0);
            EXPECT_EQ(d->DotCount(), (tick + 1) % 7);
            // The text ends no further right than the Cancel button, well inside the dialog.
            EXPECT_LE(Child<QLabel>(d, "LabelUpdate")->geometry().right(), cancel->geometry().right());
        }
        // Clicked before the 1000 ms start tick, so no request may ever go out.
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    // A predicate that never holds makes WaitFor run its full 1300 ms, which is longer than the
    // interval of TimerStart. A start tick that survived the cancel would therefore have reached
    // the server.
    EXPECT_TRUE(test::WaitFor([] { return false; }, 1300) == false);  // well past the start tick
    EXPECT_EQ(server_.connections, 0);
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(UpdateTest, ALongAddressIsCutShortInsideTheDialog) {
    sandbox_.Set("PELLUCIDART_UPDATE_URL",
                 "http://updates.of-a-very-long-host-name-indeed.pellucidart.example.org/info/update.ini");
    RunUpdate([&](TUpdateForm* d) {
        auto* info = Child<QLabel>(d, "LabelInfo");
        EXPECT_LE(info->geometry().right(), Child<QPushButton>(d, "ButtonCancel")->geometry().right());
        // The tool tip keeps the whole host; only the shown text is cut.
        EXPECT_EQ(info->toolTip(),
                  QStringLiteral("Asking updates.of-a-very-long-host-name-indeed.pellucidart.example.org"));
        // Only the start is fixed, because where the cut falls depends on the room the label has.
        EXPECT_TRUE(info->text().startsWith(QStringLiteral("Asking upd"))) << info->text().toStdString();
        d->reject();
    });
}

// The start tick lets the dialog draw before the request goes out; a Cancel clicked meanwhile
// must not be followed by the request.
TEST_F(UpdateTest, CancelWhileTheStartTickDrawsSendsNothing) {
    RunUpdate([&](TUpdateForm* d) {
        auto* cancel = Child<QPushButton>(d, "ButtonCancel");
        // Queued with `cancel` as context, the click runs when TimerStartTimer lets events through
        // to draw. That is the moment the request would otherwise follow.
        QTimer::singleShot(0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
        d->TimerStartTimer();
        // TimerStartTimer has returned with the dialog hidden and no check running.
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(d->Checking());
    });
    EXPECT_TRUE(test::WaitFor([] { return false; }, 500) == false);
    EXPECT_EQ(server_.connections, 0);
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(UpdateTest, TheCheckStartsByItselfAfterASecond) {
    // The same version the program reports as its latest, so one information box follows.
    server_.ServeByDefault({200, "[Update]\nversion=2007.1.40\n"});
    // `user` does nothing, so only the dialog's own one-second timer can start the request.
    RunUpdate([](TUpdateForm*) {});
    ASSERT_EQ(server_.requestLines.size(), 1);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, QString::fromLatin1(kLatestVersion));
}

TEST_F(UpdateTest, EachReplyHasItsOutcome) {
    // Nothing means neither a box nor a question, as for a newer version whose URL is blank.
    enum class Shown { Nothing, Latest, Question, NotWeb, NoConnection, NoInfo };
    // The cases pin down these outcomes. Versions compare part by part as numbers, so 1.100 is
    // newer than 1.40. Section and key names ignore case, and the URL is trimmed before it is
    // opened. A non-web URL is refused. A non-200 status fails to connect even with a good body,
    // and a body over 64 KiB gives no info.
    const struct {
        const char* name;
        HttpReply reply;
        bool yes;
        Shown shown;
        const char* opened;  // what reaches the desktop's opener
    } kCases[] = {
        {"same version",
         {200, "[Update]\nversion=2007.1.40\nURL=http://get.example/\n"},
         true,
         Shown::Latest,
         nullptr},
        {"2007.1.41, yes",
         {200, "[Update]\nversion=2007.1.41\nURL= http://get.example/new \n"},
         true,
         Shown::Question,
         "http://get.example/new"},
        {"2007.2.0, no",
         {200, "[Update]\nversion=2007.2.0\nURL=http://get.example/new\n"},
         false,
         Shown::Question,
         nullptr},
        {"2007.1.100 is newer",
         {200, "[update]\nVERSION=2007.1.100\nurl=https://get.example/\n"},
         true,
         Shown::Question,
         "https://get.example/"},
        {"2007.1.5 is older",
         {200, "[Update]\nversion=2007.1.5\nURL=http://get.example/\n"},
         true,
         Shown::Latest,
         nullptr},
        {"no [Update] section", {200, "[Other]\nversion=2099\n"}, true, Shown::Latest, nullptr},
        {"an HTML page", {200, "<html><body>Welcome</body></html>"}, true, Shown::Latest, nullptr},
        {"newer, blank URL", {200, "[Update]\nversion=2008.1.1\nURL=  \n"}, true, Shown::Nothing, nullptr},
        {"newer, a file address",
         {200, "[Update]\nversion=2008.1.1\nURL=file:///usr/bin/xterm\n"},
         true,
         Shown::NotWeb,
         nullptr},
        {"newer, an option", {200, "[Update]\nversion=2008.1.1\nURL=--help\n"}, true, Shown::NotWeb, nullptr},
        {"not found",
         {404, "[Update]\nversion=2008.1.1\nURL=http://get.example/\n"},
         true,
         Shown::NoConnection,
         nullptr},
        {"over 64 KiB",
         {200, "[Update]\nversion=2008\nURL=http://get.example/\n" + QByteArray(70000, ';')},
         true,
         Shown::NoInfo,
         nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // boxes_ lives for the whole test, so each case starts from an empty list.
        boxes_.boxes.clear();
        server_.ServeByDefault(c.reply);
        // Both are rebuilt for each case and restore their hooks at the end of each iteration. The
        // default opener knows http: and https:.
        const uitest::ShellRecorder shell;
        uitest::QuestionAnswer question(c.yes ? kYes : kNo);
        CheckNow();
        ASSERT_NE(seen_, nullptr);
        EXPECT_EQ(question.questions.size(), c.shown == Shown::Question ? 1u : 0u);
        // A question replaces the box, answered Yes or No; the Nothing case shows neither.
        EXPECT_EQ(boxes_.boxes.size(), c.shown == Shown::Question || c.shown == Shown::Nothing ? 0u : 1u);
        if (!boxes_.boxes.empty()) {
            const platform::MessageBoxRequest& box = boxes_.boxes[0];
            // The dialog is gone by now, so owners are compared by the address kept in seen_.
            EXPECT_EQ(box.owner, seen_);
            const bool info = c.shown == Shown::Latest;
            EXPECT_EQ(box.caption, info ? QStringLiteral("Information") : QStringLiteral("Error"));
            const char* text = c.shown == Shown::Latest         ? kLatestVersion
                               : c.shown == Shown::NotWeb       ? kNotAWebAddress
                               : c.shown == Shown::NoConnection ? kFailToConnect
                                                                : kFailToGetInfo;
            EXPECT_EQ(box.text, QString::fromLatin1(text));
        }
        if (!question.questions.empty()) {
            EXPECT_EQ(question.questions[0].caption, QStringLiteral("Find a new version"));
            EXPECT_EQ(question.questions[0].owner, seen_);
        }
        EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "update.ini"));  // nothing is left behind
        ASSERT_EQ(shell.requests.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(shell.requests[0].target, QUrl(QString::fromLatin1(c.opened)));
        }
    }
}

TEST_F(UpdateTest, TheQuestionNamesTheNewVersion) {
    server_.ServeByDefault({200, "[Update]\nversion=2008.1.1\nURL=http://get.example/\n"});
    uitest::QuestionAnswer question(kNo);
    CheckNow();
    ASSERT_EQ(question.questions.size(), 1u);
    // The question names the version from the reply, with \r before the second line.
    EXPECT_EQ(question.questions[0].text,
              QStringLiteral("The lastest version is [2008.1.1],\rdo you want to download it?"));
}

// Yes without a web browser: the user is told, as Help tells, and nothing is handed over.
TEST_F(UpdateTest, YesWithoutABrowserSaysSo) {
    server_.ServeByDefault({200, "[Update]\nversion=2008.1.1\nURL=https://get.example/new\n"});
    // Only help-file endings are openable, so the opener query finds no program for https:.
    const uitest::ShellRecorder shell({".chm", ".html"});  // no program for web addresses
    uitest::QuestionAnswer question(kYes);
    CheckNow();
    ASSERT_EQ(question.questions.size(), 1u);
    EXPECT_TRUE(shell.requests.empty());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(boxes_.boxes[0].owner, seen_);
    // The box gives the URL on its own line, after \r.
    EXPECT_EQ(boxes_.boxes[0].text,
              QStringLiteral("The download page cannot be shown: no web browser here opens it.\r"
                             "https://get.example/new"));
}

TEST_F(UpdateTest, ARefusedConnectionFailsToConnect) {
    sandbox_.Set("PELLUCIDART_UPDATE_URL",
                 "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/u.ini");
    CheckNow();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, QString::fromLatin1(kFailToConnect));
}

TEST_F(UpdateTest, ASilentServerRunsOutOfTime) {
    server_.ServeByDefault({200, {}, true, true});
    RunUpdate([](TUpdateForm* d) {
        // Shortened before the start tick, so the request to a server that never answers times out
        // in 300 ms instead of the 30 s default.
        d->SetRequestTimeout(std::chrono::milliseconds(300));
        d->TimerStartTimer();
    });
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    // Running out of time is reported with the same text as a failure to connect.
    EXPECT_EQ(boxes_.boxes[0].text, QString::fromLatin1(kFailToConnect));
}

TEST_F(UpdateTest, TheWindowKeepsDrawingAndCancelAbortsTheRequest) {
    server_.ServeByDefault({200, {}, true, true});
    RunUpdate([&](TUpdateForm* d) {
        d->TimerStartTimer();
        // Waits until the server has the request, so the Cancel below aborts a request that is in
        // flight.
        ASSERT_TRUE(test::WaitFor([&] { return server_.requestLines.size() == 1; }));
        EXPECT_TRUE(d->Checking());
        const QString before = LabelText(d);
        // With TimerUpdate at 500 ms, the label must change within 2 s while the request is
        // pending.
        EXPECT_TRUE(test::WaitFor([&] { return LabelText(d) != before; }, 2000));  // the animation runs on
        QTest::mouseClick(Child<QPushButton>(d, "ButtonCancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(boxes_.boxes.empty());
}

}  // namespace
}  // namespace pa

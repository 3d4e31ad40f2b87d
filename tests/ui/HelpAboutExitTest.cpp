// Help hands the help file to the desktop, About shows its box until OK, Exit ends at once.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>

#include "EditorFixture.h"
#include "ui/AboutForm.h"

namespace pa {
namespace {

using uitest::Child;

class HelpAboutExitTest : public uitest::EditorTest {};

TEST_F(HelpAboutExitTest, HelpHandsTheHelpFileToTheDesktop) {
    test::WriteBytes(folder_.Path() / "help.chm", {'I', 'T', 'S', 'F'});
    const uitest::ShellRecorder shell;
    Trigger("MenuHelpContent");
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].target,
              QUrl::fromLocalFile(QString::fromStdString((folder_.Path() / "help.chm").string())));
    EXPECT_EQ(shell.requests[0].owner, form_.get());
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(HelpAboutExitTest, HelpWithTheFileMissingSaysNothing) {
    {
        const uitest::ShellRecorder shell;
        Trigger("MenuHelpContent");
        EXPECT_TRUE(shell.requests.empty());
    }
    Trigger("MenuHelpContent");  // the desktop's own opener is never reached either
    EXPECT_TRUE(boxes_.boxes.empty());
}

// Checks the open box and closes it with its OK button, once the modal loop runs.
void CheckAndCloseAbout(QPointer<TAboutForm>& seen) {
    QTimer::singleShot(0, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        seen = qobject_cast<TAboutForm*>(modal);
        if (!seen) {
            ADD_FAILURE() << "no about box";
            if (modal) modal->close();
            return;
        }
        EXPECT_EQ(seen->windowTitle(), QStringLiteral("About..."));
        EXPECT_EQ(seen->size(), QSize(460, 429));
        EXPECT_EQ(seen->minimumSize(), seen->maximumSize());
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
        QTest::mouseClick(ok, Qt::LeftButton);
    });
}

TEST_F(HelpAboutExitTest, AboutOpensAFreshBoxEachTimeAndClosesOnOk) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QPointer<TAboutForm> seen;
        CheckAndCloseAbout(seen);
        Trigger("MenuAbout");  // returns once the box has closed
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_TRUE(seen.isNull());  // released when it closed
    }
}

TEST_F(HelpAboutExitTest, ExitAndTheCloseBoxEndAtOnceWithUnsavedSteps) {
    ApplyStep("ButtonStar", 3);
    Trigger("MenuExit");
    EXPECT_FALSE(form_->isVisible());
    form_->show();
    EXPECT_TRUE(form_->close());  // the close box
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(boxes_.boxes.empty());
}

}  // namespace
}  // namespace pa

// The dialogs that the main window opens, each caught in the states a user sees: the print preview
// fitted, at 50 % and on a landscape page; page setup and print; the wallpaper options; the update
// check animating and its download question; a small batch before, during and after its run.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "ShotKit.h"
#include "platform/PathPickers.h"
#include "platform/UpdateInfo.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"
#include "ui/Printer.h"
#include "ui/UpdateForm.h"

namespace pa::shots {

namespace {

// Find calls qFatal when no action has this name, so a renamed menu action stops the whole run
// instead of skipping one shot.
void Trigger(TMainForm& form, const char* action) {
    Find<QAction>(&form, action)->trigger();
}

void ShootPrinting(TMainForm& form) {
    // Each preview shot reopens the print preview from the menu, and every act sets the fit-page
    // box itself instead of relying on the state the dialog opens in.
    const auto preview = [&](const char* name, const std::function<void(QWidget*)>& act) {
        ShootModal(
            name, [&] { Trigger(form, "MenuPrintPreview"); }, act);
    };
    preview("print-fit", [](QWidget* d) {
        Find<QCheckBox>(d, "CheckBoxFitPage")->setChecked(true);
        Settle();
    });
    preview("print-50", [](QWidget* d) {
        Find<QCheckBox>(d, "CheckBoxFitPage")->setChecked(false);
        Find<QLineEdit>(d, "EditScale")->setText(QStringLiteral("50"));
        Settle();
    });
    // Same 50 % scale as print-50 with centring added, so the two pictures differ only in
    // CheckBoxCenter.
    preview("print-centred", [](QWidget* d) {
        Find<QCheckBox>(d, "CheckBoxFitPage")->setChecked(false);
        Find<QLineEdit>(d, "EditScale")->setText(QStringLiteral("50"));
        Find<QCheckBox>(d, "CheckBoxCenter")->setChecked(true);
        Settle();
    });

    // With no act, the dialog is saved as it first appears and then rejected.
    ShootModal("page-setup", [&] { Trigger(form, "MenuPaperSetting"); });
    ShootModal("print-dialog", [&] { Trigger(form, "MenuPrint"); });

    // The paper turned through the page setup command, as a user would turn it.
    const auto previous = SetPageSetupDialogPresenter([](QWidget*, QPrinter& printer) {
        // Replaces the page setup dialog: instead of showing anything, it turns the printer to
        // landscape and returns true.
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    // With the presenter swapped, this trigger shows no dialog, so it is not wrapped in
    // ShootModal; the printer is already landscape when the next preview opens.
    Trigger(form, "MenuPaperSetting");
    // The previous presenter comes back at once, so a later page setup shows the real dialog
    // again.
    SetPageSetupDialogPresenter(previous);
    preview("print-landscape", [](QWidget* d) {
        Find<QCheckBox>(d, "CheckBoxFitPage")->setChecked(true);
        Settle();
    });
    // Turns the paper back the same way, leaving the printer in portrait for the shots that
    // follow.
    SetPageSetupDialogPresenter([](QWidget*, QPrinter& printer) {
        printer.setPageOrientation(QPageLayout::Portrait);
        return true;
    });
    Trigger(form, "MenuPaperSetting");
    SetPageSetupDialogPresenter(previous);
}

void ShootWallpaper(TMainForm& form) {
    // The first shot keeps the dialog as it opens; the second clicks the tile choice before
    // saving.
    ShootModal("wallpaper", [&] { Find<QPushButton>(&form, "suiButtonWallPaper")->click(); });
    ShootModal(
        "wallpaper-tile", [&] { Find<QPushButton>(&form, "suiButtonWallPaper")->click(); },
        [](QWidget* d) {
            Find<QRadioButton>(d, "RadioButtonTile")->click();
            Settle();
        });
}

// Answers every request with news of a later version, so the download question comes up.
class NewsServer : public QTcpServer {
  public:
    NewsServer() {
        // With no port given, the system picks a free one, which ShootUpdate reads back through
        // serverPort.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, since several may be queued when newConnection
            // fires.
            while (QTcpSocket* socket = nextPendingConnection()) {
                // The request is read and thrown away, not parsed, so any path gets the same
                // reply; the socket as context ends the connection with it.
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    const QByteArray body = "[Update]\nversion=2099.1.1\nURL=http://get.example/new\n";
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // disconnectFromHost waits for the written reply to go out, and the closed
                    // connection marks its end.
                    socket->disconnectFromHost();
                });
            }
        });
    }
};

void ShootUpdate(TMainForm& form) {
    // The server lives for the whole function, so both update shots reach it; the variable points
    // at its random port and is unset at the end.
    NewsServer server;
    qputenv(kUpdateAddressVariable,
            QStringLiteral("http://127.0.0.1:%1/update.ini").arg(server.serverPort()).toUtf8());
    // The animation at its longest, stopped before the check goes out.
    ShootModal(
        "update-checking", [&] { Trigger(form, "MenuUpdates"); },
        [](QWidget* d) {
            // With TimerStart stopped, the animation only moves when TimerUpdateTimer is called
            // directly, one frame per call, until DotCount reaches 6.
            Find<QTimer>(d, "TimerStart")->stop();
            auto* update = qobject_cast<TUpdateForm*>(d);
            while (update->DotCount() != 6) update->TimerUpdateTimer();
            Settle();
            // Saved from inside act; ShootModal saves update-checking after act returns, one frame
            // later.
            Save(d, "update-dots");
            update->TimerUpdateTimer();  // the second frame with all six dots
            Settle();
        });
    // Left to run, the check finds the later version and asks; the question runs its own loop, so a
    // timer catches it.
    ShootModal(
        "update-animating", [&] { Trigger(form, "MenuUpdates"); },
        [](QWidget* d) {
            // Saved at once, while the check is still under way.
            Save(d, "update-animating");
            // The QPointer turns null if the update dialog is deleted, so the wait below stops for
            // a deleted dialog as well as a hidden one.
            QPointer<QWidget> update(d);
            QTimer watch;
            watch.setInterval(50);
            // Polls every 50 ms for a modal other than the update dialog; the timer keeps firing
            // inside the question's own loop.
            QObject::connect(&watch, &QTimer::timeout, [&] {
                QWidget* question = QApplication::activeModalWidget();
                if (!question || question == d) return;
                watch.stop();
                Settle();
                Save(question, "update-question");
                question->close();  // No: the dialog closes without opening anything
            });
            watch.start();
            // Once the update dialog is gone or hidden, ShootModal's visibility check skips its
            // own save and close for update-animating.
            if (!WaitFor([&] { return !update || !update->isVisible(); }, 8000))
                std::fputs("no download question\n", stderr);
        });
    // Unset so nothing after this shot reaches the local server.
    qunsetenv(kUpdateAddressVariable);
}

void ShootBatch(TMainForm& form) {
    // QTemporaryDir removes the folder and the photos in it when this function returns.
    QTemporaryDir folder;
    QStringList photos;
    for (int i = 1; i <= 6; ++i) {
        // Six 1600x1200 photos, each with a background hue of i*50 and an inner rectangle 120
        // degrees further round; for i = 6 that is 300 and (300+120)%360 = 60.
        QImage photo(1600, 1200, QImage::Format_RGB32);
        QPainter p(&photo);
        p.fillRect(photo.rect(), QColor::fromHsv(i * 50, 120, 200));
        p.fillRect(QRect(200, 200, 800, 600), QColor::fromHsv((i * 50 + 120) % 360, 160, 120));
        p.end();
        photos << folder.filePath(QStringLiteral("holiday-%1.jpg").arg(i));
        photo.save(photos.back());
    }
    // One step to apply: Art variant 7.
    Find<QPushButton>(&form, "ButtonArt")->click();
    // Emitting clicked picks the cell as a click would.
    auto* cell = Find<TImageView>(&form, "EffectCell7");
    emit cell->clicked(cell);
    Settle();
    Find<QPushButton>(&form, "BitBtnApply")->click();
    // Waits at most 5000 ms for MenuBatch to be enabled before the batch dialog is opened.
    WaitFor([&] { return Find<QAction>(&form, "MenuBatch")->isEnabled(); }, 5000);

    // Both pickers answer at once: the file picker returns the six photos whatever filters it
    // gets, and the folder picker returns the temporary folder. Both capture by reference, and the
    // pickers are restored below while photos and folder are still alive.
    const auto previous = platform::SetPathPickerPresenter(
        {[&](QWidget*, const std::vector<platform::FileFilter>&) { return std::optional(photos); },
         [&](QWidget*, const QString&) { return std::optional(folder.path()); }});
    ShootModal(
        "batch-after", [&] { Trigger(form, "MenuBatch"); },
        [](QWidget* d) {
            // The dialog as opened, before any photo is added.
            Save(d, "batch-empty");
            Find<QPushButton>(d, "ButtonAddPhotos")->click();
            Settle();
            Save(d, "batch-before");
            Find<QPushButton>(d, "ButtonStart")->click();
            Settle();
            auto* bar = Find<QProgressBar>(d, "ProgressBarBatch");
            // Up to 20 s for the bar to show the first photo done.
            WaitFor([bar] { return bar->value() >= 1; }, 20000);
            Settle();
            Save(d, "batch-during");
            // Up to 60 s; once ButtonClose is enabled the run is over, and ShootModal then saves
            // batch-after.
            if (!WaitFor([d] { return Find<QPushButton>(d, "ButtonClose")->isEnabled(); }, 60000))
                std::fputs("the batch did not finish\n", stderr);
            Settle();
        });
    platform::SetPathPickerPresenter(previous);
}

}  // namespace

// Each step restores what it swapped (page setup presenter, update address, path pickers) before
// the next one runs.
void ShootDialogs(TMainForm& form) {
    ShootPrinting(form);
    ShootWallpaper(form);
    ShootUpdate(form);
    ShootBatch(form);
}

}  // namespace pa::shots

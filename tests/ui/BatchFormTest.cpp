// "Apply to Many Photos..." and "Copy Steps as Command" through the window's menus, the batch
// dialog driven by its real buttons, with the choosers and the question answered as a user would.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "EditorFixture.h"
#include "PhotoBytes.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "files/JpegCodec.h"
#include "platform/PathPickers.h"
#include "platform/Questions.h"
#include "ui/BatchForm.h"
#include "workspace/Replay.h"

namespace pa {
namespace {

namespace fs = std::filesystem;
using test::MakeGradient;

using test::Slurp;

// fromStdString reads the path's bytes as UTF-8.
QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

std::vector<std::string> Lines(QListWidget* list) {
    std::vector<std::string> lines;
    // Item texts are collected from top to bottom.
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
    return lines;
}

// Answers the file and folder choosers with fixed choices.
class PickerAnswer {
  public:
    // The previous presenter is returned by SetPathPickerPresenter, kept here and put back by the
    // destructor. The file answer ignores the filters. Each answer counts its calls.
    PickerAnswer(QStringList files, QString folder)
        : previous_(platform::SetPathPickerPresenter(
              {[this, files](QWidget*,
                             const std::vector<platform::FileFilter>&) -> std::optional<QStringList> {
                   ++filesAsked;
                   return files;
               },
               [this, folder](QWidget*, const QString&) -> std::optional<QString> {
                   ++foldersAsked;
                   return folder;
               }})) {}
    ~PickerAnswer() { platform::SetPathPickerPresenter(std::move(previous_)); }
    // The lambdas capture this, so a copy would leave the counters and the restore tied to the
    // original object.
    PickerAnswer(const PickerAnswer&) = delete;
    PickerAnswer& operator=(const PickerAnswer&) = delete;

    int filesAsked = 0, foldersAsked = 0;

  private:
    platform::PathPickerPresenter previous_;
};

class BatchFormTest : public uitest::EditorTest {
  protected:
    // The photos folder must exist before Photo writes into it.
    BatchFormTest() { fs::create_directories(photos_); }

    fs::path Photo(const std::string& name, const Bitmap24& picture) {
        const fs::path path = photos_ / name;
        // A BMP extension gets a BMP encoding; any other extension is written as JPEG.
        test::WriteBytes(path, PictureFormatByExtension(path) == PictureFormat::Bmp ? EncodeBmp24(picture)
                                                                                    : EncodeJpeg(picture));
        return path;
    }
    // Runs File > "Apply to Many Photos...", lets `body` use the dialog, then closes it.
    void WithDialog(const std::function<void(TBatchForm*)>& body) {
        bool ran = false;
        // The single shot is queued before Trigger and runs inside the dialog's modal loop,
        // because Trigger blocks until the dialog closes. The ran flag shows whether it ran at
        // all.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TBatchForm*>(QApplication::activeModalWidget());
            EXPECT_NE(form, nullptr);
            if (form) {
                body(form);
                // The wait comes first, so Close is clicked only once the run has stopped.
                WaitUntilIdle(form);
                QTest::mouseClick(uitest::Child<QPushButton>(form, "ButtonClose"), Qt::LeftButton);
            }
            ran = true;
        });
        Trigger("MenuBatch");  // returns once the dialog has closed
        EXPECT_TRUE(ran);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    static void WaitUntilIdle(TBatchForm* form) {
        QElapsedTimer clock;
        clock.start();
        // Results arrive through the event loop, so events are pumped in 20 ms slices, with a
        // short sleep, for up to 60 seconds.
        while (form->Running() && clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        EXPECT_FALSE(form->Running());
    }
    static void Press(TBatchForm* form, const char* button) {
        QTest::mouseClick(uitest::Child<QPushButton>(form, button), Qt::LeftButton);
    }
    static QString Summary(TBatchForm* form) {
        return uitest::Child<QPlainTextEdit>(form, "MemoSummary")->toPlainText();
    }
    // What Save writes for a photo with the given steps.
    std::string Saved(const fs::path& photo, const std::vector<AppliedStep>& steps, PictureFormat format) {
        // Each call overwrites the same "expected" file in the output folder. std::get throws if
        // the file was not read as a Bitmap24.
        const fs::path path = out_.Path() / "expected";
        WritePictureFile(ReplaySteps(std::get<Bitmap24>(ReadPictureFile(photo)), steps, folder_.Templates()),
                         path, format);
        return Slurp(path);
    }

    const fs::path photos_ = out_.Path() / "photos";
    // These are the steps that ApplyStep("ButtonSketch", 4) and ApplyStep("ButtonStar", 3) give in
    // these tests, as the dialog's step list below shows.
    const std::vector<AppliedStep> steps_ = {
        {kSketchKind, {.variant = 4, .value = std::nullopt, .edgeColor = kDefaultEdgeColor}},
        {kStarKind, {.variant = 3, .value = std::nullopt, .edgeColor = kDefaultEdgeColor}}};
};

TEST_F(BatchFormTest, CommandsNeedAnAppliedStep) {
    // The lambdas read the enabled state afresh on each call.
    const auto batchOn = [&] { return Get<QAction>("MenuBatch")->isEnabled(); };
    const auto copyOn = [&] { return Get<QAction>("MenuCopySteps")->isEnabled(); };
    EXPECT_FALSE(batchOn());
    EXPECT_FALSE(copyOn());
    // File: right after Save; Edit: at the end.
    const QList<QAction*> file = Get<QMenu>("MenuFile")->actions();
    EXPECT_EQ(file.indexOf(Get<QAction>("MenuBatch")), file.indexOf(Get<QAction>("MenuSave")) + 1);
    EXPECT_EQ(Get<QAction>("MenuBatch")->text(), QStringLiteral("Apply to &Many Photos..."));
    EXPECT_EQ(Get<QMenu>("MenuEdit")->actions().back(), Get<QAction>("MenuCopySteps"));

    ApplyStep("ButtonSketch", 4);
    EXPECT_TRUE(batchOn());
    EXPECT_TRUE(copyOn());
    ApplyStep("ButtonStar", 3);
    // After this undo, only the Sketch step is current. The copied command must hold its step and
    // lack the Star step's text, 6,3.
    Click("BitBtnUndo");
    Trigger("MenuCopySteps");  // the steps up to the current one only
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_NE(copied.find(" batch --out edited --app-dir "), std::string::npos) << copied;
    EXPECT_NE(copied.find(" --step 3,4,-1,32768 "), std::string::npos) << copied;
    EXPECT_EQ(copied.find("6,3"), std::string::npos) << copied;
    Click("BitBtnUndo");
    // Undoing the last step leaves none, so both commands turn off; redo turns the batch command
    // back on.
    EXPECT_FALSE(batchOn());
    EXPECT_FALSE(copyOn());
    Click("BitBtnReDo");
    EXPECT_TRUE(batchOn());
}

// The copied command runs as it is when pasted into a shell anywhere: the tool by its full path
// (it is not on PATH here), the test's template library, and the open photo, whatever its name.
TEST_F(BatchFormTest, TheCopiedCommandRunsWhenPasted) {
    // The names hold quotes, shell metacharacters and raw high bytes, so the copied command must
    // quote the photo's path correctly.
    const std::string names[] = {"plain.jpg", "it's a \"caf\xc3\xa9\" $HOME `x` (1).bmp", "raw \xff\xfe.jpg"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path photo = Photo(name, MakeGradient(30, 20));
        form_->OpenPicture(photo);
        ASSERT_TRUE(boxes_.boxes.empty());
        ApplyStep("ButtonSketch", 4);
        ApplyStep("ButtonStar", 3);
        Trigger("MenuCopySteps");
        const std::string copied = QApplication::clipboard()->text().toStdString();
        const fs::path cli =
            fs::path(QCoreApplication::applicationDirPath().toStdString()) / "pellucidart-cli";
        // An rfind from position 0 that returns 0 means the command starts with the tool's full
        // path.
        EXPECT_EQ(copied.rfind(cli.string() + " batch --out edited ", 0), 0u) << copied << "\n" << cli;

        // Pasted in a folder of its own, with PATH as a shell has it.
        const test::TempDir where;
        // Running from a fresh folder makes the relative "--out edited" land there. sh -c gets the
        // quoted script, and 2>&1 merges error output.
        const std::string script = "cd " + ShellQuote(where.Path().string()) + " && " + copied;
        const int status = std::system(("sh -c " + ShellQuote(script) + " 2>&1").c_str());
        EXPECT_EQ(status, 0) << copied;
        // The written file is named by BatchOutputName for JPEG output and compared with what Save
        // writes for the same steps.
        const fs::path written = where.Path() / "edited" / BatchOutputName(photo, PictureFormat::Jpeg);
        EXPECT_EQ(Slurp(written), Saved(photo, steps_, PictureFormat::Jpeg)) << copied;
    }
}

TEST_F(BatchFormTest, RunsTheStepsOverThePhotosAndSumsUp) {
    const fs::path first = Photo("Sommer am Fluss ä.jpg", MakeGradient(90, 60));
    const fs::path second = Photo("second.BMP", MakeGradient(40, 70));
    const std::string jpeg = Slurp(Photo("cut.jpg", MakeGradient(20, 20)));
    // cut.jpg is cut down to its first 200 bytes, so decoding it fails. notes.png is never
    // created, only offered to the chooser.
    test::WriteBytes(photos_ / "cut.jpg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 200));
    const std::string originalFirst = Slurp(first);
    ApplyStep("ButtonSketch", 4);
    ApplyStep("ButtonStar", 3);

    const PickerAnswer picker(
        {Text(first), Text(second), Text(photos_ / "cut.jpg"), Text(photos_ / "notes.png")}, QString());
    WithDialog([&](TBatchForm* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Apply to Many Photos"));
        EXPECT_EQ(Lines(uitest::Child<QListWidget>(form, "ListSteps")),
                  (std::vector<std::string>{"1. Sketch, variant 4    (3,4,-1,32768)",
                                            "2. Star, variant 3    (6,3,-1,32768)"}));
        // Start stays off until photos are listed.
        EXPECT_FALSE(uitest::Child<QPushButton>(form, "ButtonStart")->isEnabled());
        Press(form, "ButtonAddPhotos");
        EXPECT_EQ(picker.filesAsked, 1);
        // Only pictures the editor can open are listed.
        EXPECT_EQ(form->Photos(), (std::vector<fs::path>{first, second, photos_ / "cut.jpg"}));
        // The output folder defaults to "edited" inside the first photo's folder.
        EXPECT_EQ(uitest::Child<QLineEdit>(form, "EditOutFolder")->text(), Text(photos_ / "edited"));
        QTest::mouseClick(uitest::Child<QRadioButton>(form, "RadioBmp"), Qt::LeftButton);
        EXPECT_TRUE(
            uitest::Child<QLabel>(form, "LabelNames")
                ->text()
                .startsWith(QStringLiteral("Sommer am Fluss ä.jpg  \u2192  Sommer am Fluss ä_edited.bmp\n")));
        Press(form, "ButtonStart");
        EXPECT_TRUE(form->Running());
        EXPECT_FALSE(uitest::Child<QPushButton>(form, "ButtonStart")->isEnabled());
        EXPECT_FALSE(uitest::Child<QPushButton>(form, "ButtonClose")->isEnabled());
        EXPECT_TRUE(uitest::Child<QPushButton>(form, "ButtonCancel")->isEnabled());
        WaitUntilIdle(form);
        auto* bar = uitest::Child<QProgressBar>(form, "ProgressBarBatch");
        // The failed photo counts toward progress, so the bar reaches 3 of 3.
        EXPECT_EQ(bar->value(), 3);
        EXPECT_EQ(bar->maximum(), 3);
        // Only the text before the first '#' is compared, so the rest of the decoder's error
        // message is left out of the check.
        EXPECT_EQ(Summary(form).section(QLatin1Char('#'), 0, 0).toStdString(),
                  "2 photos written to " + (photos_ / "edited").string() +
                      ".\n1 photo failed:\n  cut.jpg: JPEG error ");
        EXPECT_EQ(uitest::Child<QLabel>(form, "LabelStatus")->text(), QStringLiteral("Done."));
    });
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(Slurp(photos_ / "edited" / "Sommer am Fluss ä_edited.bmp"),
              Saved(first, steps_, PictureFormat::Bmp));
    EXPECT_EQ(Slurp(photos_ / "edited" / "second_edited.bmp"), Saved(second, steps_, PictureFormat::Bmp));
    // The source photo's bytes are unchanged by the run.
    EXPECT_EQ(Slurp(first), originalFirst);

    // The same as opening the photo, applying the steps and saving it in the window.
    const uitest::FileDialogAnswer open(uitest::TypeName(first));
    Click("BitBtnOpen");
    ApplyStep("ButtonSketch", 4);
    ApplyStep("ButtonStar", 3);
    SaveAs(out_.Path() / "saved.bmp", 2);
    EXPECT_EQ(Slurp(out_.Path() / "saved.bmp"), Slurp(photos_ / "edited" / "Sommer am Fluss ä_edited.bmp"));
}

TEST_F(BatchFormTest, ExistingOutputsAreAskedAboutOnce) {
    const fs::path a = Photo("a.jpg", MakeGradient(30, 20)), b = Photo("b.jpg", MakeGradient(20, 30)),
                   c = Photo("c.jpg", MakeGradient(25, 25));
    ApplyStep("ButtonSketch", 4);
    ApplyStep("ButtonStar", 3);
    // The values are the answers' positions in the order the question lists them: Replace All,
    // Skip Existing, Cancel.
    enum { kReplace, kSkip, kCancel };
    const struct {
        const char* name;
        int answer;
        bool replaced, started;
    } kCases[] = {{"cancel", kCancel, false, false},
                  {"skip existing", kSkip, false, true},
                  {"replace all", kReplace, true, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path outDir = out_.Path() / c.name;
        // a and b have outputs already and c has none, which makes the question say "2 of the 3".
        test::WriteBytes(outDir / "a_edited.jpg", {'o', 'l', 'd'});
        test::WriteBytes(outDir / "b_edited.jpg", {'o', 'l', 'd'});
        const PickerAnswer picker({}, Text(photos_));
        const uitest::QuestionAnswer question(c.answer);
        WithDialog([&](TBatchForm* form) {
            Press(form, "ButtonAddFolder");
            uitest::Child<QLineEdit>(form, "EditOutFolder")->setText(Text(outDir));
            Press(form, "ButtonStart");
            // A quick run may already have finished, so "started" means still running or a summary
            // already written.
            EXPECT_EQ(form->Running() || !Summary(form).isEmpty(), c.started);
        });
        ASSERT_EQ(question.questions.size(), 1u);
        EXPECT_EQ(question.questions[0].caption, QStringLiteral("Apply to Many Photos"));
        EXPECT_EQ(question.questions[0].text,
                  QStringLiteral("2 of the 3 output files exist already in\r") + Text(outDir) +
                      QStringLiteral(".\rReplace them all, skip those photos, or cancel?"));
        EXPECT_EQ(question.questions[0].answers,
                  (QStringList{QStringLiteral("Replace All"), QStringLiteral("Skip Existing"),
                               QStringLiteral("Cancel")}));
        // Only Replace All overwrites the old files. Skip Existing keeps them but still writes c.
        EXPECT_EQ(Slurp(outDir / "a_edited.jpg") == "old", !c.replaced);
        EXPECT_EQ(Slurp(outDir / "b_edited.jpg") == "old", !c.replaced);
        EXPECT_EQ(fs::exists(outDir / "c_edited.jpg"), c.started);
    }
}

TEST_F(BatchFormTest, CancelAndCloseLeaveOnlyWholeFiles) {
    QStringList files;
    // Ten 600x400 photos give the run enough work to be interrupted.
    for (const char* name : {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"})
        files << Text(Photo(std::string(name) + ".jpg", MakeGradient(600, 400)));
    ApplyStep("ButtonSketch", 4);
    ApplyStep("ButtonStar", 3);
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "closed while running" : "cancelled");
        const fs::path outDir = out_.Path() / (byClose ? "closed" : "cancelled");
        const PickerAnswer picker(files, QString());
        bool closed = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TBatchForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            Press(form, "ButtonAddPhotos");
            uitest::Child<QLineEdit>(form, "EditOutFolder")->setText(Text(outDir));
            Press(form, "ButtonStart");
            if (byClose) {
                // With photos under way, reject does not close the dialog yet. The lambda returns
                // without pressing Close, so closed stays false and Trigger returns once the
                // dialog closes by itself.
                form->reject();                  // the close box or Escape
                EXPECT_TRUE(form->isVisible());  // until the photos under way have stopped
                return;
            }
            Press(form, "ButtonCancel");
            // Cancel turns itself off once pressed, so it cannot be pressed twice.
            EXPECT_FALSE(uitest::Child<QPushButton>(form, "ButtonCancel")->isEnabled());
            WaitUntilIdle(form);
            EXPECT_EQ(uitest::Child<QLabel>(form, "LabelStatus")->text(), QStringLiteral("Cancelled."));
            EXPECT_TRUE(Summary(form).contains(QStringLiteral(" not done.")));
            Press(form, "ButtonClose");
            closed = true;
        });
        Trigger("MenuBatch");
        EXPECT_EQ(closed, !byClose);
        // Whatever was written is whole: every file is the photo's full result, nothing else is there.
        int written = 0;
        for (const auto& entry : fs::directory_iterator(outDir)) {
            const std::string name = entry.path().filename().string();
            // The size check leaves a stem of at least two characters before the 11-character
            // "_edited.jpg". The stem names the source photo, whose full result the file must
            // equal.
            ASSERT_TRUE(name.size() > 12 && name.substr(name.size() - 11) == "_edited.jpg") << name;
            EXPECT_EQ(Slurp(entry.path()), Saved(photos_ / (name.substr(0, name.size() - 11) + ".jpg"),
                                                 steps_, PictureFormat::Jpeg));
            ++written;
        }
        // Fewer than 10 files shows the run really was interrupted.
        EXPECT_LT(written, 10);
    }
}

// One file in the way: the question in whole words, a folder name with "%1" in it kept as it is,
// and nothing on standard error from the text's making.
TEST_F(BatchFormTest, OneExistingOutputIsAskedAboutInWholeWords) {
    Photo("a.jpg", MakeGradient(30, 20));
    Photo("b.jpg", MakeGradient(20, 30));
    ApplyStep("ButtonSketch", 4);
    // "%1 %2" in the folder name catches any argument substitution applied to the path.
    const fs::path outDir = out_.Path() / "out %1 %2";
    test::WriteBytes(outDir / "a_edited.jpg", {'o', 'l', 'd'});
    // A capture-less lambda is needed for QtMessageHandler, so the list is static and cleared on
    // each run.
    static std::vector<std::string> warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            // Only messages starting with "QString" are collected, the warnings from QString's own
            // functions.
            if (text.startsWith(QLatin1String("QString"))) warnings.push_back(text.toStdString());
        });
    const PickerAnswer picker({}, Text(photos_));
    const uitest::QuestionAnswer question(2);  // cancel
    WithDialog([&](TBatchForm* form) {
        Press(form, "ButtonAddFolder");
        uitest::Child<QLineEdit>(form, "EditOutFolder")->setText(Text(outDir));
        Press(form, "ButtonStart");
    });
    // The previous handler is restored before the assertions, so a failed ASSERT cannot leave this
    // one installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(question.questions.size(), 1u);
    EXPECT_EQ(question.questions[0].text,
              QStringLiteral("1 of the 2 output files exists already in\r") + Text(outDir) +
                  QStringLiteral(".\rReplace them all, skip those photos, or cancel?"));
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

// Names that are not UTF-8 keep their bytes from the folder to the written result.
TEST_F(BatchFormTest, PhotosWhoseNamesAreNotUtf8AreWritten) {
    const fs::path photo = Photo("caf\xe9 \xff.jpg", MakeGradient(30, 20));
    ApplyStep("ButtonSketch", 4);
    ApplyStep("ButtonStar", 3);
    const PickerAnswer picker({}, Text(photos_));
    WithDialog([&](TBatchForm* form) {
        Press(form, "ButtonAddFolder");
        // The listed path keeps the name's bytes exactly.
        EXPECT_EQ(form->Photos(), std::vector<fs::path>{photo});
        Press(form, "ButtonStart");
        WaitUntilIdle(form);
        EXPECT_EQ(Summary(form).toStdString(), "1 photo written to " + (photos_ / "edited").string() + ".");
    });
    EXPECT_EQ(Slurp(photos_ / "edited" / "caf\xe9 \xff_edited.jpg"),
              Saved(photo, steps_, PictureFormat::Jpeg));
}

TEST_F(BatchFormTest, PhotosCanBeRemovedAndCleared) {
    Photo("b.jpg", MakeGradient(4, 4));
    Photo("a.bmp", MakeGradient(4, 4));
    ApplyStep("ButtonSketch", 4);
    const PickerAnswer picker({}, Text(photos_));
    WithDialog([&](TBatchForm* form) {
        auto* bar = uitest::Child<QProgressBar>(form, "ProgressBarBatch");
        EXPECT_EQ(bar->text().toStdString(), "0 of 0 photos");
        // Idle, it is greyed and shows its count: it does not look like the folder box.
        EXPECT_FALSE(bar->isEnabled());
        EXPECT_TRUE(bar->isTextVisible());
        const QImage barLook = bar->grab().toImage();
        const QImage boxLook = uitest::Child<QLineEdit>(form, "EditOutFolder")->grab().toImage();
        // The pixel 4 in from the left at mid-height must differ between the bar and the folder
        // box.
        EXPECT_NE(barLook.pixelColor(4, barLook.height() / 2), boxLook.pixelColor(4, boxLook.height() / 2));
        Press(form, "ButtonAddFolder");
        // Adding the same folder twice lists each photo once, so the count is 2. The list is
        // sorted, with a.bmp before b.jpg.
        Press(form, "ButtonAddFolder");  // the same photos are listed once
        EXPECT_EQ(bar->text().toStdString(), "0 of 2 photos");
        auto* list = uitest::Child<QListWidget>(form, "ListPhotos");
        EXPECT_EQ(Lines(list),
                  (std::vector<std::string>{(photos_ / "a.bmp").string(), (photos_ / "b.jpg").string()}));
        // Remove stays off until an item is selected.
        EXPECT_FALSE(uitest::Child<QPushButton>(form, "ButtonRemove")->isEnabled());
        list->item(0)->setSelected(true);
        Press(form, "ButtonRemove");
        EXPECT_EQ(Lines(list), (std::vector<std::string>{(photos_ / "b.jpg").string()}));
        Press(form, "ButtonClear");
        EXPECT_EQ(list->count(), 0);
        EXPECT_EQ(bar->text().toStdString(), "0 of 0 photos");
        EXPECT_FALSE(uitest::Child<QPushButton>(form, "ButtonStart")->isEnabled());
    });
}

// A JPEG output keeps the photo's metadata, as Save does, unless the box is ticked; the colour
// profile goes along either way.
TEST_F(BatchFormTest, TheCameraInformationGoesAlongUnlessLeftOut) {
    const test::Bytes icc = test::FakeIccProfile(600);
    const fs::path photo = photos_ / "portrait.jpg";
    // The JPEG carries camera segments built around a 600-byte colour profile, which the output is
    // checked against.
    test::WriteBytes(photo,
                     test::WithSegments(EncodeJpeg(MakeGradient(30, 20)), test::CameraSegments(6, icc)));
    ApplyStep("ButtonSketch", 4);
    ApplyStep("ButtonStar", 3);
    const fs::path output = photos_ / "edited" / "portrait_edited.jpg";
    const PickerAnswer picker({Text(photo)}, QString());
    std::string kept;
    for (const bool leaveOut : {false, true}) {
        SCOPED_TRACE(leaveOut ? "left out" : "kept");
        // The output is removed first, so a file from the previous pass cannot satisfy this one.
        fs::remove(output);
        WithDialog([&](TBatchForm* form) {
            auto* box = uitest::Child<QCheckBox>(form, "CheckStripMetadata");
            EXPECT_FALSE(box->isChecked());  // unticked at first, every time
            Press(form, "ButtonAddPhotos");
            // A BMP output holds no metadata to leave out.
            QTest::mouseClick(uitest::Child<QRadioButton>(form, "RadioBmp"), Qt::LeftButton);
            EXPECT_FALSE(box->isEnabled());
            QTest::mouseClick(uitest::Child<QRadioButton>(form, "RadioJpg"), Qt::LeftButton);
            EXPECT_TRUE(box->isEnabled());
            if (leaveOut) box->click();
            Press(form, "ButtonStart");
            WaitUntilIdle(form);
        });
        const DecodedPhoto written = DecodeJpegPhoto(ReadWholeFile(output));
        EXPECT_EQ(written.picture.Width(), 20);  // upright
        EXPECT_EQ(written.metadata.icc, icc);
        EXPECT_EQ(written.metadata.exif.empty(), leaveOut);
        EXPECT_EQ(written.metadata.xmp.empty(), leaveOut);
        EXPECT_EQ(written.metadata.iptc.empty(), leaveOut);
        // The kept output is stored for the comparison with Save below.
        if (!leaveOut) kept = Slurp(output);
    }
    // Kept, it is the file Save writes for the photo with these steps.
    const uitest::FileDialogAnswer open(uitest::TypeName(photo));
    Click("BitBtnOpen");
    ApplyStep("ButtonSketch", 4);
    ApplyStep("ButtonStar", 3);
    SaveAs(out_.Path() / "saved.jpg", 1);
    // The batch output with metadata kept must be byte for byte the file Save writes for the same
    // photo and steps.
    EXPECT_EQ(Slurp(out_.Path() / "saved.jpg"), kept);
}

}  // namespace
}  // namespace pa

// Open, Save and a dropped picture through the window, the dialogs answered as a user would.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QtTest/QTest>

#include "EditorFixture.h"
#include "LocalHttp.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "files/JpegCodec.h"
#include "files/PictureFile.h"

namespace pa {
namespace {

using platform::FileDialog;
using test::SamePixels;
using uitest::FileDialogAnswer;
using uitest::Shown;
using uitest::TypeName;

// Indices of the save dialog's two filters, counted from 1: JPG is the first entry and BMP the
// second, as the checks on FilterIndex below expect.
constexpr int kJpg = 1, kBmp = 2;

// Paths are compared with the window's status and message texts as QString, so each test turns a
// path into text the same way.
QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Joins each filter's description and pattern with " | ", so one vector comparison checks the
// texts, the patterns and their order together.
std::vector<std::string> Descriptions(const FileDialog& dialog) {
    std::vector<std::string> shown;
    for (const platform::FileFilter& f : dialog.Filters())
        shown.push_back((f.description + QStringLiteral(" | ") + f.pattern).toStdString());
    return shown;
}

// Adds a second picture, 300 x 500, whose size and gradient differ from the start picture, so a
// test can tell which picture is open.
class OpenSaveTest : public uitest::EditorTest {
  protected:
    // A second picture, kept as a BMP file to open.
    std::filesystem::path WriteSecondPicture(const char* name = "second.bmp") {
        const std::filesystem::path path = out_.Path() / name;
        test::WriteBytes(path, EncodeBmp24(second_));
        return path;
    }
    // Answers the next file dialog with a typed path, then presses the Open button. The answer
    // object lives only for this call, and the check proves the button asked exactly once.
    void Open(const std::filesystem::path& path) {
        const FileDialogAnswer answer(TypeName(path));
        Click("BitBtnOpen");
        EXPECT_EQ(answer.asked, 1);
    }
    // Taller than wide, so fitting it into the pane gives a narrow working picture: 267 / 500 =
    // 0.534, and 300 x 0.534 = 160.2, giving 160 x 267.
    const Bitmap24 second_ = test::MakeGradient(300, 500);
};

// Two steps, then an undo, leave both Undo and Redo available, so the checks below show that
// opening clears both directions of the history.
TEST_F(OpenSaveTest, OpenShowsThePictureAndEmptiesTheHistory) {
    ApplyStep("ButtonStar", 3);
    ApplyStep("ButtonSketch", 4);
    Click("BitBtnUndo");
    const std::filesystem::path path = WriteSecondPicture();

    const FileDialogAnswer answer([&](FileDialog& dialog) -> std::optional<QString> {
        EXPECT_EQ(Descriptions(dialog),
                  (std::vector<std::string>{"All (*.jpg;*.jpeg;*.bmp) | *.jpg;*.jpeg;*.bmp",
                                            "JPEG Image File (*.jpg) | *.jpg",
                                            "JPEG Image File (*.jpeg) | *.jpeg", "Bitmaps (*.bmp) | *.bmp"}));
        // Open starts on filter 1, the "All" entry, and gives no default extension.
        EXPECT_EQ(dialog.FilterIndex(), 1);
        EXPECT_TRUE(dialog.DefaultExt().isEmpty());
        return Text(path);
    });
    Trigger("MenuOpen");
    ASSERT_EQ(answer.asked, 1);
    EXPECT_TRUE(boxes_.boxes.empty());

    EXPECT_EQ(OpenFileStatus(), QStringLiteral("Open file: ") + Text(path));
    EXPECT_TRUE(SamePixels(form_->State().OpenedPicture(), second_));
    // The pane is 400 x 267 and the picture 300 x 500, so height limits the fit: 500 becomes 267
    // and 300 becomes 160.
    const Bitmap24 working = StretchNearest(second_, 160, 267);  // 300 x 500 fitted into 400 x 267
    EXPECT_TRUE(SamePixels(Shown(Get<TImageView>("ImageScreen")), working));
    EXPECT_TRUE(SamePixels(Shown(Get<TImageView>("ImagePreview")), working));
    EXPECT_FALSE(UndoOn());
    EXPECT_FALSE(RedoOn());
    EXPECT_FALSE(ApplyOn());
    // The chosen family stays and its cells come from the new picture.
    EXPECT_EQ(form_->State().CurrentKind(), kSketchKind);
    EXPECT_TRUE(
        SamePixels(Shown(Get<TImageView>("EffectCell6")),
                   uitest::ExpectedCell(working, kSketchKind, 6, kDefaultEdgeColor, folder_.Templates())));
    // A replay gives the new picture unchanged, at full size.
    SaveAs(out_.Path() / "copy.bmp", kBmp);
    EXPECT_TRUE(SamePixels(DecodeBmp(ReadWholeFile(out_.Path() / "copy.bmp")), second_));
}

// One step is applied first, so each failed open must leave a one-step history and Undo still on.
TEST_F(OpenSaveTest, AnOpenThatFailsChangesNothing) {
    ApplyStep("ButtonStar", 3);
    const std::filesystem::path bmpAsJpg = out_.Path() / "really-a-bitmap.jpg";
    test::WriteBytes(bmpAsJpg, EncodeBmp24(second_));
    const std::filesystem::path png = out_.Path() / "picture.png";
    test::WriteBytes(png, EncodeBmp24(second_));
    const std::filesystem::path missing = out_.Path() / "nothing here.jpg";
    // The folder's name ends in .bmp, so it passes the extension check and fails only when it is
    // read.
    const std::filesystem::path folder = out_.Path() / "adir.bmp";
    std::filesystem::create_directories(folder / "inside");
    const struct {
        const char* name;
        std::filesystem::path path;
        QString message;
    } kCases[] = {
        {"no such file", missing, QStringLiteral("Picture does not exists!\r") + Text(missing)},
        {"a BMP named .jpg", bmpAsJpg,
         QStringLiteral("JPEG error #53: Not a JPEG file: starts with 0x42 0x4d")},
        {"another extension", png, QStringLiteral("Picture format must be bmp, jpeg or jpg!")},
        {"a folder named like a picture", folder,
         QStringLiteral("Cannot open file \"") + Text(folder) + QStringLiteral("\". Is a directory")},
    };
    // Status, folder listing and working picture are taken once, before the loop, so every case is
    // checked against the same state.
    const QString status = OpenFileStatus();
    const std::vector<std::string> listing = Listing();
    const Bitmap24 working = form_->State().WorkingPicture();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The messages are cleared for each case, so the single box expected below belongs to this
        // case alone.
        boxes_.boxes.clear();
        Open(c.path);
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(boxes_.boxes[0].text, c.message);
        EXPECT_EQ(OpenFileStatus(), status);
        // The opened picture is still the start picture, whichever step failed.
        EXPECT_TRUE(SamePixels(form_->State().OpenedPicture(), folder_.LoadedStartPicture()));
        EXPECT_TRUE(SamePixels(Shown(Get<TImageView>("ImageScreen")), working));
        EXPECT_EQ(form_->State().History().StepCount(), 1u);
        EXPECT_EQ(Listing(), listing);
        EXPECT_TRUE(UndoOn());
    }
}

// A photo cut short opens as far as it can be decoded, and the user is told it is damaged.
TEST_F(OpenSaveTest, ACutPhotoOpensWithANotice) {
    std::vector<std::uint8_t> bytes = EncodeJpeg(second_);
    // Keeps the first 60% of the bytes. The expected 300 x 500 size shows that the picture keeps
    // its full size even though only part of it decodes.
    bytes.resize(bytes.size() * 3 / 5);
    const std::filesystem::path cut = out_.Path() / "cut.jpg";
    test::WriteBytes(cut, bytes);
    Open(cut);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(boxes_.boxes[0].text, QString::fromLatin1(kPictureDamaged));
    EXPECT_EQ(OpenFileStatus(), QStringLiteral("Open file: ") + Text(cut));
    EXPECT_EQ(form_->State().OpenedPicture().Width(), 300);
    EXPECT_EQ(form_->State().OpenedPicture().Height(), 500);
}

// One cancel answer serves both dialogs, so asked reaches 2. An empty output folder shows that
// Save wrote nothing.
TEST_F(OpenSaveTest, CancelledDialogsDoNothing) {
    const QString status = OpenFileStatus();
    const FileDialogAnswer cancel([](FileDialog&) { return std::nullopt; });
    Click("BitBtnOpen");
    Click("BitBtnSave");
    EXPECT_EQ(cancel.asked, 2);
    EXPECT_EQ(OpenFileStatus(), status);
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_.Path()), {}), 0);
}

TEST_F(OpenSaveTest, SaveWithNoStepWritesTheOpenedPictureAsJpeg) {
    // Save offers only two filters, starts on JPG with "jpg" as the default extension, and asks
    // before replacing. The typed name "plain" has no extension.
    const FileDialogAnswer answer([&](FileDialog& dialog) -> std::optional<QString> {
        EXPECT_EQ(Descriptions(dialog), (std::vector<std::string>{"JPG Format (small file size) | *.jpg",
                                                                  "BMP Format (high quality) | *.bmp"}));
        EXPECT_EQ(dialog.FilterIndex(), kJpg);
        EXPECT_EQ(dialog.DefaultExt(), QStringLiteral("jpg"));
        EXPECT_TRUE(dialog.OverwritePrompt());
        return Text(out_.Path() / "plain");
    });
    Click("BitBtnSave");
    ASSERT_EQ(answer.asked, 1);
    // Full resolution, not the pane-size working picture; no message on success.
    EXPECT_EQ(ReadWholeFile(out_.Path() / "plain.jpg"), EncodeJpeg(folder_.LoadedStartPicture()));
    EXPECT_TRUE(boxes_.boxes.empty());
}

// Runs without the fixture, on an application folder with no start picture. Messages raised while
// the window opens are cleared, so only those from Save count.
TEST(SaveWithoutAPicture, DoesNothing) {
    uitest::BoxRecorder boxes;
    const uitest::AppFolder folder(std::nullopt);  // the start picture is missing
    TMainForm form(folder.Path());
    form.show();
    boxes.boxes.clear();
    // The answer would type a name, but asked stays 0: with no picture the dialog never opens and
    // no file appears.
    const FileDialogAnswer answer(TypeName(folder.Path() / "empty.jpg"));
    QTest::mouseClick(uitest::Child<QPushButton>(&form, "BitBtnSave"), Qt::LeftButton);
    EXPECT_EQ(answer.asked, 0);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "empty.jpg"));
}

// A typed picture extension decides the format, so the saved file opens again by its name; a name
// The toolkit's own dialog, as a user sees it: the size, type and date of each file show whole.
TEST_F(OpenSaveTest, TheFileDialogsShowTheirColumnsWhole) {
    // The long file name makes the name column wide, leaving less room for the other columns being
    // checked.
    test::WriteBytes(out_.Path() / "a photo with a rather long name.jpg", EncodeJpeg(second_));
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        platform::FileDialog dialog(save ? FileDialog::Kind::Save : FileDialog::Kind::Open);
        dialog.SetFilters({{QStringLiteral("All"), QStringLiteral("*.jpg")}});
        // Where the last file was chosen: the folder with the photo.
        const FileDialogAnswer pick(TypeName(out_.Path() / "a photo with a rather long name.jpg"));
        ASSERT_TRUE(dialog.Execute(form_.get()));
        // The toolkit's dialog from here on.
        const platform::FileDialogPresenter user = platform::SetFileDialogPresenter({});
        bool looked = false;
        // Execute below blocks in the dialog's own event loop, so this zero-delay timer runs while
        // the toolkit's dialog is showing.
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            auto* details = shown->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(details, nullptr);
            shown->setViewMode(QFileDialog::Detail);
            EXPECT_TRUE(
                test::WaitFor([&] { return details->model()->rowCount(details->rootIndex()) > 0; }, 5000));
            QCoreApplication::processEvents();
            QHeaderView* header = details->header();
            // Column 0, the name, is left out; only the columns after it are checked.
            for (int column = 1; column < header->count(); ++column) {
                SCOPED_TRACE(column);
                // Each text of the column fits, with the view's margins about it.
                for (int row = 0; row < details->model()->rowCount(details->rootIndex()); ++row) {
                    const QString text =
                        details->model()->index(row, column, details->rootIndex()).data().toString();
                    // The 6 pixels allow for the view's margins around each text.
                    EXPECT_GE(header->sectionSize(column), details->fontMetrics().horizontalAdvance(text) + 6)
                        << text.toStdString();
                }
                EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
            }
            // And all of them within the view.
            EXPECT_LE(header->length(), details->viewport()->width());
            looked = true;
            // Rejecting the dialog ends its loop, so Execute returns false, as the next line
            // expects.
            shown->reject();
        });
        EXPECT_FALSE(dialog.Execute(form_.get()));
        EXPECT_TRUE(looked);
        platform::SetFileDialogPresenter(user);
    }
}

// without one gets the chosen type's extension and format.
TEST_F(OpenSaveTest, ATypedPictureExtensionWinsOverTheChosenType) {
    ApplyStep("ButtonStar", 3);
    // The expected result replays the single Star step on the full-size picture, the same picture
    // each case must write.
    const Bitmap24 want = Replayed({{kStarKind, 3, -1, kDefaultEdgeColor}});
    const struct {
        const char* typed;
        int type;
        const char* written;
        bool bmp;
    } kCases[] = {
        {"photo.bmp", kJpg, "photo.bmp", true},    {"photo.jpg", kBmp, "photo.jpg", false},
        {"upper.JPEG", kBmp, "upper.JPEG", false}, {"holiday.2024", kJpg, "holiday.2024.jpg", false},
        {"scan.v2", kBmp, "scan.v2.bmp", true},    {"plain", kBmp, "plain.bmp", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        SaveAs(out_.Path() / c.typed, c.type);
        const std::filesystem::path written = out_.Path() / c.written;
        EXPECT_EQ(ReadWholeFile(written), c.bmp ? EncodeBmp24(want) : EncodeJpeg(want));
        // And it opens again as Open would open it.
        form_->OpenPicture(written);
        EXPECT_TRUE(boxes_.boxes.empty());
        boxes_.boxes.clear();
        form_->OpenPicture(folder_.StartPicturePath());
        ApplyStep("ButtonStar", 3);
    }
    // Only "holiday.2024.jpg" is written, never the name exactly as typed.
    EXPECT_FALSE(std::filesystem::exists(out_.Path() / "holiday.2024"));
}

TEST_F(OpenSaveTest, BmpTypeWithoutExtensionAddsBmpAndIsRemembered) {
    {
        const FileDialogAnswer answer(TypeName(out_.Path() / "first", kBmp));
        Click("BitBtnSave");
    }
    EXPECT_EQ(ReadWholeFile(out_.Path() / "first.bmp"), EncodeBmp24(folder_.LoadedStartPicture()));
    EXPECT_FALSE(std::filesystem::exists(out_.Path() / "first"));

    // The second save opens on the BMP filter with "bmp" as its default extension: both are kept
    // from the previous save.
    const FileDialogAnswer again([&](FileDialog& dialog) -> std::optional<QString> {
        EXPECT_EQ(dialog.FilterIndex(), kBmp);
        EXPECT_EQ(dialog.DefaultExt(), QStringLiteral("bmp"));
        return Text(out_.Path() / "second");
    });
    Click("BitBtnSave");
    ASSERT_EQ(again.asked, 1);
    EXPECT_EQ(ReadWholeFile(out_.Path() / "second.bmp"), EncodeBmp24(folder_.LoadedStartPicture()));

    // Back to JPG: the default extension follows.
    const FileDialogAnswer back(TypeName(out_.Path() / "third", kJpg));
    Click("BitBtnSave");
    EXPECT_EQ(ReadWholeFile(out_.Path() / "third.jpg"), EncodeJpeg(folder_.LoadedStartPicture()));
}

TEST_F(OpenSaveTest, SaveAsksBeforeReplacingAFile) {
    const std::filesystem::path target = out_.Path() / "kept.bmp";
    test::WriteBytes(target, {'o', 'l', 'd'});
    {
        // No: back in the dialog, where the user cancels.
        int round = 0;
        const FileDialogAnswer no(
            [&](FileDialog& dialog) -> std::optional<QString> {
                if (++round > 1) return std::nullopt;
                dialog.ChooseType(kBmp);
                return Text(target);
            },
            false);
        Click("BitBtnSave");
        // Exactly one replace question, naming the target, was asked before the dialog came back.
        EXPECT_EQ(no.replaceQuestions, (std::vector<QString>{Text(target)}));
        EXPECT_EQ(round, 2);
        EXPECT_EQ(ReadWholeFile(target), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    }
    const FileDialogAnswer yes(TypeName(target, kBmp), true);
    Click("BitBtnSave");
    EXPECT_EQ(yes.replaceQuestions.size(), 1u);
    EXPECT_EQ(ReadWholeFile(target), EncodeBmp24(folder_.LoadedStartPicture()));
}

TEST_F(OpenSaveTest, AFileThatCannotBeCreatedIsReported) {
    // The parent folder does not exist, so the file cannot be created.
    const std::filesystem::path target = out_.Path() / "no such folder" / "x.jpg";
    SaveAs(target, kJpg);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    // Only the start of the text is checked, because the system's reason follows it.
    EXPECT_TRUE(
        boxes_.boxes[0].text.startsWith(QStringLiteral("Cannot create file \"") + Text(target) + "\". "))
        << boxes_.boxes[0].text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(target));
}

// Drag and drop of files onto the window, as a file manager delivers them.
class DropTest : public OpenSaveTest {
  protected:
    // Sends a drag-enter and, only if it is accepted, a drop, with the file given as a local-file
    // URL. A refused enter returns false without any drop.
    bool Drop(const std::filesystem::path& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Text(path))});
        const QPoint at = form_->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form_.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form_.get(), &drop);
        QCoreApplication::sendPostedEvents();  // the picture opens once the drop is over
        return drop.isAccepted();
    }
};

TEST_F(DropTest, ADroppedPictureOpensAsOpenWould) {
    ApplyStep("ButtonStar", 3);
    // An upper-case .BMP name must still be taken as a picture.
    const std::filesystem::path path = WriteSecondPicture("DROPPED.BMP");
    ASSERT_TRUE(Drop(path));
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(OpenFileStatus(), QStringLiteral("Open file: ") + Text(path));
    EXPECT_TRUE(SamePixels(form_->State().OpenedPicture(), second_));
    EXPECT_FALSE(UndoOn());
    // A dropped picture empties the history, as Open does.
    EXPECT_EQ(form_->State().History().StepCount(), 0u);
}

// A file manager sends a name that is not valid UTF-8 percent-encoded; its bytes must survive.
TEST_F(DropTest, ANameThatIsNotUtf8Opens) {
    const std::filesystem::path path = WriteSecondPicture("caf\xe9.bmp");
    QMimeData data;
    data.setUrls(
        {QUrl::fromEncoded("file://" + QByteArray::fromStdString(path.native()).toPercentEncoding("/"))});
    const QPoint at = form_->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &drop);
    QCoreApplication::sendPostedEvents();
    // The text after << is evaluated only when the check fails, and it fails only when a box
    // exists.
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].text.toStdString();
    EXPECT_TRUE(SamePixels(form_->State().OpenedPicture(), second_));
}

TEST_F(DropTest, OtherFilesAreRefused) {
    const QString status = OpenFileStatus();
    const std::filesystem::path png = out_.Path() / "picture.png";
    test::WriteBytes(png, EncodeBmp24(second_));
    // The drag is refused at the enter event, so no drop is sent and neither a message nor a
    // status change follows.
    EXPECT_FALSE(Drop(png));
    EXPECT_EQ(OpenFileStatus(), status);
    EXPECT_TRUE(boxes_.boxes.empty());
}

}  // namespace
}  // namespace pa

// The house look on every window, the skin file and its fallback, the content centred in a large
// window and scrolling in a small one, the frame on the clicked cell, and a picture named on the
// command line.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QtTest/QTest>
#include <fstream>
#include <functional>

#include "EditorFixture.h"
#include "files/JpegCodec.h"
#include "ui/AboutForm.h"
#include "ui/EditorArguments.h"
#include "ui/EffectCell.h"
#include "ui/Skin.h"

namespace pa {
namespace {

using uitest::Child;

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Our blue, not a plain grey: blue well above red.
bool Bluish(QColor c) {
    return c.blue() - c.red() >= 20;
}

QColor PixelOf(QWidget* widget, QPoint at) {
    return widget->grab().toImage().pixelColor(at);
}

// What every window shows once the look is in place: the application's style, our palette, and a
// control painted blue.
void ExpectSkinned(QWidget* window, QWidget* control, std::optional<QPoint> at = std::nullopt) {
    SCOPED_TRACE(window->objectName().toStdString() + " " + control->metaObject()->className());
    EXPECT_NE(qApp->findChild<TSkinStyle*>(QString::fromLatin1(kSkinStyleName)), nullptr);
    EXPECT_EQ(window->palette().color(QPalette::Highlight), SkinPalette().color(QPalette::Highlight));
    EXPECT_TRUE(Bluish(PixelOf(control, at.value_or(QPoint(control->width() / 2, 3)))));
}

class LookTest : public uitest::EditorTest {};

TEST_F(LookTest, EveryWindowWearsTheLook) {
    ExpectSkinned(form_.get(), form_->menuBar());
    ExpectSkinned(form_.get(), form_->statusBar());
    const QPoint edge(0, 12);  // a button's border
    ExpectSkinned(form_.get(), Get<QPushButton>("BitBtnOpen"), edge);

    TAboutForm about(form_.get());
    about.show();
    ExpectSkinned(&about, Child<QPushButton>(&about, "suiButton1"), edge);

    // A dialog nobody styled by hand picks the look up from the application.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), QStringLiteral("Saved."),
                    QMessageBox::Ok, form_.get());
    box.setObjectName(QStringLiteral("AnyDialog"));
    box.show();
    ExpectSkinned(&box, box.button(QMessageBox::Ok), edge);
}

// Everything shown lies inside the widget that holds it: nothing cut off at an edge.
void ExpectNothingClipped(QWidget* window) {
    for (QWidget* child : window->findChildren<QWidget*>()) {
        QWidget* holder = child->parentWidget();
        if (!child->isVisibleTo(window) || child->isWindow() || !holder ||
            holder->isWindow() != (holder == window))
            continue;
        if (qobject_cast<QScrollArea*>(holder->parentWidget())) continue;  // scrolled content
        SCOPED_TRACE(window->objectName().toStdString() + " " + child->objectName().toStdString() + " " +
                     child->metaObject()->className());
        EXPECT_TRUE(holder->rect().contains(child->geometry()));
    }
}

TEST_F(LookTest, EveryDialogWearsTheLookAndKeepsItsControlsInside) {
    ApplyStep("ButtonArt", 7);  // a step for the batch dialog to take
    const struct {
        const char* dialog;
        std::function<void()> open;
        const char* button;
    } kDialogs[] = {
        {"TPrintPreviewForm", [&] { Trigger("MenuPrintPreview"); }, "ButtonOK"},
        {"TWallpaperOptForm", [&] { Click("suiButtonWallPaper"); }, "BitBtnOK"},
        {"TUpdateForm", [&] { Trigger("MenuUpdates"); }, "ButtonCancel"},  // closed before it asks
        {"TBatchForm", [&] { Trigger("MenuBatch"); }, "ButtonClose"},
    };
    for (const auto& d : kDialogs) {
        SCOPED_TRACE(d.dialog);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            seen = dialog->objectName() == QLatin1String(d.dialog);
            ExpectSkinned(dialog, Child<QPushButton>(dialog, d.button), QPoint(0, 12));
            // The look comes from the application alone: no sheet or font of the dialog's own.
            EXPECT_TRUE(dialog->styleSheet().isEmpty());
            EXPECT_EQ(dialog->font(), QApplication::font());
            ExpectNothingClipped(dialog);
            dialog->close();
        });
        d.open();
        EXPECT_TRUE(seen);
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
}

TEST_F(LookTest, ASkinFileReplacesTheBuiltInSheetAndABrokenOneIsIgnored) {
    const std::filesystem::path skin = out_.Path() / kSkinFileName;
    const std::string header = std::string(kSkinHeader) + "\n";
    const std::string good = header + "QPushButton { background: #102030; }\n";
    const struct {
        const char* name;
        std::optional<std::string> file;
        bool used;
    } kCases[] = {
        {"missing", std::nullopt, false},
        {"ours", good, true},
        {"no header", "QPushButton { background: red; }", false},
        {"unbalanced", header + "QPushButton { background: red;", false},
        {"not a sheet", header + "}}{{ ;; @@", false},
        {"does not parse", header + "QPushButton color: red; {}", false},
        {"not UTF-8", header + "QPushButton { background: red; } /* \xff\xfe */", false},
        {"empty", "", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(skin);
        if (c.file) WriteText(skin, *c.file);
        const std::optional<QString> read = ReadSkinFile(skin);
        EXPECT_EQ(read.has_value(), c.used);
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        EXPECT_EQ(ApplySkin(*app, out_.Path()), c.used ? SkinSource::File : SkinSource::BuiltIn);
        EXPECT_EQ(app->styleSheet(), c.used ? QString::fromStdString(good) : BuiltInStyleSheet());
    }
    std::filesystem::remove(skin);
    ApplySkin(*qobject_cast<QApplication*>(QCoreApplication::instance()), out_.Path());
}

// In a larger window the panes grow, keeping their shape, and show the picture at their size; the
// cells keep theirs; the block stays centred. Back at the default size every control is back.
TEST_F(LookTest, ThePanesGrowInALargeWindowAndTheContentScrollsInASmallOne) {
    auto* scroll = Get<QScrollArea>("ScrollBox");
    auto* content = Get<QWidget>("PanelContent");
    const QSize defaultSize = form_->size();
    form_->resize(1600, 1200);
    QApplication::processEvents();
    const QSize room = scroll->viewport()->size();
    const QSize pane = Get<QWidget>("PanelPicture")->size();
    EXPECT_GT(pane.width(), 600);
    EXPECT_NEAR(pane.width() * 267.0 / 400, pane.height(), 1.0);
    EXPECT_EQ(Get<QWidget>("PanelPreview")->size(), pane);
    EXPECT_EQ(Get<QWidget>("EffectCell0")->size(), QSize(150, 150));
    EXPECT_EQ(content->size(), QSize(1010 + 2 * (pane.width() - 400), 641 + pane.height() - 267));
    EXPECT_LE(content->width(), room.width());
    // Equal margins, give or take the odd pixel.
    EXPECT_LE(std::abs(content->x() - (room.width() - content->geometry().right() - 1)), 1);
    EXPECT_LE(std::abs(content->y() - (room.height() - content->geometry().bottom() - 1)), 1);
    // The rows below follow the panes: nothing overlaps them.
    for (const char* below : {"BitBtnApply", "BitBtnActualSize", "PanelEffect", "suiProgressBar1"})
        EXPECT_GT(Get<QWidget>(below)->y(), Get<QWidget>("PanelPicture")->geometry().bottom()) << below;
    EXPECT_LT(Get<QWidget>("BitBtnActualSize")->geometry().right(), Get<QWidget>("PanelScreen")->width());
    // The pictures follow once the resize pauses: the source pane at its new size.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return form_->State().ScreenWorkingPicture().Width() == Get<QWidget>("ImageScreen")->width();
    }));
    EXPECT_EQ(Get<TImageView>("ImageScreen")->Picture().width(), Get<QWidget>("ImageScreen")->width());

    form_->resize(defaultSize);
    QApplication::processEvents();
    EXPECT_EQ(content->size(), QSize(1010, 641));
    EXPECT_EQ(Get<QWidget>("PanelPreview")->geometry(), QRect(465, 24, 400, 267));
    EXPECT_EQ(Get<QWidget>("BitBtnApply")->geometry(), QRect(628, 296, 75, 25));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return &form_->State().ScreenWorkingPicture() == &form_->State().WorkingPicture(); }));

    form_->resize(400, 300);
    QApplication::processEvents();
    auto* lightC = Get<QPushButton>("ButtonLightC");
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    scroll->ensureWidgetVisible(lightC);
    const QRect shown(lightC->mapTo(scroll->viewport(), QPoint(0, 0)), lightC->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
    // Tabbing to a button out of sight brings it into view.
    Get<QPushButton>("ButtonEdge")->setFocus(Qt::TabFocusReason);
    scroll->verticalScrollBar()->setValue(0);
    QTest::keyClick(Get<QPushButton>("ButtonEdge"), Qt::Key_Tab);
    auto* frame = Get<QPushButton>("ButtonFrame");
    EXPECT_TRUE(frame->hasFocus());
    EXPECT_TRUE(scroll->viewport()->rect().contains(
        QRect(frame->mapTo(scroll->viewport(), QPoint(0, 0)), frame->size())));
}

TEST_F(LookTest, TheValueBoxHoldsItsWidestNumber) {
    Click("ButtonArt");
    ClickCell(7);
    auto* box = Get<QLineEdit>("EditValue");
    EXPECT_EQ(box->size(), QSize(31, 21));
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = 1;
    const QRect text = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    EXPECT_LE(box->fontMetrics().horizontalAdvance(QStringLiteral("-255")) + 4, text.width());  // 2 a side
}

TEST_F(LookTest, TheClickedCellWearsAFrameInTheGapAroundIt) {
    auto* frames = Get<TCellFrames>("CellFrames");
    auto* panel = Get<QWidget>("PanelEffect");
    const QColor highlight = panel->palette().color(QPalette::Highlight);
    EXPECT_EQ(frames->Selected(), -1);
    Click("ButtonStar");
    ClickCell(3);
    EXPECT_EQ(frames->Selected(), 3);
    const QRect cell = Get<QWidget>("EffectCell3")->geometry();
    const QImage shown = panel->grab().toImage();
    EXPECT_EQ(shown.pixelColor(cell.left() - 1, cell.center().y()), highlight);
    EXPECT_EQ(shown.pixelColor(cell.center().x(), cell.bottom() + 2), highlight);
    const QRect other = Get<QWidget>("EffectCell2")->geometry();
    EXPECT_NE(shown.pixelColor(other.left() - 1, other.center().y()), highlight);
    // The cell itself shows its picture only.
    EXPECT_TRUE(test::SamePixels(uitest::Shown(Get<TImageView>("EffectCell3")), form_->State().Cell(3)));
    Click("BitBtnApply");
    EXPECT_EQ(frames->Selected(), -1);
}

TEST_F(LookTest, APictureNamedOnTheCommandLineOpensAsOpenWould) {
    const std::filesystem::path picture = out_.Path() / "photo.jpg";
    test::WriteBytes(picture, EncodeJpeg(test::MakeGradient(120, 80)));
    const struct {
        const char* name;
        QString argument;
    } kForms[] = {
        {"a path", QString::fromStdString(picture.string())},
        {"a file address", QUrl::fromLocalFile(QString::fromStdString(picture.string())).toString()}};
    for (const auto& f : kForms) {
        SCOPED_TRACE(f.name);
        const EditorArguments arguments = ParseEditorArguments({QStringLiteral("pellucidart"), f.argument});
        ASSERT_TRUE(arguments.picture);
        EXPECT_EQ(*arguments.picture, picture);
    }
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(out_.Path());
    EXPECT_EQ(ParseEditorArguments({QStringLiteral("pellucidart"), QStringLiteral("photo.jpg")}).picture,
              picture);
    std::filesystem::current_path(here);
    EXPECT_FALSE(ParseEditorArguments({QStringLiteral("pellucidart")}).picture);

    // A name that is not UTF-8 keeps its bytes, given as the program received them or as a file
    // address, and opens.
    const std::filesystem::path raw = out_.Path() / "caf\xe9 \xff.jpg";
    test::WriteBytes(raw, EncodeJpeg(test::MakeGradient(90, 60)));
    const QString decoded = QFile::decodeName(QByteArray::fromStdString(raw.native()));
    EXPECT_EQ(
        ParseEditorArguments({QStringLiteral("pellucidart"), decoded}, {"pellucidart", raw.native()}).picture,
        raw);
    const QString address =
        QStringLiteral("file://") +
        QString::fromLatin1(QByteArray::fromStdString(raw.native()).toPercentEncoding("/"));
    EXPECT_EQ(ParseEditorArguments({QStringLiteral("pellucidart"), address}).picture, raw);
    form_->OpenPicture(raw);
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(form_->State().OpenedPicture().Width(), 90);

    form_->OpenPicture(picture);
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(OpenFileStatus(), QStringLiteral("Open file: ") + QString::fromStdString(picture.string()));
    EXPECT_EQ(form_->State().OpenedPicture().Width(), 120);

    // Errors as Open shows them; the picture in use stays.
    const std::filesystem::path missing = out_.Path() / "gone.jpg";
    form_->OpenPicture(missing);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text,
              QStringLiteral("Picture does not exists!\r") + QString::fromStdString(missing.string()));
    EXPECT_EQ(form_->State().OpenedPicture().Width(), 120);
}

}  // namespace
}  // namespace pa

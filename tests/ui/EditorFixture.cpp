/*
 * Drives the shown main window by its children's object names: buttons and effect cells get QTest
 * mouse clicks, menu items are triggered directly, and each enabled check compares a button with
 * its menu item. Construction builds the form over the test folder's path and shows it before any
 * test body runs. Replayed works out the expected saved picture from the folder's start picture
 * and templates without going through the form.
 */
#include "EditorFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include "workspace/Replay.h"

namespace pa::uitest {

// Members are built in declaration order, and form_ comes after folder_, so the folder exists
// before its Path is read here.
EditorTest::EditorTest() : form_(std::make_unique<TMainForm>(folder_.Path())) {
    form_->show();
}

EditorTest::~EditorTest() = default;

void EditorTest::Click(const std::string& button) {
    QTest::mouseClick(Get<QPushButton>(button), Qt::LeftButton);
}

void EditorTest::ClickCell(int variant) {
    QTest::mouseClick(Get<TImageView>("EffectCell" + std::to_string(variant)), Qt::LeftButton);
}

void EditorTest::Trigger(const std::string& action) {
    Get<QAction>(action)->trigger();
}

bool EditorTest::Enabled(const std::string& button, const std::string& item) {
    const bool on = Get<QPushButton>(button)->isEnabled();
    EXPECT_EQ(Get<QAction>(item)->isEnabled(), on) << button;
    return on;
}

void EditorTest::ApplyStep(const std::string& familyButton, int variant) {
    Click(familyButton);
    ClickCell(variant);
    ASSERT_TRUE(ApplyOn());
    Click("BitBtnApply");
}

std::vector<std::string> EditorTest::Listing() {
    std::vector<std::string> lines;
    const QString text = Get<QPlainTextEdit>("Memo1")->toPlainText();
    // Splitting an empty text would give one empty line, so an empty listing returns no lines.
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
    return lines;
}

QString EditorTest::OpenFileStatus() {
    return Get<QLabel>("StatusBar1Panel1")->text();
}

void EditorTest::SaveAs(const std::filesystem::path& path, int type) {
    // The answer is set up before the click so the save dialog finds it, and the dialog must be
    // asked exactly once.
    const FileDialogAnswer answer(TypeName(path, type));
    Click("BitBtnSave");
    EXPECT_EQ(answer.asked, 1);
}

Bitmap24 EditorTest::Replayed(const std::vector<AppliedStep>& steps) const {
    return ReplaySteps(folder_.LoadedStartPicture(), steps, folder_.Templates());
}

}  // namespace pa::uitest

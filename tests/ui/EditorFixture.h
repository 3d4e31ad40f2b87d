#pragma once
// A shown main window over a program folder of the test's own, driven through its buttons and
// menu items, with the message boxes recorded: the common ground of the history, file and help
// tests.
#include <QAction>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "UiFixtures.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"

namespace pa::uitest {

class EditorTest : public ::testing::Test {
  protected:
    EditorTest();
    ~EditorTest() override;

    template <class T>
    T* Get(const std::string& name) {
        return Child<T>(form_.get(), name.c_str());
    }
    void Click(const std::string& button);
    void ClickCell(int variant);
    void Trigger(const std::string& action);
    // A button and its menu item are enabled together; the common state.
    bool Enabled(const std::string& button, const std::string& item);
    bool ApplyOn() { return Enabled("BitBtnApply", "MenuApply"); }
    bool UndoOn() { return Enabled("BitBtnUndo", "MenuUnDo"); }
    bool RedoOn() { return Enabled("BitBtnReDo", "MenuRedo"); }

    // Clicks the family's button, then the cell, then Apply.
    void ApplyStep(const std::string& familyButton, int variant);
    // The lines of the hidden history listing.
    std::vector<std::string> Listing();
    QString OpenFileStatus();
    // Saves through the Save button, the dialog answered with the type (1 JPG, 2 BMP) and name.
    void SaveAs(const std::filesystem::path& path, int type);

    // The start picture at full size with the given steps replayed on it, as Save must write it.
    Bitmap24 Replayed(const std::vector<AppliedStep>& steps) const;

    BoxRecorder boxes_;
    AppFolder folder_;
    test::TempDir out_;  // where the tests save and keep pictures to open
    std::unique_ptr<TMainForm> form_;
};

}  // namespace pa::uitest

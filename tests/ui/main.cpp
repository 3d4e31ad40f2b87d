// The window tests run real widgets, so one application object lives for the whole run, in the
// program's own look.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/Skin.h"

int main(int argc, char* argv[]) {
    // Listing the tests happens outside the test environment, and needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows are tested in the look the program gives them.
    pa::ApplySkin(app, std::filesystem::path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The window tests run real widgets, so one application object lives for the whole run, in the
// program's own look.
#include <gtest/gtest.h>

#include <QApplication>

#include "Fixtures.h"
#include "ui/Skin.h"

int main(int argc, char* argv[]) {
    // Listing the tests happens outside the test environment, and needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window reads and writes its settings file in the user's configuration folder: a folder
    // of the run's own keeps the user's file out of it.
    const pa::test::TempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path().string()));
    QApplication app(argc, argv);
    // The windows are tested in the look the program gives them.
    pa::ApplySkin(app, std::filesystem::path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

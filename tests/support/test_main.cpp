#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs on Qt's offscreen platform unless told otherwise, so widgets,
// timers and coroutines behave as in the programs without a display.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Widgets need a QApplication; the offscreen platform lets them run without a display.
// Settings and layout files go to a fresh program folder per run.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QTemporaryDir home;
    qputenv("KELPWOOD_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

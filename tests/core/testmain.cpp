#include "testutil.h"

#include "core/system/cp932.h"

#include <QGuiApplication>

QByteArray kelptest::sjis(const char *utf8)
{
    return kelp::cp932::fromUnicode(QString::fromUtf8(utf8));
}

// The rich text tests need a QGuiApplication (fonts, images); the offscreen platform
// lets them run without a display.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

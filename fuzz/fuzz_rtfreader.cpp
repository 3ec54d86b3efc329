// The RTF reader on arbitrary bytes: it must neither crash, hang nor allocate without
// bound, and what it builds must be a sound document (plain text, every picture resource
// present). Insertion at a cursor takes the same path and is checked on small inputs.
#include "core/rtf/rtfreader.h"

#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace {

QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "fuzz_rtfreader";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return a;
}

void checkImages(const QTextDocument &doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl url(f.toImageFormat().name());
            if (!doc.resource(QTextDocument::ImageResource, url).isValid())
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    app();
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    kelp::richtext::readRtf(doc, bytes);
    (void)doc.toPlainText();
    checkImages(doc);
    if (size < 4096) {
        QTextDocument host;
        host.setPlainText(QStringLiteral("ab"));
        QTextCursor c(&host);
        c.setPosition(1);
        kelp::richtext::insertRtf(c, bytes);
        checkImages(host);
        if (!host.toPlainText().startsWith(QLatin1Char('a')))
            std::abort();
    }
    return 0;
}

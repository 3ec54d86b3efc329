// The page scan of the whole-document find on arbitrary bytes: it must neither crash nor
// hang, and it must never miss what the page reader shows. Every run of the page as the
// editor holds it (cut at paragraph ends, pictures and table edges) must be found in the
// scanned text, or a whole-document find could pass over a page that has the text.
#include "core/page/pagecontent.h"
#include "core/page/pagetextscan.h"

#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>
#include <QTextDocument>

namespace {

QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "fuzz_pagescan";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    app();
    // Pages are bounded like the reader's fuzzing: the check loads the page as well.
    if (size > 64 * 1024)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString scanned = kelp::richtext::scanPageText(bytes);
    QTextDocument doc;
    kelp::richtext::loadPageBytes(doc, bytes);
    QString run;
    const QString raw = doc.toRawText() + QChar(QChar::ParagraphSeparator);
    for (const QChar c : raw) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::ObjectReplacementCharacter
            || (u >= 0xFDD0 && u <= 0xFDEF)) {
            if (!run.isEmpty() && !scanned.contains(run))
                std::abort();
            run.clear();
        } else {
            run += c;
        }
    }
    return 0;
}

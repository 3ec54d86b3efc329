// The page HTML conversion on arbitrary page bytes: it must neither crash nor hang, its
// spans and anchors must close as often as they open, and no anchor may lead anywhere but
// a numbered page or a harmless address. Pictures are drawn and encoded, not written.
#include "core/export/htmlconverter.h"
#include "core/export/htmltext.h"
#include "core/export/jpegwriter.h"
#include "core/page/pagecontent.h"

#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "fuzz_pagehtml";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    app();
    if (size > 64 * 1024)
        return 0;
    QTextDocument doc;
    kelp::richtext::loadPageBytes(
        doc, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    kelp::html::PageHtmlConverter converter(
        [](const QString &caption) { return caption.size() % 3 == 0 ? caption.size() + 1 : 0; },
        [](const kelp::richtext::EmbeddedObject &object, const QString &, QString *error) {
            const QImage image = object.picture.isNull() || object.picture.width() > 2000
                    || object.picture.height() > 2000
                ? kelp::html::greyFrame(QSize(8, 8))
                : kelp::html::onWhite(object.picture);
            return !kelp::html::encodeJpeg(image, error).isEmpty();
        });
    QString error;
    const QStringList items
        = converter.convert(doc, QStringLiteral("t"), QStringLiteral("p"), &error);
    if (items.size() < 2 || items.constLast() != QLatin1String("</body></html>"))
        std::abort();
    const QString html = items.join(QString());
    if (html.count(QLatin1String("<span")) != html.count(QLatin1String("</span>"))
        || html.count(QLatin1String("<a ")) != html.count(QLatin1String("</a>")))
        std::abort();
    static const QRegularExpression href(QStringLiteral("<a href=\"([^\"]*)\">"));
    for (auto it = href.globalMatch(html); it.hasNext();) {
        if (!kelp::html::isSafeLinkTarget(it.next().captured(1)))
            std::abort();
    }
    return 0;
}

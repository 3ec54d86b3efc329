#include "testutil.h"

#include "core/richtext/richtextformat.h"
#include "core/richtext/rtfwriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <functional>

using namespace kelp;
using namespace kelp::richtext;

namespace {

[[maybe_unused]] QList<QByteArray> linesOf(const QByteArray &rtf)
{
    QList<QByteArray> lines = rtf.split('\n');
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

QTextCharFormat face(const char *family, qreal points = 10)
{
    QTextCharFormat f;
    f.setFontFamilies({QString::fromUtf8(family)});
    f.setFontPointSize(points);
    return f;
}

const char Gothic[] = "ＭＳ ゴシック";
[[maybe_unused]] const QByteArray GothicFont = "{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 "
                              "\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}";

} // namespace

TEST(RtfWriter, DumpForLooking)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("abc"), face(Gothic));
    QTextCharFormat b = face(Gothic);
    b.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("日本{x}\\"), b);
    c.insertBlock();
    c.insertText(QStringLiteral("<chapter>x"), face("Arial", 12));
    std::cout << writeRtf(doc).toStdString();
}

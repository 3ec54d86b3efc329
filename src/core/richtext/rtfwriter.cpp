// Interim writer: plain text only, so that the windows can be built against the entry
// points while the full writer is written. Replaced by the real writer.
#include "core/richtext/rtfwriter.h"

#include "core/system/cp932.h"

#include <QTextCursor>
#include <QTextDocument>

namespace kelp::richtext {

static QByteArray interimRtf(const QString &text)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 "
                     "\\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\r\n"
                     "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    for (const QChar ch : text) {
        if (ch == QChar::ParagraphSeparator || ch == QLatin1Char('\n')) {
            out += "\\par\r\n";
            continue;
        }
        const QByteArray b = cp932::fromUnicode(QString(ch));
        for (const char c : b) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x80 || c == '<')
                out += "\\'" + QByteArray::number(u, 16).rightJustified(2, '0');
            else if (c == '\\' || c == '{' || c == '}')
                out += '\\' + QByteArray(1, c);
            else
                out += c;
        }
    }
    out += "\\par\r\n}\r\n";
    return out;
}

QByteArray writeRtf(const QTextDocument &doc)
{
    return interimRtf(doc.toPlainText());
}

QByteArray writeRtf(const QTextCursor &selection)
{
    return interimRtf(selection.selectedText());
}

} // namespace kelp::richtext

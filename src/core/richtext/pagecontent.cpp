// Interim page content operations; replaced by the full ones.
#include "core/richtext/pagecontent.h"

#include "core/richtext/rtfreader.h"
#include "core/system/cp932.h"

#include <QTextDocument>

namespace kelp::richtext {

// Content that begins with "{\rtf" is read as RTF; anything else is taken as CP932 plain text.
void loadPageBytes(QTextDocument &doc, QByteArrayView bytes)
{
    if (bytes.startsWith("{\\rtf"))
        readRtf(doc, bytes);
    else
        doc.setPlainText(cp932::toUnicode(bytes));
}

QString plainText(const QTextDocument &doc)
{
    // QTextDocument gives lines ending in "\n"; each becomes "\r\n", so "a\nb" yields "a\r\nb".
    return doc.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QByteArray plainTextCp932(const QTextDocument &doc)
{
    return cp932::fromUnicode(plainText(doc));
}

} // namespace kelp::richtext

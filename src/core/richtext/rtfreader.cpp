// Interim reader: plain text only, so that the windows can be built against the entry
// points while the full reader is written. Replaced by the real reader.
#include "core/richtext/rtfreader.h"

#include "core/system/cp932.h"

#include <QTextCursor>
#include <QTextDocument>

namespace kelp::richtext {

// Extracts only the text of RTF: group depth is tracked, destination groups are skipped whole, and
// raw bytes collect in `bytes` until flush decodes them from CP932, so a double-byte character
// written as two \'xx escapes decodes as one.
static QString interimText(QByteArrayView rtf)
{
    QByteArray bytes;
    QString out;
    int depth = 0;
    // Depth of the group being skipped, or -1 while text is kept; that group's closing brace ends
    // the skip.
    int skipDepth = -1;
    auto flush = [&] {
        out += cp932::toUnicode(bytes);
        bytes.clear();
    };
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
        } else if (c == '\\' && i + 1 < rtf.size()) {
            const char n = rtf[i + 1];
            // \'hh takes two hex digits as one byte; i moves past all four characters.
            if (n == '\'' && i + 3 < rtf.size()) {
                if (skipDepth < 0)
                    bytes.append(char(QByteArray(rtf.data() + i + 2, 2).toInt(nullptr, 16)));
                i += 3;
                continue;
            }
            if (n == '\\' || n == '{' || n == '}') {
                if (skipDepth < 0)
                    bytes.append(n);
                ++i;
                continue;
            }
            // A control word is its letters, an optional numeric parameter, then one space that
            // belongs to the word.
            qsizetype j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const QByteArray word = QByteArray(rtf.data() + i + 1, j - i - 1);
            while (j < rtf.size()
                && (std::isdigit(static_cast<unsigned char>(rtf[j])) || rtf[j] == '-'))
                ++j;
            if (j < rtf.size() && rtf[j] == ' ')
                ++j;
            // "\*" has no letters, so n is the star and the whole group is skipped.
            if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "pict"
                || word == "info" || (n == '*'))
                skipDepth = depth;
            else if (skipDepth < 0 && (word == "par" || word == "line")) {
                flush();
                out += QLatin1Char('\n');
            } else if (skipDepth < 0 && word == "tab") {
                flush();
                out += QLatin1Char('\t');
            }
            // The loop's ++i then lands on the first character after the control word.
            i = j - 1;
        } else if (c != '\r' && c != '\n' && skipDepth < 0 && depth > 0) {
            bytes.append(c);
        }
    }
    flush();
    // One trailing newline, from a final \par, is chopped.
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

void readRtf(QTextDocument &doc, QByteArrayView rtf)
{
    doc.setPlainText(interimText(rtf));
}

void insertRtf(QTextCursor &cursor, QByteArrayView rtf)
{
    cursor.insertText(interimText(rtf));
}

} // namespace kelp::richtext

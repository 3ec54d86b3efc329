#include "core/page/pagecontent.h"

#include "core/rtf/rtfreader.h"
#include "core/system/cp932.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace kelp::richtext {

namespace {

const QLatin1String LineEnd("\r\n");

// A block's characters as they appear in plain text: pictures and objects (the object
// replacement character) give nothing, a line break inside a paragraph ends a line, and a
// no-break space becomes a space, since CP932 has no no-break space.
void appendBlockText(QString &out, const QTextBlock &block)
{
    const QString text = block.text();
    const auto special = [](QChar ch) {
        const char16_t u = ch.unicode();
        return u == QChar::ObjectReplacementCharacter || u == QChar::LineSeparator
            || u == QChar::Nbsp;
    };
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!special(text[i]))
            continue;
        out += QStringView(text).sliced(done, i - done);
        done = i + 1;
        if (text[i] == QChar::LineSeparator)
            out += LineEnd;
        else if (text[i] == QChar::Nbsp)
            out += QLatin1Char(' ');
    }
    out += QStringView(text).sliced(done);
}

void appendChild(QString &out, const QTextFrame *frame, bool &first);

// Cells end with a tab, rows with a line end; paragraphs inside one cell are separated by
// line ends like any others.
void appendTable(QString &out, const QTextTable *table, bool &first)
{
    for (int row = 0; row < table->rows(); ++row) {
        if (!first)
            out += LineEnd;
        first = false;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // A cell spanning several columns or rows is written once, at its first place.
            // (Comparing with the neighbours is a grid look-up; asking a cell for its row
            // and column searches the table.)
            if ((column > 0 && cell == table->cellAt(row, column - 1))
                || (row > 0 && cell == table->cellAt(row - 1, column)))
                continue;
            bool firstInCell = true;
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                if (QTextFrame *inner = it.currentFrame()) {
                    appendChild(out, inner, firstInCell);
                } else {
                    if (!firstInCell)
                        out += LineEnd;
                    firstInCell = false;
                    appendBlockText(out, it.currentBlock());
                }
            }
            out += QLatin1Char('\t');
        }
    }
}

void appendFrame(QString &out, const QTextFrame *frame, bool &first)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            appendChild(out, child, first);
        } else {
            if (!first)
                out += LineEnd;
            first = false;
            appendBlockText(out, it.currentBlock());
        }
    }
}

void appendChild(QString &out, const QTextFrame *frame, bool &first)
{
    if (const auto *table = qobject_cast<const QTextTable *>(frame))
        appendTable(out, table, first);
    else
        appendFrame(out, frame, first);
}

// Lines split at CR LF, lone CR or lone LF, joined with the document's own separator.
QString plainLines(QByteArrayView bytes)
{
    QString text = cp932::toUnicode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

void loadPageBytes(QTextDocument &doc, QByteArrayView bytes)
{
    if (bytes.startsWith("{\\rtf"))
        readRtf(doc, bytes);
    else
        doc.setPlainText(plainLines(bytes));
}

QString plainText(const QTextDocument &doc)
{
    QString out;
    out.reserve(doc.characterCount() + doc.blockCount());
    bool first = true;
    appendFrame(out, doc.rootFrame(), first);
    return out;
}

QByteArray plainTextCp932(const QTextDocument &doc)
{
    return cp932::fromUnicode(plainText(doc));
}

} // namespace kelp::richtext

#pragma once

// Small documents for the export tests: nodes with captions and pages given as RTF or
// plain text, and a read of a rich text as lines with what matters of their format.

#include "testutil.h"

#include "core/model/documentmodel.h"
#include "core/system/cp932.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

namespace kelptest {

// A page as the editor stores it: RTF lines without their line ends.
inline void setPage(kelp::TreeNode *node, const QByteArray &bytes)
{
    kelp::PageLines lines;
    QByteArray rest = bytes;
    if (rest.endsWith("\r\n"))
        rest.chop(2);
    if (!rest.isEmpty() || !bytes.isEmpty())
        for (const QByteArray &line : rest.split('\n'))
            lines.append(line.endsWith('\r') ? line.chopped(1) : line);
    node->data().content = lines;
}

// An RTF page of the editor's kind holding the given paragraphs (UTF-8 source text,
// written as \'xx in CP932).
inline QByteArray rtfPage(const QList<QByteArray> &paragraphs)
{
    QByteArray out
        = "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl{\\f0\\fnil"
          "\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\r\n"
          "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    bool first = true;
    for (const QByteArray &p : paragraphs) {
        if (!first)
            out += "\r\n";
        first = false;
        const QByteArray bytes = kelp::cp932::fromUnicode(QString::fromUtf8(p));
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto hex = [&](qsizetype at) {
                out += "\\'" + QByteArray::number(quint8(bytes[at]), 16).rightJustified(2, '0');
            };
            const char c = bytes[i];
            if (kelp::cp932::isLeadByte(quint8(c)) && i + 1 < bytes.size()) {
                hex(i);
                hex(++i);
            } else if (quint8(c) >= 0x80 || c == '{' || c == '}' || c == '\\') {
                hex(i);
            } else {
                out += c;
            }
        }
        out += "\\par";
    }
    out += "\r\n}\r\n";
    return out;
}

inline kelp::TreeNode *addNode(kelp::DocumentModel &model, kelp::TreeNode *parent,
    const char *caption, const QByteArray &page = QByteArray())
{
    kelp::TreeNode *node = model.addChild(parent);
    model.setCaption(node, QString::fromUtf8(caption));
    setPage(node, page);
    return node;
}

// A: "a1", "a2"; its child A1: "x"; B: empty page (never stored).
inline void buildSmallTree(kelp::DocumentModel &model)
{
    kelp::TreeNode *a = addNode(model, nullptr, "A", rtfPage({"a1", "a2"}));
    addNode(model, a, "A1", rtfPage({"x"}));
    addNode(model, nullptr, "B");
}

// The lines of a rich text: "=>" before a line that starts a new page, "*" before one in
// the title format (the title face, 12 points, bold).
inline QStringList describeLines(const QTextDocument &doc, const QString &titleFamily)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString line;
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            line += QStringLiteral("=>");
        if (!b.text().isEmpty()) {
            const QTextCharFormat f = b.begin().fragment().charFormat();
            if (f.fontFamilies().toStringList().value(0) == titleFamily && f.fontPointSize() == 12
                && f.fontWeight() >= QFont::Bold)
                line += QLatin1Char('*');
        }
        out.append(line + b.text());
    }
    return out;
}

} // namespace kelptest

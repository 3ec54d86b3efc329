/*
 * Keeps page lines from being read back as document tags. A page is first split wherever its
 * entries hold line breaks, the way the reader would split it. Only if some line still looks like
 * a tag is the page changed: in a rich text page the leading '<' of those lines is escaped, and a
 * plain page is rewritten as rich text in which every '<' is escaped. Captions are cut to one
 * line.
 */
#include "core/kpa/markupline.h"

#include "core/system/cp932.h"

#include <algorithm>
#include <cstring>

namespace kelp {
namespace {

const char HexDigits[] = "0123456789abcdef";

bool isRtfPage(const QList<QByteArray> &content)
{
    return !content.isEmpty() && content.constFirst().startsWith("{\\rtf");
}

bool holdsBreakOrNul(QByteArrayView line)
{
    const auto has
        = [line](char c) { return std::memchr(line.data(), c, size_t(line.size())) != nullptr; };
    return !line.isEmpty() && (has('\n') || has('\r') || has('\0'));
}

// The lines the reader would find in the entries once each is written with CR LF after
// it: a break inside an entry (CR LF, lone CR, lone LF) starts a new line there.
QList<QByteArray> asFileLines(const QList<QByteArray> &content)
{
    QList<QByteArray> lines;
    lines.reserve(content.size());
    for (const QByteArray &entry : content) {
        if (!holdsBreakOrNul(entry)) {
            lines.append(entry);
            continue;
        }
        QByteArray entryText = entry;
        // Every NUL is removed before splitting. An entry "a\r\nb\r" then gives "a", "b" and "": a
        // CR LF is one break, a lone CR or LF is one, and the tail always counts.
        entryText.replace(QByteArrayView("\0", 1), QByteArrayView());
        QByteArray current;
        for (qsizetype i = 0; i < entryText.size(); ++i) {
            const char c = entryText[i];
            if (c != '\r' && c != '\n') {
                current.append(c);
                continue;
            }
            if (c == '\r' && i + 1 < entryText.size() && entryText[i + 1] == '\n')
                ++i;
            lines.append(current);
            current.clear();
        }
        lines.append(current);
    }
    return lines;
}

} // namespace

bool isMarkupLine(QByteArrayView line)
{
    // "<attribute>" is not listed here because the reader looks for it only after a chapter line.
    return line == QByteArrayView("<group>") || line == QByteArrayView("</group>")
        || line == QByteArrayView("<content>") || line == QByteArrayView("</content>")
        || line.startsWith(QByteArrayView("<chapter>"));
}

QList<QByteArray> plainLinesToRtf(const QList<QByteArray> &lines)
{
    QList<QByteArray> rtf;
    rtf.reserve(lines.size() + 2);
    // "ＭＳ ゴシック", the face a new page starts with, in the font table's CP932 escapes.
    rtf.append(
        QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 "
                          "\\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only the first line carries the paragraph and font setup; every line but the last ends
        // with \par.
        QByteArray out
            = i == 0 ? QByteArrayLiteral("\\viewkind4\\uc1\\pard\\f0\\fs20 ") : QByteArray();
        out.reserve(out.size() + lines[i].size() * 2 + 8);
        const QByteArray &line = lines[i];
        for (qsizetype k = 0; k < line.size(); ++k) {
            const char ch = line[k];
            const auto c = static_cast<unsigned char>(ch);
            // A lead byte at the end of a line has no trail byte and falls through to the hex
            // escape below.
            if (cp932::isLeadByte(c) && k + 1 < line.size()) {
                // Both halves as escapes: a trail byte may be '\\', '{' or '}'.
                const auto t = static_cast<unsigned char>(line[++k]);
                out.append("\\'").append(HexDigits[c >> 4]).append(HexDigits[c & 15]);
                out.append("\\'").append(HexDigits[t >> 4]).append(HexDigits[t & 15]);
            } else if (c == '\\' || c == '{' || c == '}') {
                out.append('\\').append(ch);
            } else if (c == '\t') {
                // The tab branch comes before the control-byte branch, which would otherwise write
                // a tab as \'09.
                out.append("\\tab ");
            } else if (c >= 0x80 || c == '<' || c < 0x20) {
                // '<' as an escape too, so no line of the page can start like markup.
                out.append("\\'").append(HexDigits[c >> 4]).append(HexDigits[c & 15]);
            } else {
                out.append(ch);
            }
        }
        if (i + 1 < lines.size())
            out.append("\\par");
        rtf.append(out);
    }
    // With no lines the setup still gets its own line, so the result always has at least three
    // lines.
    if (lines.isEmpty())
        rtf.append(QByteArrayLiteral("\\viewkind4\\uc1\\pard\\f0\\fs20"));
    rtf.append(QByteArrayLiteral("}"));
    return rtf;
}

QByteArrayView captionLine(QByteArrayView caption)
{
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The caption is cut at its first CR, LF or NUL: "a\rb" gives "a".
        if (caption[i] == '\r' || caption[i] == '\n' || caption[i] == '\0')
            return caption.first(i);
    }
    return caption;
}

QList<QByteArray> markupSafePage(const QList<QByteArray> &content)
{
    const bool breaks = std::any_of(content.cbegin(), content.cend(), holdsBreakOrNul);
    QList<QByteArray> lines = breaks ? asFileLines(content) : content;
    if (std::none_of(lines.cbegin(), lines.cend(), isMarkupLine))
        return lines;
    // A plain page holding a tag-like line is rewritten as rich text, so its form changes.
    if (!isRtfPage(lines))
        return plainLinesToRtf(lines);
    for (QByteArray &line : lines) {
        // Every markup line starts with '<', which becomes the rich text escape \'3c, so "<group>"
        // is written as "\'3cgroup>" and still shows as "<group>".
        if (isMarkupLine(line))
            line.replace(0, 1, QByteArrayLiteral("\\'3c"));
    }
    return lines;
}

} // namespace kelp

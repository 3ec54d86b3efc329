/*
 * Writes the node tree as OPML into a byte buffer that is flushed to the device whenever it
 * reaches 1 MiB, so memory stays bounded for large documents. forEachNodeWithDepth visits the
 * nodes with their depths. open records the depth of the deepest outline element still open, and
 * closeTo writes the closing tags as the walk comes back up. The walk stops if the progress
 * callback says so or if a write fails, and either one makes writeOpml return false.
 */
#include "core/export/opmlexport.h"

#include "core/export/pagetext.h"
#include "core/model/documentmodel.h"
#include "core/model/documentwalk.h"
#include "core/system/cp932.h"

#include <QIODevice>

namespace kelp {
namespace {

constexpr qsizetype FlushBytes = 1 << 20;
// Indentation stops growing here, so that a deep chain of nodes does not fill the file
// with spaces.
constexpr int MaxIndent = 32;

// This is the Char production of XML 1.0; anything outside it, such as U+0001 or U+FFFE, may not
// appear even as a character reference.
bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Text escaped for a double-quoted attribute or element content; line ends and tabs as
// character references so that attribute values keep them.
void appendEscaped(QByteArray &out, QStringView text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid surrogate pair is copied whole; a lone surrogate is dropped by the next check.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean += c;
            clean += text[++i];
            continue;
        }
        if (c.isSurrogate() || !allowedInXml(c.unicode()))
            continue;
        switch (c.unicode()) {
        case '&':
            clean += QLatin1String("&amp;");
            break;
        case '<':
            clean += QLatin1String("&lt;");
            break;
        case '>':
            clean += QLatin1String("&gt;");
            break;
        case '"':
            clean += QLatin1String("&quot;");
            break;
        case '\t':
            clean += QLatin1String("&#9;");
            break;
        case '\n':
            clean += QLatin1String("&#10;");
            break;
        case '\r':
            clean += QLatin1String("&#13;");
            break;
        default:
            clean += c;
        }
    }
    out.append(clean.toUtf8());
}

void indent(QByteArray &out, int depth)
{
    // The indent is two spaces per level plus two for the body's own indentation: depth 3 gives 8
    // spaces, and depth 40 gives the same 66 as depth 32.
    out.append(qsizetype(qMin(depth, MaxIndent) + 1) * 2, ' ');
}

} // namespace

bool writeOpml(const DocumentModel &model, const QString &title, QIODevice &out,
    const ExportProgress &progress)
{
    QByteArray b;
    b.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n  <head>\n"
             "    <title>");
    appendEscaped(b, title);
    b.append("</title>\n  </head>\n  <body>\n");

    const qint64 total = model.nodeCount();
    qint64 done = 0;
    bool failed = false;
    int open = 0; // depth of the last node, whose element may still be open
    const auto closeTo = [&](int depth) {
        for (; open > depth; --open) {
            indent(b, open);
            b.append("</outline>\n");
        }
    };
    const bool finished = forEachNodeWithDepth(model, [&](const TreeNode *node, int depth) {
        // Closes every element deeper than this node's parent. Example: after a leaf at depth 3
        // (open = 2), a node at depth 1 closes the elements at depths 2 and 1 before opening its
        // own.
        closeTo(depth - 1);
        indent(b, depth);
        b.append("<outline text=\"");
        appendEscaped(b, cp932::toUnicode(node->data().caption));
        b.append('"');
        QString text = pagePlainTextUnicode(node->data().content);
        if (!text.isEmpty()) {
            // Notes carry only LF line ends; a lone CR is still kept, as &#13;.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            b.append(" _note=\"");
            appendEscaped(b, text);
            b.append('"');
        }
        if (node->hasChildren()) {
            b.append(">\n");
            open = depth;
        } else {
            b.append("/>\n");
            // A leaf's element closes itself, so only its parent's element is left open.
            open = depth - 1;
        }
        if (b.size() >= FlushBytes) {
            if (out.write(b) != b.size()) {
                failed = true;
                return false;
            }
            b.clear();
        }
        ++done;
        // done is counted before the call, so the callback sees 1 for the first node.
        return !progress || progress(done, total);
    });
    if (!finished || failed)
        return false;
    closeTo(0);
    b.append("  </body>\n</opml>\n");
    // Writes the rest of the buffer, which holds at least the closing tags.
    return out.write(b) == b.size();
}

ExportResult exportOpml(const DocumentModel &model, const QString &path, const QString &title,
    const ExportProgress &progress)
{
    return writeExportFile(
        path, [&](QIODevice &out) { return writeOpml(model, title, out, progress); });
}

} // namespace kelp

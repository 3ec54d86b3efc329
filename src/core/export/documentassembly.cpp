#include "core/export/documentassembly.h"

#include "core/export/cutmarker.h"
#include "core/model/documentmodel.h"
#include "core/model/documentwalk.h"
#include "core/rtf/rtfdocumentwriter.h"
#include "core/rtf/rtfreader.h"
#include "core/settings/appliedsettings.h"
#include "core/system/cp932.h"

#include <QIODevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>
#include <vector>

namespace kelp {
namespace {

// The RTF is gathered in pieces of about this size: a document of hundreds of megabytes
// then never needs one block of memory that grows by doubling.
constexpr qsizetype ChunkBytes = 8 * 1024 * 1024;

QTextCharFormat titleFormat()
{
    QTextCharFormat f;
    f.setFontFamilies({titleFontFamily()});
    f.setFontPointSize(TitleFontPointSize);
    f.setFontWeight(QFont::Bold);
    return f;
}

// Lines of a page that is not RTF, as a page document takes them: split at CR LF, CR or
// LF, in the document's plain format.
void insertPlainPage(QTextCursor &cursor, const PageLines &content)
{
    for (qsizetype i = 0; i < content.size(); ++i) {
        QString text = cp932::toUnicode(content.view(i));
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        const QStringList parts = text.split(QLatin1Char('\n'));
        for (qsizetype p = 0; p < parts.size(); ++p) {
            if (p > 0)
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            cursor.insertText(parts[p], QTextCharFormat());
        }
    }
}

// Builds the part of one node at the cursor, in the same steps whether the part goes into
// a scratch document of its own or after the parts before it in one large document: that
// is what makes the two give the same RTF.
class PartBuilder
{
public:
    explicit PartBuilder(const AssemblyOptions &o) : m_o(o), m_title(titleFormat()) { }

    // newBlock: the cursor's paragraph belongs to the part before.
    void append(QTextCursor &cursor, const TreeNode &node, const QString &number, bool newBlock,
        bool breakBefore) const
    {
        // Inside an edit block the cursor does not lay out the text after every insertion,
        // which would cost more than all the rest.
        cursor.beginEditBlock();
        if (newBlock)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        if (breakBefore) {
            QTextBlockFormat f;
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.setBlockFormat(f);
        }
        const auto titleLine = [&](const QString &text) {
            cursor.insertText(text, m_title);
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        };
        if (!m_o.chapterTitle1.isEmpty())
            titleLine(m_o.chapterTitle1);
        if (!m_o.chapterTitle2.isEmpty()) {
            const QString caption = cp932::toUnicode(node.data().caption);
            titleLine(number.isEmpty() ? caption : number + QLatin1Char(':') + caption);
        }
        if (!m_o.chapterTitle3.isEmpty())
            titleLine(m_o.chapterTitle3);
        // The empty line; the page starts in the next paragraph.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());

        const PageLines &content = node.data().content;
        if (!content.isEmpty() && content.view(0).startsWith("{\\rtf"))
            richtext::readRtfAt(cursor, pageBody(content, m_o.cutAtMarker));
        else
            insertPlainPage(cursor, content);
        cursor.movePosition(QTextCursor::End);
        // The empty line after the page.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.endEditBlock();
    }

private:
    const AssemblyOptions &m_o;
    QTextCharFormat m_title;
};

// Walks the document and hands every node, with its chapter number when the titles show
// it, to build (node, number, first); stops when progress cancels.
template<typename Build>
bool walkParts(const DocumentModel &model, const AssemblyOptions &o, const ExportProgress &progress,
    Build build)
{
    const qint64 total = model.nodeCount();
    qint64 done = 0;
    const bool numbered = !o.chapterTitle2.isEmpty();
    std::vector<QString> numbers; // of the nodes on the path to the current one, by depth
    return forEachNodeWithDepth(model, [&](const TreeNode *node, int depth) {
        QString number;
        if (numbered) {
            numbers.resize(size_t(depth));
            const QString parent = depth > 1 ? numbers[size_t(depth) - 2] : QString();
            number = childChapterNumber(parent, node->index(), o.chapterNumberAdjust);
            numbers[size_t(depth) - 1] = number;
        }
        build(*node, number, done == 0);
        ++done;
        return !progress || progress(done, total);
    });
}

// The parts one at a time through one writer; the body in pieces.
bool streamRtf(const DocumentModel &model, const AssemblyOptions &o, const ExportProgress &progress,
    QByteArray *head, std::vector<QByteArray> *chunks)
{
    const PartBuilder builder(o);
    richtext::RtfDocumentWriter writer {QTextDocument().defaultFont()};
    writer.body().reserve(ChunkBytes + ChunkBytes / 8);
    const bool finished = walkParts(
        model, o, progress, [&](const TreeNode &node, const QString &number, bool first) {
            QTextDocument part;
            part.setUndoRedoEnabled(false);
            QTextCursor cursor(&part);
            builder.append(cursor, node, number, false, o.pageBreakPerNode && !first);
            writer.writePart(part);
            if (writer.body().size() >= ChunkBytes) {
                chunks->push_back(std::exchange(writer.body(), QByteArray()));
                writer.body().reserve(ChunkBytes + ChunkBytes / 8);
            }
        });
    if (!finished)
        return false;
    if (model.nodeCount() == 0)
        writer.writePart(QTextDocument()); // an empty document still has its font
    writer.body().append("}\r\n");
    writer.body().squeeze();
    chunks->push_back(std::exchange(writer.body(), QByteArray()));
    *head = writer.head();
    return true;
}

} // namespace

AssemblyOptions AssemblyOptions::fromSettings(
    const AppliedSettings &s, bool pageBreakPerNode, bool cutAtMarker)
{
    AssemblyOptions o;
    o.chapterTitle1 = s.print.chapterTitle1;
    o.chapterTitle2 = s.print.chapterTitle2;
    o.chapterTitle3 = s.print.chapterTitle3;
    o.chapterNumberAdjust = s.print.chapterNumberAdjust;
    o.pageBreakPerNode = pageBreakPerNode;
    o.cutAtMarker = cutAtMarker;
    return o;
}

QString titleFontFamily()
{
    return QStringLiteral("ＭＳ ゴシック");
}

QByteArray pageBody(const PageLines &content, bool cutAtMarker)
{
    QByteArray body;
    body.reserve(content.byteSize() + 2 * content.size());
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (cutAtMarker)
            appendCutLine(body, content.view(i));
        else
            body.append(content.view(i));
        body.append("\r\n", 2);
    }
    return body;
}

QByteArray assembleDocumentRtf(
    const DocumentModel &model, const AssemblyOptions &o, const ExportProgress &progress)
{
    QByteArray head;
    std::vector<QByteArray> chunks;
    if (!streamRtf(model, o, progress, &head, &chunks))
        return {};
    qsizetype size = head.size();
    for (const QByteArray &chunk : chunks)
        size += chunk.size();
    QByteArray out;
    out.reserve(size);
    out.append(head);
    for (QByteArray &chunk : chunks) {
        out.append(chunk);
        chunk = QByteArray();
    }
    return out;
}

bool writeDocumentRtf(const DocumentModel &model, const AssemblyOptions &o, QIODevice &out,
    const ExportProgress &progress)
{
    QByteArray head;
    std::vector<QByteArray> chunks;
    if (!streamRtf(model, o, progress, &head, &chunks))
        return false;
    if (out.write(head) != head.size())
        return false;
    for (QByteArray &chunk : chunks) {
        if (out.write(chunk) != chunk.size())
            return false;
        chunk = QByteArray();
    }
    return true;
}

bool assembleDocument(const DocumentModel &model, const AssemblyOptions &o, QTextDocument &target,
    const ExportProgress &progress)
{
    // Building the printout is not an edit of it.
    const bool undo = target.isUndoRedoEnabled();
    target.setUndoRedoEnabled(false);
    target.clear();
    const PartBuilder builder(o);
    QTextCursor cursor(&target);
    const bool finished = walkParts(
        model, o, progress, [&](const TreeNode &node, const QString &number, bool first) {
            cursor.beginEditBlock();
            builder.append(cursor, node, number, !first, o.pageBreakPerNode && !first);
            cursor.endEditBlock();
        });
    target.setUndoRedoEnabled(undo);
    return finished;
}

} // namespace kelp

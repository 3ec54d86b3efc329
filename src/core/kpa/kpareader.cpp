/*
 * Builds tree nodes from a document's tagged text, and reads the file holding that text, inflating
 * it first when it is compressed. A private reader walks the text line by line. A chapter line
 * makes a node after the current one, or its last child right after "<group>"; "</group>" climbs
 * one level; other lines join the current node's page. While the current node is the insertion
 * point, new nodes are placed by the caller's mode and page lines are refused. Attribute lines may
 * expand a parent and mark a node for focus.
 */
#include "core/kpa/kpareader.h"

#include "core/kpa/commatext.h"
#include "core/kpa/compression.h"
#include "core/kpa/cutoffcheck.h"
#include "core/kpa/documentmessages.h"
#include "core/kpa/kpawriter.h"
#include "core/kpa/linesplit.h"
#include "core/model/documentmodel.h"
#include "core/system/memorybudget.h"

#include <QFile>

#include <algorithm>

namespace kelp {
namespace {

const QByteArrayView ChapterTag("<chapter>");
const QByteArrayView AttributeTag("<attribute>");

// Only the line is folded to small letters, so the tag must be given in small letters; a line
// starting "<ATTRIBUTE>" matches "<attribute>".
bool startsWithCaseBlind(QByteArrayView line, QByteArrayView tag)
{
    if (line.size() < tag.size())
        return false;
    for (qsizetype i = 0; i < tag.size(); ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != tag[i])
            return false;
    }
    return true;
}

class Reader
{
public:
    Reader(DocumentModel &model, TreeNode *anchor, AttachMode mode, bool restoreTree)
        : m_model(model),
          m_anchor(anchor),
          m_mode(mode),
          m_restoreTree(restoreTree),
          m_current(anchor)
    { }

    ReadResult run(QByteArrayView text);

private:
    bool fail(const QString &message)
    {
        m_result.ok = false;
        m_result.error = message;
        return false;
    }
    bool newNode(TreeNode *node, QByteArrayView chapterLine);
    bool readAttribute(QByteArrayView line);
    TreeNode *createSibling();
    TreeNode *createChild();

    DocumentModel &m_model;
    TreeNode *m_anchor;
    AttachMode m_mode;
    bool m_restoreTree;
    // The node that new lines attach to: the anchor until the first chapter line, and null after a
    // surplus "</group>" has climbed above the top level.
    TreeNode *m_current;
    // The last node whose attribute marked it focused; a later mark replaces an earlier one.
    TreeNode *m_focusCandidate = nullptr;
    TreeNode *m_lastNode = nullptr;
    LineReader m_lines {QByteArrayView()};
    ReadResult m_result;
};

// A chapter line outside a group: right after the current node.
TreeNode *Reader::createSibling()
{
    if (m_current == m_anchor)
        return m_model.insertNode(m_anchor, m_mode);
    // A surplus "</group>" can climb above the top level; new nodes then go to its end.
    if (!m_current)
        return m_model.insertNode(nullptr, AttachMode::AddChildLast);
    return m_model.insertNode(m_current, AttachMode::InsertAfter);
}

// A chapter line right after "<group>": the last child of the current node.
TreeNode *Reader::createChild()
{
    if (m_current == m_anchor)
        return m_model.insertNode(m_anchor, m_mode);
    return m_model.addChild(m_current);
}

bool Reader::newNode(TreeNode *node, QByteArrayView chapterLine)
{
    // Counted before the attribute line is found, so a node left without one still counts and
    // stays in the tree.
    ++m_result.nodesAdded;
    // The page before is complete: give back the room kept for its growth.
    if (m_lastNode)
        m_lastNode->data().content.squeeze();
    m_current = node;
    m_lastNode = node;
    m_model.initializeNode(node);
    node->data().caption = chapterLine.sliced(ChapterTag.size()).toByteArray();
    QByteArrayView line;
    // Lines between a chapter line and its attribute line are passed over, tags included.
    while (m_lines.next(&line)) {
        if (startsWithCaseBlind(line, AttributeTag))
            return readAttribute(line);
    }
    return fail(QStringLiteral("the file ends before the attribute line of a node"));
}

bool Reader::readAttribute(QByteArrayView line)
{
    const QList<QByteArray> items = splitCommaText(line.sliced(AttributeTag.size()));
    const auto notInteger = [this](const QByteArray &item) {
        return fail(
            QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(item)));
    };
    qint32 value = 0;
    // The first field is the image index. Without restoreTree, the expansion and focus fields are
    // neither checked nor used.
    if (!items.isEmpty()) {
        if (!parseInt32(items[0], &value))
            return notInteger(items[0]);
        m_current->data().imageIndex = value;
    }
    if (!m_restoreTree)
        return true;
    if (items.size() >= 2) {
        if (!parseInt32(items[1], &value))
            return notInteger(items[1]);
        // The second field tells whether the node's parent is expanded, as the writer sets it; 1
        // expands the parent, while 0 never collapses one.
        TreeNode *parent = m_current->parent();
        if (value == 1 && parent && !parent->isExpanded())
            m_model.setExpanded(parent, true);
    }
    if (items.size() >= 3) {
        if (!parseInt32(items[2], &value))
            return notInteger(items[2]);
        if (value == 1)
            m_focusCandidate = m_current;
    }
    return true;
}

ReadResult Reader::run(QByteArrayView text)
{
    m_lines = LineReader(text);
    QByteArrayView line;
    while (m_lines.next(&line)) {
        if (line == QByteArrayView("<group>")) {
            QByteArrayView next;
            if (!m_lines.next(&next)) {
                fail(QStringLiteral("the file ends after \"<group>\""));
                return m_result;
            }
            // A line after "<group>" that is not a chapter line is dropped, and no level is
            // entered.
            if (next.startsWith(ChapterTag) && !newNode(createChild(), next))
                return m_result;
        } else if (line.startsWith(ChapterTag)) {
            if (!newNode(createSibling(), line))
                return m_result;
        } else if (line == QByteArrayView("<content>") || line == QByteArrayView("</content>")) {
            // nothing: a page simply runs from its node's attribute line to the next tag
        } else if (line == QByteArrayView("</group>")) {
            // Climbing from a top-level node leaves m_current null; the next chapter line then
            // goes to the end of the top level.
            if (m_current)
                m_current = m_current->parent();
        } else if (m_current == m_anchor || !m_current) {
            // Page text before any node, or above the top level, has no page to join.
            fail(messages::strangeFile());
            return m_result;
        } else {
            if (!m_current->data().content.append(line)) {
                fail(messages::documentTooLarge());
                return m_result;
            }
        }
    }

    if (m_lastNode)
        m_lastNode->data().content.squeeze();
    // A NUL stops the line reader, so bytes after it were never read. Only the last page is
    // checked for an open group, because a cut file ends there.
    m_result.incomplete = hasBytesAfterNul(text)
        || (m_lastNode && rtfPageEndsInsideGroup(m_lastNode->data().content));
    // Without restoreTree, or when no node was marked, the model's first node gets the focus,
    // which need not be a node just read.
    TreeNode *focus = (m_restoreTree && m_focusCandidate) ? m_focusCandidate : m_model.firstNode();
    m_model.setFocusedNode(focus);
    m_model.selectNode(focus);
    // Nodes of different parents are never selected together; the focused node wins.
    if (focus && !m_model.isSelected(focus))
        m_model.selectOnly(focus);
    return m_result;
}

} // namespace

bool readWholeFile(const QString &path, QByteArray *bytes, QString *error, qsizetype maxBytes)
{
    bytes->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QString tooLarge = messages::documentTooLarge();
    // A file that tells its size is refused before any byte is read.
    if (file.size() > maxBytes) {
        *error = tooLarge;
        return false;
    }
    // A file reporting size zero also takes the piece loop, so whatever it yields is still read
    // and bounded.
    if (!file.isSequential() && file.size() > 0) {
        *bytes = file.readAll();
    } else {
        // A pipe or a device tells no size: read in pieces up to the limit.
        constexpr qsizetype Piece = 1 << 20;
        for (;;) {
            const qsizetype before = bytes->size();
            if (before > maxBytes) {
                bytes->clear();
                *error = tooLarge;
                return false;
            }
            // At most one byte past maxBytes is asked for, so an overlong stream is caught on the
            // next turn: with maxBytes 10 and 10 bytes read, want is 1; if that byte arrives,
            // before is 11 and the read is refused.
            const qsizetype want = std::min(Piece, maxBytes + 1 - before);
            bytes->resize(before + want);
            const qint64 got = file.read(bytes->data() + before, want);
            bytes->resize(before + std::max<qint64>(got, 0));
            // End of data and a read error both stop the loop; the check below tells them apart.
            if (got <= 0)
                break;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        bytes->clear();
        *error = file.errorString();
        return false;
    }
    return true;
}

ReadResult readDocumentText(
    DocumentModel &model, QByteArrayView text, TreeNode *anchor, AttachMode mode, bool restoreTree)
{
    Reader reader(model, anchor, mode, restoreTree);
    return reader.run(text);
}

ReadResult readDocument(
    DocumentModel &model, const QString &path, TreeNode *anchor, AttachMode mode, bool restoreTree)
{
    return readDocumentFile(model, path, isCompressedDocumentPath(path), anchor, mode, restoreTree);
}

ReadResult readDocumentFile(DocumentModel &model, const QString &path, bool compressed,
    TreeNode *anchor, AttachMode mode, bool restoreTree)
{
    ReadResult result;
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, &result.error)) {
        result.ok = false;
        // tooLarge is known only by comparing the error text with the shared message.
        result.tooLarge = result.error == messages::documentTooLarge();
        return result;
    }
    if (compressed) {
        // Reading the text into the tree takes about as much again as the text itself,
        // so a stream that inflates past half of the free memory is refused before it
        // takes the memory the program needs to go on.
        const qsizetype budget
            = std::min<qsizetype>(DefaultMaxDocumentBytes, availableMemoryBytes() / 2);
        // With 3 GiB free the budget is 1.5 GiB; with 8 GiB free it is capped at
        // DefaultMaxDocumentBytes.
        QByteArray text;
        if (!decompressText(bytes, &text, &result.error, budget)) {
            result.ok = false;
            result.tooLarge = result.error == messages::documentTooLarge();
            return result;
        }
        bytes = std::move(text);
    }
    return readDocumentText(model, bytes, anchor, mode, restoreTree);
}

} // namespace kelp

/*
 * Turns nodes with their subtrees into nested little-endian chunks, and turns such bytes back into
 * new nodes. write walks each outermost node depth-first on an explicit stack. It writes every
 * chunk header with a zero size and patches that size once the node's children, record block and
 * caption are out. read hands each top-level node chunk to Reader, which keeps a stack of frames:
 * a node, the offset its chunk ends at, and the child chunks still to open. Each size is checked
 * against the end of the enclosing chunk before it is used; wrap and unwrap add and strip the
 * clipboard's 4-byte length.
 */
#include "core/kpa/nodestream.h"

#include "core/kpa/linesplit.h"
#include "core/model/documentmodel.h"

#include <QSet>
#include <QtEndian>

#include <vector>

namespace kelp::nodestream {
namespace {

void putInt32(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putUInt16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void patchInt32(QByteArray &out, qsizetype at, qint32 value)
{
    qToLittleEndian(value, out.data() + at);
}

qint32 int32At(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<qint32>(data.data() + at);
}

quint32 uint32At(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.data() + at);
}

// The block holds the caption length and bytes, the caret start and length, the image index, then
// the page byte count and each line with CRLF appended. The count includes the 2 CRLF bytes per
// line, so lines "ab" and "" give 4 + 2 = 6.
void appendNodeBlock(QByteArray &out, const TNodeData &d)
{
    putInt32(out, qint32(d.caption.size()));
    out.append(d.caption);
    putInt32(out, d.selStart);
    putInt32(out, d.selLength);
    putInt32(out, d.imageIndex);
    qsizetype pageSize = 0;
    for (const QByteArray &line : d.content)
        pageSize += line.size() + 2;
    // Stored as 32 bits; readNodeBlock reads it back unsigned.
    putInt32(out, qint32(quint32(pageSize)));
    for (const QByteArray &line : d.content)
        out.append(line).append("\r\n", 2);
}

// Only the initialized, expanded and selected bits are ever set here, and all three lie inside
// PersistentStateMask, so the mask keeps them.
quint16 stateFlags(const TreeNode *node, const DocumentModel &model)
{
    quint16 flags = StateInitialized;
    if (node->isExpanded())
        flags |= StateExpanded;
    if (model.isSelected(node))
        flags |= StateSelected;
    return flags & PersistentStateMask;
}

// The block of one node into its record. False when a length points past the block: the
// block came from elsewhere and is not ours to guess at.
bool readNodeBlock(QByteArrayView block, TNodeData &d)
{
    // `left` is the number of bytes after `at`; every length is compared with it before anything
    // is sliced.
    qsizetype at = 0;
    const auto left = [&] { return block.size() - at; };
    if (left() < 4)
        return false;
    const qint32 captionLength = int32At(block, at);
    at += 4;
    if (captionLength < 0 || captionLength > left())
        return false;
    QByteArray caption = block.sliced(at, captionLength).toByteArray();
    at += captionLength;
    // A caption is one line of the document file; whatever follows a line break (or a
    // NUL, where a reader of the file stops) would turn into markup there.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c == '\r' || c == '\n' || c == '\0') {
            caption.truncate(i);
            break;
        }
    }
    // Four 32-bit fields: caret start, caret length, image index and page length.
    if (left() < 16)
        return false;
    const qint32 selStart = int32At(block, at);
    const qint32 selLength = int32At(block, at + 4);
    const qint32 imageIndex = int32At(block, at + 8);
    const quint32 pageLength = uint32At(block, at + 12);
    at += 16;
    // Compared in 64 bits, so a page length near 4 GiB is rejected rather than wrapping into a
    // small size.
    if (pageLength > quint64(left()))
        return false;
    const QList<QByteArrayView> lines = splitLines(block.sliced(at, qsizetype(pageLength)));

    // The record is only written from here on, so a rejected block leaves it as it was.
    d.caption = std::move(caption);
    // A negative caret becomes 0; an image index outside -1 to UserImageCount - 1 becomes -1.
    d.selStart = std::max(selStart, 0);
    d.selLength = std::max(selLength, 0);
    d.imageIndex = (imageIndex >= -1 && imageIndex < UserImageCount) ? imageIndex : -1;
    d.content.clear();
    d.content.reserve(lines.size(), qsizetype(pageLength));
    for (const QByteArrayView line : lines)
        d.content.append(line);
    d.content.squeeze();
    return true;
}

// The index of the first CR, LF or NUL, or the whole length; "ab\ncd" gives 2.
qsizetype captionLineEnd(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n' || c == 0)
            return i;
    }
    return text.size();
}

// Reads node chunks from one byte range into the model, counting the nodes it creates and keeping
// the message of the first rejection.
class Reader
{
public:
    Reader(DocumentModel &model, QByteArrayView data) : m_model(model), m_data(data) { }

    // Reads the node chunk at the current position; `create` makes the node once its
    // header has been found sound. Iterative: nesting depth costs heap, not stack.
    template<typename Create> bool readNode(Create create, TreeNode **built)
    {
        // The outermost node's chunk may run to the end of the data; every child is bounded by its
        // parent's end instead.
        TreeNode *top = openNode(m_data.size(), create);
        if (!top)
            return false;
        *built = top;
        // Each turn opens one pending child (whose frame is handled next), pops a frame whose end
        // has been reached, or reads one inner chunk of the top frame.
        while (!m_stack.empty()) {
            Frame &f = m_stack.back();
            if (f.childrenLeft > 0) {
                --f.childrenLeft;
                // The parent is copied out first, because openNode pushes a frame and can move the
                // vector that `f` refers into.
                TreeNode *parent = f.node;
                if (!openNode(f.end,
                        [&] { return m_model.insertNode(parent, AttachMode::AddChildLast); }))
                    return false;
                continue;
            }
            if (m_pos >= f.end) {
                m_stack.pop_back();
                continue;
            }
            if (!readInnerChunk(f))
                return false;
        }
        return true;
    }

    qsizetype position() const { return m_pos; }
    int nodesAdded() const { return m_nodesAdded; }
    const QString &error() const { return m_error; }

private:
    // The node being filled, the offset its chunk ends at, and the child chunks its base chunk
    // announced that are not yet opened.
    struct Frame
    {
        TreeNode *node;
        qsizetype end;
        quint32 childrenLeft;
    };

    // A node chunk header must stand at the current position, and `limit` is the end of the
    // enclosing chunk. The node is created only after both checks pass, so a bad header adds
    // nothing to the model.
    template<typename Create> TreeNode *openNode(qsizetype limit, Create create)
    {
        if (m_data.size() - m_pos < 8 || int32At(m_data, m_pos) != NodeChunk) {
            fail(anchorMissingMessage());
            return nullptr;
        }
        const qint32 size = int32At(m_data, m_pos + 4);
        m_pos += 8;
        // Written as a subtraction of two offsets so that a large size cannot overflow the sum.
        if (size < 0 || size > limit - m_pos) {
            fail(unexpectedDataMessage());
            return nullptr;
        }
        TreeNode *node = create();
        ++m_nodesAdded;
        m_stack.push_back({node, m_pos + size, 0});
        return node;
    }

    bool readInnerChunk(Frame &f)
    {
        if (f.end - m_pos < 8)
            return fail(unexpectedDataMessage());
        const qint32 type = int32At(m_data, m_pos);
        const qint32 size = int32At(m_data, m_pos + 4);
        m_pos += 8;
        if (size < 0 || size > f.end - m_pos)
            return fail(unexpectedDataMessage());
        const QByteArrayView body = m_data.sliced(m_pos, size);
        switch (type) {
        case BaseChunk: {
            // The child chunks follow the fixed fields inside the base chunk; they are
            // read one by one up to the node's end, so a child count that the data does
            // not back ends in a rejection, not in nodes made up in advance.
            constexpr qsizetype Fixed = 17;
            // The 17 fixed bytes match the writer: child count 4, height 4, states 2, three single
            // bytes, reserved 4. The states sit at offset 8.
            if (f.end - m_pos < Fixed)
                return fail(unexpectedDataMessage());
            f.childrenLeft = uint32At(m_data, m_pos);
            const auto states = qFromLittleEndian<quint16>(m_data.data() + m_pos + 8);
            // Of the state bits, only expansion is applied to the new node.
            if (states & StateExpanded)
                m_model.setExpanded(f.node, true);
            // Only the fixed fields are skipped, not `size`: the child node chunks inside the base
            // chunk are then opened as this node's children.
            m_pos += Fixed;
            return true;
        }
        case UserChunk:
            // An empty user chunk leaves the record of the newly created node as it is.
            if (!body.isEmpty()) {
                if (!readNodeBlock(body, f.node->data()))
                    return fail(unexpectedDataMessage());
                m_model.nodeChanged(f.node);
            }
            break;
        case CaptionChunk: {
            // Two bytes per UTF-16 unit; an odd trailing byte is ignored.
            QString caption(body.size() / 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < caption.size(); ++i)
                caption[i] = QChar(qFromLittleEndian<quint16>(body.data() + 2 * i));
            // The block's bytes stay when they already read as this text: encoding the
            // text again could pick other bytes for the same character (CP932 has
            // duplicates), and a caption the document file cannot hold is refused.
            if (m_model.caption(f.node) != QStringView(caption).left(captionLineEnd(caption)))
                m_model.setCaption(f.node, caption);
            break;
        }
        default:
            break;
        }
        // User, caption and unknown chunk types are skipped by their whole size.
        m_pos += size;
        return true;
    }

    // Returns false so that callers can write `return fail(...)`.
    bool fail(const QString &message)
    {
        m_error = message;
        return false;
    }

    DocumentModel &m_model;
    QByteArrayView m_data;
    qsizetype m_pos = 0;
    std::vector<Frame> m_stack;
    int m_nodesAdded = 0;
    QString m_error;
};

} // namespace

QString anchorMissingMessage()
{
    return QStringLiteral("Stream data corrupt. A node's anchor chunk is missing.");
}

QString unexpectedDataMessage()
{
    return QStringLiteral("Stream data corrupt. Unexpected data after node's end position.");
}

QByteArray nodeBlock(const TNodeData &data)
{
    QByteArray out;
    appendNodeBlock(out, data);
    return out;
}

// A node is dropped when any of its ancestors is in the list; a node listed twice is kept once.
// Surviving nodes keep the list's order.
QList<TreeNode *> outermost(const QList<TreeNode *> &nodes)
{
    const QSet<const TreeNode *> listed(nodes.cbegin(), nodes.cend());
    QSet<const TreeNode *> taken;
    QList<TreeNode *> result;
    for (TreeNode *n : nodes) {
        bool covered = false;
        for (const TreeNode *p = n->parent(); p && !covered; p = p->parent())
            covered = listed.contains(p);
        if (!covered && !taken.contains(n)) {
            taken.insert(n);
            result.append(n);
        }
    }
    return result;
}

QByteArray write(const DocumentModel &model, const QList<TreeNode *> &nodes)
{
    // nodeAt and baseAt are the offsets of the node and base headers, to be patched later;
    // nextChild is the next child to write.
    struct Frame
    {
        const TreeNode *node;
        qsizetype nodeAt;
        qsizetype baseAt;
        int nextChild;
    };
    QByteArray out;
    std::vector<Frame> stack;
    // Writes the node and base headers with zero sizes and the 17 fixed bytes the reader expects.
    const auto open = [&](const TreeNode *node) {
        const qsizetype nodeAt = out.size();
        putInt32(out, NodeChunk);
        putInt32(out, 0);
        const qsizetype baseAt = out.size();
        putInt32(out, BaseChunk);
        putInt32(out, 0);
        putInt32(out, node->childCount());
        putInt32(out, DefaultNodeHeight);
        putUInt16(out, stateFlags(node, model));
        out.append(char(0)); // alignment
        out.append(char(0)); // check state: unchecked
        out.append(char(0)); // check type: none
        putInt32(out, 0); // reserved
        stack.push_back({node, nodeAt, baseAt, 0});
    };
    for (const TreeNode *top : outermost(nodes)) {
        open(top);
        while (!stack.empty()) {
            Frame &f = stack.back();
            // Children are written inside the base chunk, before the node's own user and caption
            // chunks. `continue` fetches the back frame again, since open's push can move the
            // vector.
            if (f.nextChild < f.node->childCount()) {
                open(f.node->child(f.nextChild++));
                continue;
            }
            // The base size covers the fixed fields and all child chunks: 17 for a leaf.
            patchInt32(out, f.baseAt + 4, qint32(out.size() - f.baseAt - 8));
            const qsizetype userAt = out.size();
            putInt32(out, UserChunk);
            putInt32(out, 0);
            appendNodeBlock(out, f.node->data());
            patchInt32(out, userAt + 4, qint32(out.size() - userAt - 8));
            const QString caption = model.caption(f.node);
            // An empty caption gets no caption chunk at all.
            if (!caption.isEmpty()) {
                putInt32(out, CaptionChunk);
                putInt32(out, qint32(caption.size() * 2));
                for (const QChar c : caption)
                    putUInt16(out, c.unicode());
            }
            // The node size now covers its base, user and caption chunks.
            patchInt32(out, f.nodeAt + 4, qint32(out.size() - f.nodeAt - 8));
            stack.pop_back();
        }
    }
    return out;
}

QByteArray wrap(const QByteArray &stream)
{
    QByteArray out;
    out.reserve(stream.size() + 4);
    putInt32(out, qint32(quint32(stream.size())));
    out.append(stream);
    return out;
}

bool unwrap(QByteArrayView data, QByteArrayView *stream)
{
    if (data.size() < 4)
        return false;
    const quint32 length = uint32At(data, 0);
    // Compared in 64 bits so a huge length cannot wrap; extra bytes after the stream are ignored.
    if (length > quint64(data.size() - 4))
        return false;
    *stream = data.sliced(4, qsizetype(length));
    return true;
}

ReadResult read(DocumentModel &model, QByteArrayView stream, TreeNode *anchor, AttachMode mode)
{
    ReadResult result;
    // NoPosition reports success with nothing built.
    if (mode == AttachMode::NoPosition)
        return result;
    Reader reader(model, stream);
    TreeNode *previous = nullptr;
    // Top-level node chunks are read one after another until the data ends.
    while (reader.position() < stream.size()) {
        // Several nodes inserted after the anchor follow each other, not the anchor, so
        // they keep the order they were copied in.
        TreeNode *at = anchor;
        AttachMode how = anchor ? mode : AttachMode::NoPosition;
        if (previous && mode == AttachMode::InsertAfter) {
            at = previous;
            how = AttachMode::InsertAfter;
        }
        TreeNode *built = nullptr;
        const bool ok = reader.readNode([&] { return model.insertNode(at, how); }, &built);
        // `built` is set as soon as the top node exists, so a node whose subtree fails part-way is
        // still reported among the top nodes.
        if (built) {
            result.topNodes.append(built);
            previous = built;
        }
        if (!ok) {
            result.ok = false;
            result.error = reader.error();
            break;
        }
    }
    result.nodesAdded = reader.nodesAdded();
    return result;
}

} // namespace kelp::nodestream

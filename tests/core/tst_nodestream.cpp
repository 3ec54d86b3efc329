#include "testutil.h"
#include "treedump.h"

#include "core/kpa/nodestream.h"
#include "core/model/documentmodel.h"
#include "core/system/cp932.h"

#include <QtEndian>

using namespace kelp;
namespace ns = kelp::nodestream;

namespace {

// Little-endian byte builder for streams written by hand.
struct Bytes
{
    QByteArray b;
    Bytes &i32(qint32 v)
    {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
        return *this;
    }
    Bytes &u16(quint16 v)
    {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
        return *this;
    }
    Bytes &u8(quint8 v)
    {
        b.append(char(v));
        return *this;
    }
    Bytes &raw(const QByteArray &r)
    {
        b.append(r);
        return *this;
    }
    Bytes &chunk(qint32 type, const QByteArray &body)
    {
        return i32(type).i32(qint32(body.size())).raw(body);
    }
};

QByteArray block(const QByteArray &caption, qint32 selStart, qint32 selLength, qint32 image,
    const QByteArray &page)
{
    return Bytes()
        .i32(qint32(caption.size()))
        .raw(caption)
        .i32(selStart)
        .i32(selLength)
        .i32(image)
        .i32(qint32(page.size()))
        .raw(page)
        .b;
}

QByteArray baseFields(qint32 children, quint16 states)
{
    return Bytes().i32(children).i32(ns::DefaultNodeHeight).u16(states).u8(0).u8(0).u8(0).i32(0).b;
}

QByteArray utf16(const QString &s)
{
    Bytes out;
    for (const QChar c : s)
        out.u16(c.unicode());
    return out.b;
}

// A node chunk as the writer lays it out: base chunk (children inside), user chunk,
// caption chunk.
QByteArray nodeChunk(const QByteArray &blockBytes, const QString &caption, quint16 states,
    const QList<QByteArray> &children = {})
{
    QByteArray base = baseFields(qint32(children.size()), states);
    for (const QByteArray &c : children)
        base.append(c);
    Bytes body;
    body.chunk(ns::BaseChunk, base).chunk(ns::UserChunk, blockBytes);
    if (!caption.isEmpty())
        body.chunk(ns::CaptionChunk, utf16(caption));
    return Bytes().chunk(ns::NodeChunk, body.b).b;
}

} // namespace

// A parent with one child: the exact bytes written, and the same tree read back.
TEST(NodeStream, TwoLevelStreamByteForByte)
{
    DocumentModel model;
    TreeNode *doc = model.addChild(nullptr);
    TreeNode *part = model.addChild(doc);
    model.setCaption(doc, QStringLiteral("文書"));
    doc->data().selStart = 3;
    doc->data().selLength = 2;
    model.setImageIndex(doc, 4);
    doc->data().content = {"{\\rtf1 a", "}"};
    model.setCaption(part, QStringLiteral("Part"));
    model.setExpanded(doc, true);

    const QByteArray partChunk = nodeChunk(block("Part", 0, 0, -1, ""), "Part", 0x0001);
    const QByteArray expected
        = nodeChunk(block(kelptest::sjis("文書"), 3, 2, 4, "{\\rtf1 a\r\n}\r\n"),
            QStringLiteral("文書"), 0x0021, {partChunk});
    const QByteArray written = ns::write(model, {doc});
    EXPECT_EQ(written.toHex(), expected.toHex());

    DocumentModel target;
    const ns::ReadResult r = ns::read(target, expected, nullptr, AttachMode::AddChildLast);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.nodesAdded, 2);
    EXPECT_EQ(dumpTree(target), QStringLiteral("文書 [4] {{\\rtf1 a|}} +\n  Part"));
    EXPECT_EQ(target.firstNode()->data().selStart, 3);
    EXPECT_EQ(target.firstNode()->data().selLength, 2);
}

TEST(NodeStream, ClipboardFormIsLengthThenStream)
{
    const QByteArray stream("abcdef");
    const QByteArray wrapped = ns::wrap(stream);
    EXPECT_EQ(wrapped.toHex(), QByteArray("06000000616263646566"));
    QByteArrayView inner;
    ASSERT_TRUE(ns::unwrap(wrapped, &inner));
    EXPECT_EQ(inner, stream);
    // A length that the data does not back is refused rather than read past the end.
    EXPECT_FALSE(ns::unwrap(Bytes().i32(7).raw("abcdef").b, &inner));
    EXPECT_FALSE(ns::unwrap(QByteArray("ab"), &inner));
}

// Copy a node with two children, paste it onto a leaf: the leaf gets the subtree with
// captions, images and pages; the copied nodes stay, and every built node has a new id.
TEST(NodeStream, PasteOntoLeafBuildsFreshSubtree)
{
    DocumentModel model;
    TreeNode *a = model.addChild(nullptr);
    model.setCaption(a, "A");
    TreeNode *b1 = model.addChild(a);
    model.setCaption(b1, "B1");
    model.setImageIndex(b1, 2);
    b1->data().content = {"one"};
    TreeNode *b2 = model.addChild(a);
    model.setCaption(b2, "B2"); // empty page
    TreeNode *leaf = model.addChild(nullptr);
    model.setCaption(leaf, "Leaf");

    const QByteArray stream = ns::write(model, {a, b2}); // b2 travels inside a, once
    const qint32 nextBefore = model.nextId();
    const ns::ReadResult r = ns::read(model, stream, leaf, AttachMode::AddChildLast);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.nodesAdded, 3);
    EXPECT_EQ(dumpTree(model),
        QStringLiteral("A\n  B1 [2] {one}\n  B2\nLeaf\n  A\n    B1 [2] {one}\n    B2"));
    QSet<qint32> ids;
    for (const TreeNode *n : model.documentOrder())
        ids.insert(n->data().id);
    EXPECT_EQ(ids.size(), model.nodeCount());
    EXPECT_GE(leaf->child(0)->child(1)->data().id, nextBefore);
}

TEST(NodeStream, SeveralNodesKeepTheirOrderAtEveryAttachMode)
{
    struct Case
    {
        AttachMode mode;
        const char *tree;
    };
    const Case cases[] = {
        {AttachMode::InsertBefore, "X\nP\nQ\nT\nY"},
        {AttachMode::InsertAfter, "X\nT\nP\nQ\nY"},
        {AttachMode::AddChildLast, "X\nT\n  P\n  Q\nY"},
        {AttachMode::NoPosition, "X\nT\nY"},
    };
    DocumentModel source;
    TreeNode *p = source.addChild(nullptr);
    source.setCaption(p, "P");
    TreeNode *q = source.addChild(nullptr);
    source.setCaption(q, "Q");
    const QByteArray stream = ns::write(source, {p, q});
    for (const Case &c : cases) {
        DocumentModel model;
        for (const char *name : {"X", "T", "Y"})
            model.setCaption(model.addChild(nullptr), QString::fromLatin1(name));
        ASSERT_TRUE(ns::read(model, stream, model.topLevelNode(1), c.mode).ok);
        EXPECT_EQ(dumpTree(model), QString::fromLatin1(c.tree)) << int(c.mode);
    }
}

// The caption chunk wins over the block's caption, except where the document file could
// not hold it; chunks of unknown types are stepped over; a caption in the block loses
// what follows a line break.
TEST(NodeStream, CaptionChunkAndUnknownChunks)
{
    struct Case
    {
        const char *name;
        QByteArray stream;
        const char *tree;
    };
    const QByteArray base = Bytes().chunk(ns::BaseChunk, baseFields(0, 1)).b;
    const Case cases[] = {
        {"caption chunk replaces block caption",
            Bytes()
                .chunk(ns::NodeChunk,
                    base + Bytes().chunk(ns::UserChunk, block("old", 0, 0, -1, "")).b
                        + Bytes().chunk(ns::CaptionChunk, utf16("new\r\ntail")).b)
                .b,
            "new"},
        {"uncodable caption chunk keeps block caption",
            Bytes()
                .chunk(ns::NodeChunk,
                    base + Bytes().chunk(ns::UserChunk, block("old", 0, 0, -1, "")).b
                        + Bytes().chunk(ns::CaptionChunk, utf16(QString(QChar(0x263A)))).b)
                .b,
            "old"},
        {"unknown chunk skipped, line break cut from block caption",
            Bytes()
                .chunk(ns::NodeChunk,
                    Bytes().chunk(77, "zzzz").b + base
                        + Bytes().chunk(ns::UserChunk, block("cap\r\nx", 0, 0, 9, "p")).b)
                .b,
            "cap {p}"},
        {"no user chunk: a new node's defaults", Bytes().chunk(ns::NodeChunk, base).b,
            "新規ノード"},
    };
    for (const Case &c : cases) {
        DocumentModel model;
        const ns::ReadResult r = ns::read(model, c.stream, nullptr, AttachMode::AddChildLast);
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_EQ(dumpTree(model), QString::fromUtf8(c.tree)) << c.name;
    }
}

// Data from other processes: each case is rejected with its message or read, never a
// crash, a hang or an allocation the data does not back. Nodes built before the fault
// stay.
TEST(NodeStream, HostileStreams)
{
    const QByteArray goodBlock = block("n", 0, 0, -1, "");
    const auto node = [&](const QByteArray &baseBody, const QByteArray &rest = {}) {
        return Bytes().chunk(ns::NodeChunk, Bytes().chunk(ns::BaseChunk, baseBody).b + rest).b;
    };
    struct Case
    {
        const char *name;
        QByteArray stream;
        QString error; // empty: read without complaint
        int nodes;
    };
    const Case cases[] = {
        {"child count 2^31 without children", node(baseFields(qint32(0x80000000u), 1)),
            ns::anchorMissingMessage(), 1},
        {"chunk size beyond the data", Bytes().i32(ns::NodeChunk).i32(1000).raw("abc").b,
            ns::unexpectedDataMessage(), 0},
        {"negative chunk size", Bytes().i32(ns::NodeChunk).i32(-8).b, ns::unexpectedDataMessage(),
            0},
        {"negative caption length",
            node(baseFields(0, 1),
                Bytes().chunk(ns::UserChunk, Bytes().i32(-5).raw(QByteArray(20, 0)).b).b),
            ns::unexpectedDataMessage(), 1},
        {"page length beyond the chunk",
            node(baseFields(0, 1),
                Bytes()
                    .chunk(ns::UserChunk, Bytes().i32(0).i32(0).i32(0).i32(-1).i32(500).raw("x").b)
                    .b),
            ns::unexpectedDataMessage(), 1},
        {"first chunk of another type", Bytes().chunk(ns::BaseChunk, baseFields(0, 1)).b,
            ns::anchorMissingMessage(), 0},
        {"inner chunk crossing the node's end",
            Bytes().chunk(ns::NodeChunk, Bytes().i32(ns::UserChunk).i32(40).raw("abcd").b).b,
            ns::unexpectedDataMessage(), 1},
        {"base chunk too short for its fields", node("abc"), ns::unexpectedDataMessage(), 1},
        {"second node truncated after a good one",
            node(baseFields(0, 1), Bytes().chunk(ns::UserChunk, goodBlock).b)
                + QByteArray("\x01\x00", 2),
            ns::anchorMissingMessage(), 1},
        {"empty stream", QByteArray(), QString(), 0},
    };
    for (const Case &c : cases) {
        DocumentModel model;
        const ns::ReadResult r = ns::read(model, c.stream, nullptr, AttachMode::AddChildLast);
        EXPECT_EQ(r.ok, c.error.isEmpty()) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(model.nodeCount(), c.nodes) << c.name;
        EXPECT_EQ(r.nodesAdded, c.nodes) << c.name;
    }
}

// CP932 holds some characters twice (NEC and IBM rows); a caption chunk that only
// repeats the block's caption must not swap its bytes for the other pair.
TEST(NodeStream, CaptionChunkKeepsTheBlocksBytes)
{
    const QByteArray nec("\xED\x40");
    const QString text = kelp::cp932::toUnicode(nec);
    ASSERT_NE(kelp::cp932::fromUnicode(text), nec); // the duplicate the test is about
    const QByteArray stream = nodeChunk(block(nec, 0, 0, -1, ""), text, 1);
    DocumentModel model;
    ASSERT_TRUE(ns::read(model, stream, nullptr, AttachMode::AddChildLast).ok);
    EXPECT_EQ(model.firstNode()->data().caption.toHex(), nec.toHex());
    EXPECT_EQ(ns::write(model, {model.firstNode()}).toHex(), stream.toHex());
}

// A node chunk inside a user chunk is the block's bytes, never a node of the tree.
TEST(NodeStream, NodeChunkInsideUserChunkBuildsNoNode)
{
    const auto node = [](const QByteArray &rest) {
        return Bytes()
            .chunk(ns::NodeChunk, Bytes().chunk(ns::BaseChunk, baseFields(0, 1)).b + rest)
            .b;
    };
    for (const QByteArray &inner :
        QList<QByteArray> {node({}), block("c", 0, 0, -1, "") + node({})}) {
        DocumentModel model;
        ns::read(
            model, node(Bytes().chunk(ns::UserChunk, inner).b), nullptr, AttachMode::AddChildLast);
        EXPECT_EQ(model.nodeCount(), 1);
    }
}

// Ten thousand levels, each node the only child of the one before: read without
// recursion, written back the same.
TEST(NodeStream, DeepNestingReadsIteratively)
{
    constexpr int Depth = 10000;
    QByteArray stream;
    for (int level = Depth; level >= 1; --level) {
        const QList<QByteArray> children = stream.isEmpty() ? QList<QByteArray>() : QList {stream};
        stream = nodeChunk(block("d", 0, 0, -1, ""), QString(), 0x0001, children);
    }
    DocumentModel model;
    const ns::ReadResult r = ns::read(model, stream, nullptr, AttachMode::AddChildLast);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(model.nodeCount(), Depth);
    const TreeNode *deepest = model.firstNode();
    while (deepest->hasChildren())
        deepest = deepest->firstChild();
    EXPECT_EQ(deepest->depth(), Depth);
    // The caption is written as a caption chunk now; otherwise the bytes are the same.
    DocumentModel again;
    ASSERT_TRUE(
        ns::read(again, ns::write(model, {model.firstNode()}), nullptr, AttachMode::AddChildLast)
            .ok);
    EXPECT_EQ(again.nodeCount(), Depth);
}

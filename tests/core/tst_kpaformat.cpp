/*
 * Tests the document text format: writing a model to bytes, reading bytes back into a model with
 * or without restoring expansion and focus, and writing and reading whole files, compressed or
 * not. Most tests build a DocumentModel, write it with documentText, read the bytes back through
 * readDocumentText and compare dumpTree strings, so writer and reader are checked as a pair. In
 * those dumps, [n] is the image index, {…} holds the page lines joined by |, + marks an expanded
 * node and * the focused one. Other tests feed handmade, malformed or very large input to the
 * reader and check both the tree and the ok flag. Still others check that markup lines inside
 * pages are escaped so they cannot be read as structure, and that a failed file write leaves the
 * previous file in place.
 */
#include "testutil.h"
#include "treedump.h"

#include "core/kpa/compression.h"
#include "core/kpa/kpareader.h"
#include "core/kpa/kpawriter.h"
#include "core/kpa/linesplit.h"
#include "core/kpa/markupline.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace kelp;

namespace {

// The A/B/C example: A (image index 1, expanded, two page lines) holding B (focused),
// then C.
void buildAbc(DocumentModel &m)
{
    TreeNode *a = m.addChild(nullptr);
    m.setCaption(a, QStringLiteral("A"));
    // Image index 1 shows up as [1] in the dump. A node that keeps the default -1 shows no
    // brackets.
    a->data().imageIndex = 1;
    a->data().content = {"first line of A's page", "second line of A's page"};
    TreeNode *b = m.addChild(a);
    m.setCaption(b, QStringLiteral("B"));
    m.setCaption(m.addChild(nullptr), QStringLiteral("C"));
    // Expanding A and focusing B give the + and * marks that the fixture's attribute lines must
    // carry.
    m.setExpanded(a, true);
    m.setFocusedNode(b);
}

// Always reads into a fresh model at the top level, so the dump shows only what the bytes hold.
// The result is copied out only when asked for.
QString readBack(const QByteArray &text, bool restoreTree, ReadResult *result = nullptr)
{
    DocumentModel m;
    const ReadResult r = readDocumentText(m, text, nullptr, AttachMode::AddChildLast, restoreTree);
    if (result)
        *result = r;
    return dumpTree(m);
}

} // namespace

TEST(KpaWriter, WritesTheExampleByteForByte)
{
    DocumentModel m;
    buildAbc(m);
    const QByteArray fixture = kelptest::readAll(kelptest::dataPath("abc.kpa"));
    // The writer must reproduce the stored fixture exactly, and reading that fixture with restore
    // must bring back A's expansion and B's focus.
    EXPECT_EQ(documentText(m), fixture);
    EXPECT_EQ(readBack(fixture, true),
        QString("A [1] {first line of A's page|second line of A's page} +\n  B *\nC"));

    DocumentModel empty;
    // A model with no nodes writes zero bytes, not an empty header.
    EXPECT_EQ(documentText(empty), QByteArray());
}

TEST(KpaWriter, EmptyAndBlankPages)
{
    DocumentModel m;
    TreeNode *n = m.addChild(nullptr);
    n->data().caption = "";
    n->data().content = {QByteArray()};
    // A default node writes the attribute line -1,1,0. Its one empty page line appears as a single
    // CRLF-terminated empty line between the content tags.
    EXPECT_EQ(documentText(m),
        QByteArray("<chapter>\r\n<attribute>-1,1,0\r\n<content>\r\n\r\n</content>\r\n"));
    // The empty caption dumps as nothing and the one empty line as {}. Without restore, the first
    // node read is focused.
    EXPECT_EQ(readBack(documentText(m), false), QString(" {} *"));
}

TEST(KpaFormat, RoundTripKeepsTreePagesAndWithRestoreTheState)
{
    DocumentModel m;
    buildAbc(m);
    // Top-level node 1 is C. Two nodes without captions go under it and read back with the default
    // caption shown in the expected dump.
    TreeNode *c = m.topLevelNode(1);
    TreeNode *c1 = m.addChild(c);
    TreeNode *c1a = m.addChild(c1);
    // Empty and space-padded page lines must come back unchanged, spaces included.
    c1a->data().content = {"x", "", "  y  "};
    m.setExpanded(c, true);
    m.setExpanded(c1, true);
    m.setFocusedNode(c1a);
    const QByteArray text = documentText(m);

    // With restore, the expansion of C and C1 and the focus on C1a come back, so both dumps match.
    EXPECT_EQ(readBack(text, true), dumpTree(m));
    // Without restoring, every node read stays collapsed and the first node is focused.
    EXPECT_EQ(readBack(text, false),
        QString("A [1] {first line of A's page|second line of A's page} *\n  B\nC\n  新規ノード\n"
                "    新規ノード {x||  y  }"));
}

TEST(KpaReader, Cases)
{
    struct Row
    {
        const char *name;
        QByteArray text;
        bool restore;
        bool ok;
        QString tree;
    };
    // The NUL row gives the length 38 explicitly so the literal keeps its embedded NUL: 12 bytes
    // for the first chapter line, 13 for the attribute line, then the NUL and 12 more. In failing
    // rows the nodes read before the failure stay in the tree, but no node gets the focus mark.
    const Row rows[] = {
        {"empty file", "", false, true, ""},
        {"lone CR and LF line ends", "<chapter>A\r<attribute>2\n<content>\rp\n</content>\r", false,
            true, "A [2] {p} *"},
        {"NUL ends the text", QByteArray("<chapter>A\r\n<attribute>\r\n\0<chapter>B\r\n", 38),
            false, true, "A *"},
        {"attribute tag in capitals, lines before it skipped",
            "<chapter>A\r\nignored\r\n<ATTRIBUTE>3\r\n", false, true, "A [3] *"},
        {"attribute with no items keeps -1", "<chapter>A\r\n<attribute>\r\n", false, true, "A *"},
        {"quoted and blank separated items", "<chapter>A\r\n<attribute> \"4\" 1 , 1\r\n", true,
            true, "A [4] *"},
        {"second and third items unread without restore", "<chapter>A\r\n<attribute>1,x,y\r\n",
            false, true, "A [1] *"},
        {"second item no integer with restore", "<chapter>A\r\n<attribute>1,x\r\n", true, false,
            "A [1]"},
        {"first item no integer", "<chapter>A\r\n<attribute>one\r\n", false, false, "A"},
        {"chapter tag in other case before the first node", "<Chapter>A\r\n", false, false, ""},
        {"page line before the first node", "text\r\n<chapter>A\r\n<attribute>\r\n", false, false,
            ""},
        {"file ends after a chapter line keeps earlier nodes",
            "<chapter>A\r\n<attribute>\r\n<chapter>B\r\n", false, false, "A\nB"},
        {"file ends after <group>", "<chapter>A\r\n<attribute>\r\n<group>\r\n", false, false, "A"},
        {"line after <group> that is no chapter is passed over",
            "<chapter>A\r\n<attribute>\r\n<group>\r\nzz\r\n<content>\r\nq\r\n", false, true,
            "A {q} *"},
        {"later focus mark wins",
            "<chapter>A\r\n<attribute>-1,1,1\r\n<chapter>B\r\n<attribute>-1,1,1\r\n", true, true,
            "A\nB *"},
        {"surplus </group> at the top level",
            "<chapter>A\r\n<attribute>\r\n</group>\r\n</group>\r\n<chapter>B\r\n<attribute>\r\n",
            false, true, "A *\nB"},
        {"page line after climbing above the top level",
            "<chapter>A\r\n<attribute>\r\n</group>\r\ntext\r\n", false, false, "A"},
    };
    // Each row reads into its own model, and the dump is compared even when the read fails.
    for (const Row &r : rows) {
        ReadResult result;
        EXPECT_EQ(readBack(r.text, r.restore, &result), r.tree) << r.name;
        EXPECT_EQ(result.ok, r.ok) << r.name;
    }
}

TEST(KpaReader, FailureTextForAPageLineBeforeTheFirstNode)
{
    ReadResult result;
    readBack("stray\r\n", false, &result);
    // The failure text is compared exactly, character for character.
    EXPECT_EQ(result.error, QStringLiteral("おかしなファイルを読み込んだみたい"));
}

TEST(KpaReader, RestoresFocusAndExpandsAncestorsOfAThirdLevelNode)
{
    DocumentModel m;
    TreeNode *a = m.addChild(nullptr);
    TreeNode *b = m.addChild(a);
    TreeNode *c = m.addChild(b);
    m.addChild(nullptr);
    m.setExpanded(a, true);
    m.setExpanded(b, true);
    m.setFocusedNode(c);
    DocumentModel back;
    readDocumentText(back, documentText(m), nullptr, AttachMode::AddChildLast, true);
    EXPECT_EQ(dumpTree(back), dumpTree(m));
    // After restoring, exactly one node is selected, and it is the restored focused node.
    EXPECT_EQ(back.selectedNodes().size(), 1);
    EXPECT_EQ(back.selectedNodes().constFirst(), back.focusedNode());
}

TEST(KpaReader, InsertionPoints)
{
    // X holds Y as its child and Z follows at the top level, so each mode shows where the whole
    // read subtree lands.
    const QByteArray doc
        = "<chapter>X\r\n<attribute>\r\n<group>\r\n<chapter>Y\r\n<attribute>\r\n</group>\r\n"
          "<chapter>Z\r\n<attribute>\r\n";
    struct Row
    {
        AttachMode mode;
        QString tree;
    };
    // AddChildLast puts the nodes under P after its existing child, InsertBefore puts them before
    // P, and InsertAfter puts them between P and Q.
    const Row rows[] = {
        {AttachMode::AddChildLast, "P\n  old\n  X\n    Y\n  Z\nQ"},
        {AttachMode::InsertBefore, "X\n  Y\nZ\nP\n  old\nQ"},
        {AttachMode::InsertAfter, "P\n  old\nX\n  Y\nZ\nQ"},
    };
    for (const Row &r : rows) {
        DocumentModel m;
        TreeNode *p = m.addChild(nullptr);
        m.setCaption(p, QStringLiteral("P"));
        m.setCaption(m.addChild(p), QStringLiteral("old"));
        m.setCaption(m.addChild(nullptr), QStringLiteral("Q"));
        ASSERT_TRUE(readDocumentText(m, doc, p, r.mode, false).ok);
        // Focus is cleared so the dumps compare only the structure, without the mark the read
        // sets.
        m.setFocusedNode(nullptr);
        EXPECT_EQ(dumpTree(m), r.tree) << int(r.mode);
    }

    // Reading below a selected child still leaves the newly focused first node selected,
    // alone, since nodes of different parents are never selected together.
    DocumentModel m;
    TreeNode *p = m.addChild(nullptr);
    TreeNode *old = m.addChild(p);
    m.setFocusedNode(old);
    m.selectNode(old);
    ASSERT_TRUE(readDocumentText(m, doc, old, AttachMode::AddChildLast, false).ok);
    // The focus goes to P, the first node of the model, and P alone is selected, not the child
    // used as the anchor.
    EXPECT_EQ(m.focusedNode(), p);
    EXPECT_EQ(m.selectedNodes(), QList<TreeNode *> {p});
}

TEST(KpaFormat, MarkupLinesInPagesSurviveWriteAndRead)
{
    // Every line except "ok" is a markup line of the format as written. Read back raw, they would
    // open nodes or groups.
    const QList<QByteArray> plainPage
        = {"<group>", "</group>", "<chapter>x", "<content>", "</content>", "ok"};
    const QList<QByteArray> rtfPage = {"{\\rtf1\\ansi", "<chapter>x\\par", "<group>", "}"};
    DocumentModel m;
    m.addChild(nullptr)->data().content = plainPage;
    m.addChild(nullptr)->data().content = rtfPage;
    m.addChild(nullptr)->data().content = {"<chapters> is fine"}; // markup only as written
    const QByteArray text = documentText(m);

    DocumentModel back;
    ASSERT_TRUE(readDocumentText(back, text, nullptr, AttachMode::AddChildLast, false).ok);
    // Three nodes with no children show that no page line was read as structure.
    ASSERT_EQ(back.nodeCount(), 3);
    for (const TreeNode *n = back.firstNode(); n; n = back.nextNode(n)) {
        EXPECT_EQ(n->childCount(), 0);
        for (const QByteArray &line : n->data().content)
            EXPECT_FALSE(isMarkupLine(line)) << line.constData();
    }
    // The RTF page changes only where it must: "<" written as an escape.
    EXPECT_EQ(back.topLevelNode(1)->data().content,
        (QList<QByteArray> {"{\\rtf1\\ansi", "\\'3cchapter>x\\par", "\\'3cgroup>", "}"}));
    // The plain page became RTF whose paragraphs are the original lines.
    const QList<QByteArray> &converted = back.topLevelNode(0)->data().content;
    EXPECT_TRUE(converted.constFirst().startsWith("{\\rtf1\\ansi\\ansicpg932"));
    EXPECT_EQ(converted.size(), plainPage.size() + 2);
    EXPECT_EQ(converted[3], QByteArray("\\'3cchapter>x\\par"));
    // "<chapters>" is not a markup line, so this page is written as it is, without conversion.
    EXPECT_EQ(back.topLevelNode(2)->data().content, (QList<QByteArray> {"<chapters> is fine"}));
    // Pages in memory are not touched by writing.
    EXPECT_EQ(m.topLevelNode(0)->data().content, plainPage);
}

TEST(KpaFormat, RtfPagesWithMarkupParagraphsSurviveWriteAndRead)
{
    // The RTF writer knows no container, so paragraphs that are markup lines of this
    // format reach the document writer as they are: whole pages and selections of them.
    QTextDocument doc;
    QTextCursor c(&doc);
    const QStringList paragraphs = {QStringLiteral("<group>"), QStringLiteral("<chapter>x"),
        QStringLiteral("</content>"), QStringLiteral("<content>"), QStringLiteral("</group>")};
    // Joining with the paragraph separator makes five blocks, one per markup paragraph.
    c.insertText(paragraphs.join(QChar::ParagraphSeparator));
    // The first page is the whole document. The loop adds two pages per block, giving 11 pages in
    // all.
    QList<QByteArray> pages = {richtext::writeRtf(doc)};
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor sel(&doc);
        sel.setPosition(b.position());
        // Subtracting 1 leaves the block's trailing separator out of the selection. The second
        // selection runs from the document start through the same block end.
        sel.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
        pages.append(richtext::writeRtf(sel));
        sel.setPosition(0);
        sel.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
        pages.append(richtext::writeRtf(sel));
    }

    DocumentModel model;
    for (const QByteArray &page : pages) {
        QList<QByteArray> lines;
        // The RTF bytes are split into lines the same way the model stores pages, so the writer
        // sees the markup paragraphs as separate lines.
        for (const QByteArrayView v : splitLines(page))
            lines.append(v.toByteArray());
        model.addChild(nullptr)->data().content = lines;
    }
    DocumentModel back;
    ASSERT_TRUE(
        readDocumentText(back, documentText(model), nullptr, AttachMode::AddChildLast, false).ok);
    const QList<TreeNode *> written = model.documentOrder();
    const QList<TreeNode *> read = back.documentOrder();
    // Equal counts mean that no markup paragraph became an extra node.
    ASSERT_EQ(read.size(), written.size());
    for (int i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->childCount(), 0) << i;
        // Each page still reads as the same text: the escaped "<" is still a "<".
        QTextDocument before;
        QTextDocument after;
        richtext::readRtf(before, written[i]->data().content.join("\r\n"));
        richtext::readRtf(after, read[i]->data().content.join("\r\n"));
        // Escaping may change the bytes, but the text each page shows must stay the same.
        EXPECT_EQ(after.toPlainText(), before.toPlainText()) << i;
    }
    EXPECT_TRUE(read[0]->data().content.contains("\\'3cchapter>x\\par"));
    QTextDocument whole;
    richtext::readRtf(whole, read[0]->data().content.join("\r\n"));
    // toPlainText joins blocks with '\n', so all five paragraphs survive in order.
    EXPECT_EQ(whole.toPlainText(), paragraphs.join(QLatin1Char('\n')));
}

TEST(KpaFormat, BreaksAndNulsInsideRecordsCannotCorruptTheFile)
{
    // Records filled by other code than the readers may hold what no file line can: the
    // writer must still produce a file that reads back as the same nodes.
    struct Row
    {
        const char *name;
        QByteArray caption;
        QList<QByteArray> content;
        QString tree;
    };
    // Captions are cut at the first line break or NUL, so "cap" and "ab" remain. In page lines, a
    // NUL is dropped and the rest is kept. Breaks of any kind split an entry into separate lines,
    // so "end\r\n" yields "end" and an empty line.
    const Row rows[] = {
        {"caption with a line break", "cap\r\n<attribute>9", {}, "cap"},
        {"caption with a NUL", QByteArray("ab\0cd", 5), {"x"}, "ab {x}"},
        {"plain entry with breaks", "P", {"one\r\ntwo\rthree\nfour", "", "end\r\n"},
            "P {one|two|three|four||end|}"},
        {"NUL inside a page line", "N", {QByteArray("a\0b", 3)}, "N {ab}"},
    };
    for (const Row &r : rows) {
        DocumentModel m;
        TreeNode *n = m.addChild(nullptr);
        n->data().caption = r.caption;
        n->data().content = r.content;
        // The following node "next" must stay a separate top-level node, which shows that nothing
        // in the bad record opened or swallowed a node.
        m.setCaption(m.addChild(nullptr), QStringLiteral("next"));
        ReadResult result;
        EXPECT_EQ(readBack(documentText(m), false, &result), r.tree + QStringLiteral(" *\nnext"))
            << r.name;
        EXPECT_TRUE(result.ok) << r.name;
    }

    // A break that hides markup inside an entry: the pieces are made safe like any line.
    DocumentModel m;
    // This entry is already RTF, so it is only split at its breaks. The pieces that look like
    // markup get "<" written as \'3c rather than the page being converted.
    m.addChild(nullptr)->data().content = {"{\\rtf1 a\\par\r\n<group>\r\n<chapter>x}"};
    DocumentModel back;
    ASSERT_TRUE(
        readDocumentText(back, documentText(m), nullptr, AttachMode::AddChildLast, false).ok);
    ASSERT_EQ(back.nodeCount(), 1);
    EXPECT_EQ(back.firstNode()->data().content,
        (QList<QByteArray> {"{\\rtf1 a\\par", "\\'3cgroup>", "\\'3cchapter>x}"}));
}

TEST(KpaFormat, PlainPagesConvertedForSafetyKeepDoubleByteText)
{
    // 表 is 0x95 0x5C: its trail byte is a backslash that must not become an escape.
    const QList<QByteArray> rtf = plainLinesToRtf({kelptest::sjis("表{}"), "<group>"});
    // Each byte of the double-byte character becomes a hex escape, so its 0x5C trail byte cannot
    // act as a backslash. The braces are escaped with a backslash.
    EXPECT_EQ(rtf[1], QByteArray("\\viewkind4\\uc1\\pard\\f0\\fs20 \\'95\\'5c\\{\\}\\par"));
    EXPECT_EQ(rtf[2], QByteArray("\\'3cgroup>"));
    // The last line closes the RTF group that the header opened.
    EXPECT_EQ(rtf[3], QByteArray("}"));
}

TEST(KpaFile, CompressedOnlyForTheExactExtension)
{
    QTemporaryDir dir;
    DocumentModel m;
    buildAbc(m);
    const QByteArray plain = documentText(m);
    QString error;
    // Of the four names, only the lowercase .kpz is compressed. The .KPZ name shows that the
    // extension check is case-sensitive.
    for (const char *name : {"d.kpa", "d.kpz", "d.KPZ", "d.txt"})
        ASSERT_TRUE(writeDocument(m, dir.filePath(QString::fromLatin1(name)), &error)) << name;
    EXPECT_EQ(kelptest::readAll(dir.filePath("d.kpa")), plain);
    EXPECT_EQ(kelptest::readAll(dir.filePath("d.KPZ")), plain);
    EXPECT_EQ(kelptest::readAll(dir.filePath("d.txt")), plain);
    const QByteArray z = kelptest::readAll(dir.filePath("d.kpz"));
    // The compressed file begins with a zlib stream header.
    EXPECT_TRUE(z.startsWith("\x78\xDA"));
    EXPECT_EQ(z, compressText(plain)); // streamed compression gives compress2's bytes
    QByteArray unpacked;
    ASSERT_TRUE(decompressText(z, &unpacked, &error));
    EXPECT_EQ(unpacked, plain);

    // Both the plain and the compressed file read back to the same tree, with state restored.
    for (const char *name : {"d.kpa", "d.kpz"}) {
        DocumentModel back;
        const ReadResult r = readDocument(
            back, dir.filePath(QString::fromLatin1(name)), nullptr, AttachMode::AddChildLast, true);
        EXPECT_TRUE(r.ok) << name << r.error.toStdString();
        EXPECT_EQ(dumpTree(back), dumpTree(m)) << name;
    }
}

TEST(KpaFile, WriteFailureLeavesThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.kpa");
    ASSERT_TRUE(kelptest::writeAll(path, "old"));
    DocumentModel m;
    buildAbc(m);
    QString error;
    // Writing into a folder that does not exist fails and fills in the error text.
    EXPECT_FALSE(writeDocument(m, dir.filePath("missing/doc.kpa"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A read-only folder: the temporary file cannot be made, the document stays as it was.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // This part runs only when the folder really became unwritable, since on some systems the
    // owner can still write despite the permissions.
    if (!QFileInfo(dir.path()).isWritable()) {
        EXPECT_FALSE(writeDocument(m, path, &error));
        EXPECT_EQ(kelptest::readAll(path), QByteArray("old"));
    }
    // Write permission is given back so the last write can succeed and the temporary folder can be
    // removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(writeDocument(m, path, &error));
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files), QStringList {"doc.kpa"}); // no temporary left
}

TEST(KpaReader, HostileInputs)
{
    // A file of NUL bytes is an empty text.
    ReadResult result;
    // 1 << 20 is 1,048,576 NUL bytes. The reader treats them as an empty text, giving an empty
    // tree and ok.
    EXPECT_EQ(readBack(QByteArray(1 << 20, '\0'), true, &result), QString());
    EXPECT_TRUE(result.ok);

    // Binary junk before any node fails cleanly.
    QByteArray junk(4096, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 131 + 7) % 255 + 1);
    readBack(junk, true, &result);
    EXPECT_FALSE(result.ok);

    // One 200 MB page line is read as one line, once.
    QByteArray big = "<chapter>A\r\n<attribute>\r\n";
    // 200 * 1024 * 1024 is 209,715,200 bytes with no line end after them.
    big.append(QByteArray(200 * 1024 * 1024, 'x'));
    DocumentModel m;
    ASSERT_TRUE(readDocumentText(m, big, nullptr, AttachMode::AddChildLast, false).ok);
    // The whole tail becomes one page line of full length, neither split nor duplicated.
    ASSERT_EQ(m.firstNode()->data().content.size(), 1);
    EXPECT_EQ(m.firstNode()->data().content[0].size(), 200 * 1024 * 1024);
}

TEST(KpaFile, FilesWithoutASizeAreReadUpToTheLimit)
{
    QByteArray bytes;
    QString error;
    // A device that never ends.
    EXPECT_FALSE(readWholeFile(QStringLiteral("/dev/zero"), &bytes, &error, 3 << 20));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(bytes.isEmpty());
    // A file that reports size 0 yet has content.
    ASSERT_TRUE(readWholeFile(QStringLiteral("/proc/self/status"), &bytes, &error, 3 << 20));
    EXPECT_TRUE(bytes.contains("Name:"));
    // A regular file above the limit.
    QTemporaryDir dir;
    ASSERT_TRUE(kelptest::writeAll(dir.filePath("big.kpa"), QByteArray(4096, 'x')));
    // A 4096-byte file fails with limit 4095 and passes with limit 4096, so the limit includes its
    // own value.
    EXPECT_FALSE(readWholeFile(dir.filePath("big.kpa"), &bytes, &error, 4095));
    EXPECT_TRUE(readWholeFile(dir.filePath("big.kpa"), &bytes, &error, 4096));
    EXPECT_EQ(bytes.size(), 4096);
}

TEST(KpaReader, DeeplyNestedGroupsReadAndWriteWithoutRecursion)
{
    QByteArray text;
    // 100,000 nested groups would overflow the stack of any reader or writer that recursed once
    // per level.
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        text += "<chapter>n\r\n<attribute>-1,1,0\r\n<content>\r\n</content>\r\n<group>\r\n";
    // Only the leaf carries the focus mark in its third item, so restoring must expand all 100,000
    // ancestors.
    text += "<chapter>leaf\r\n<attribute>-1,1,1\r\n<content>\r\n</content>\r\n";
    for (int i = 0; i < depth; ++i)
        text += "</group>\r\n";
    DocumentModel m;
    ASSERT_TRUE(readDocumentText(m, text, nullptr, AttachMode::AddChildLast, true).ok);
    // Top-level nodes have depth 1, so the leaf under 100,000 levels of groups has depth 100,001.
    EXPECT_EQ(m.focusedNode()->depth(), depth + 1);
    // Writing must reproduce the input exactly, including the restored expansion and focus in each
    // attribute line.
    EXPECT_EQ(documentText(m), text);
}

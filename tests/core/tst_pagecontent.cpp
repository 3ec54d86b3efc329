/*
 * Checks the page-content helpers on Qt text documents: plain text with CRLF line ends (also as
 * CP932 bytes) from paragraphs, pictures, line breaks and nested tables; loading raw bytes or RTF
 * into a document; cutting a range out as RTF in one undo step; capping the undo history with
 * UndoLimit; and running every query over a corpus of RTF pages. Each test builds its own
 * QTextDocument, so no state passes from one test to the next.
 */
#include "testutil.h"

#include "core/page/embeddedobject.h"
#include "core/page/linklookup.h"
#include "core/page/pagecontent.h"
#include "core/page/paragraphattributes.h"
#include "core/page/rangetransfer.h"
#include "core/page/textattributes.h"
#include "core/page/textfind.h"
#include "core/page/undolimit.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace kelp::richtext;

TEST(PageContent, PlainTextOfParagraphsPicturesTablesAndBreaks)
{
    QTextDocument doc;
    // One cursor builds the whole page, so each insert follows the previous one: two paragraphs, a
    // picture inside the second, then a table, then text after it.
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("一行目<nlink>目次</nlink>"));
    c.insertBlock();
    c.insertText(QStringLiteral("絵"));
    c.insertImage(QImage(3, 3, QImage::Format_RGB32));
    // The line separator comes out as CRLF and the non-breaking space as an ordinary space, as the
    // expected string below shows.
    c.insertText(QStringLiteral("の後") + QChar(QChar::LineSeparator) + QStringLiteral("改行")
        + QChar(QChar::Nbsp) + QStringLiteral("\t①"));
    // Each cell's text is followed by a tab and each row ends in CRLF, so the first row reads a,
    // tab, b, tab. The second row's first cell holds two paragraphs (c and c2), and its empty
    // second cell shows only as the second tab.
    c.insertTable(2, 2);
    c.insertText(QStringLiteral("a"));
    c.movePosition(QTextCursor::NextCell);
    c.insertText(QStringLiteral("b"));
    c.movePosition(QTextCursor::NextCell);
    c.insertText(QStringLiteral("c"));
    c.insertBlock();
    c.insertText(QStringLiteral("c2"));
    // End lies past the table, so this text lands in the paragraph after it. The expected text has
    // no CRLF after it because the separator goes between paragraphs, not after the last.
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("最後") + QChar(0x20AC)); // the euro sign has no CP932 byte

    const QString expected = QStringLiteral("一行目<nlink>目次</nlink>\r\n"
                                            "絵の後\r\n改行 \t①\r\n"
                                            "a\tb\t\r\n"
                                            "c\r\nc2\t\t\r\n"
                                            "最後")
        + QChar(0x20AC);
    EXPECT_EQ(plainText(doc), expected);
    QByteArray cp932 = kelptest::sjis(
        "一行目<nlink>目次</nlink>\r\n絵の後\r\n改行 \t①\r\na\tb\t\r\nc\r\nc2\t\t\r\n最後");
    // plainTextCp932 writes one question mark for the character that CP932 cannot hold; the rest
    // is the same text as the helper's encoding.
    EXPECT_EQ(plainTextCp932(doc), cp932 + "?");

    QTextDocument empty;
    EXPECT_EQ(plainText(empty), QString());
    // A lone newline makes two empty paragraphs, which gives exactly one CRLF.
    empty.setPlainText(QStringLiteral("\n"));
    EXPECT_EQ(plainText(empty), QStringLiteral("\r\n"));
}

// A table inside a cell is written as a table too, its rows inside the outer cell.
TEST(PageContent, PlainTextOfNestedTables)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextTable *outer = c.insertTable(1, 2);
    c = outer->cellAt(0, 0).firstCursorPosition();
    c.insertText(QStringLiteral("x"));
    c.insertBlock();
    QTextTable *inner = c.insertTable(2, 2);
    const char *texts[] = {"n1", "n2", "m1", "m2"};
    for (int i = 0; i < 4; ++i)
        inner->cellAt(i / 2, i % 2).firstCursorPosition().insertText(QString::fromLatin1(texts[i]));
    outer->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("y"));

    // Only a run in the middle is checked, because of the empty paragraphs around each table.
    // Counting n1 shows the inner cells are written once, inside the outer cell, and not a second
    // time.
    const QString text = plainText(doc);
    // (Qt keeps an empty paragraph before and after each table.)
    EXPECT_TRUE(text.contains(QStringLiteral("x\r\n\r\nn1\tn2\t\r\nm1\tm2\t\r\n\ty\t")))
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("n1")), 1);
}

TEST(PageContent, LoadPlainBytesAndRtf)
{
    struct Row
    {
        QByteArray bytes;
        QString text; // the document's plain text afterwards
    };
    // Every row starts from a document that already holds text, so each passing row also shows
    // that loading replaces the old page. Lone CR and lone LF both become CRLF, and the final \par
    // of an RTF page leaves no trailing CRLF.
    const Row rows[] = {
        {kelptest::sjis("日本語\r\n二行目"), QStringLiteral("日本語\r\n二行目")},
        {"a\rb\nc\r\n\r\nd", QStringLiteral("a\r\nb\r\nc\r\n\r\nd")},
        {"trailing\r\n", QStringLiteral("trailing\r\n")},
        {"", QString()},
        // Only bytes that begin an RTF document are read as RTF.
        {" {\\rtf1 x}", QStringLiteral(" {\\rtf1 x}")},
        {"{\\rtf1\\ansi\\ansicpg932 abc\\par\r\ndef\\par\r\n}", QStringLiteral("abc\r\ndef")},
        {"{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b\\par\r\n}", QStringLiteral("日本")},
    };
    for (const Row &r : rows) {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("old page"));
        loadPageBytes(doc, r.bytes);
        EXPECT_EQ(plainText(doc), r.text) << r.bytes.toStdString();
    }
}

TEST(PageContent, TakeRangeRemovesItInOneStep)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("前半\n分割する部分\n後半"));
    QTextCursor c(&doc);
    // Position 3 is the start of the second paragraph (two characters plus a separator come before
    // it), and 9 is six characters on, at its end. So the whole middle paragraph is taken and an
    // empty paragraph is left in its place.
    c.setPosition(3);
    c.setPosition(9, QTextCursor::KeepAnchor);
    const QByteArray rtf = takeRange(c);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(plainText(doc), QStringLiteral("前半\r\n\r\n後半"));
    // The bytes hold the taken text.
    QTextDocument taken;
    loadPageBytes(taken, rtf);
    EXPECT_EQ(plainText(taken), QStringLiteral("分割する部分"));
    // A single undo brings the text back, which shows the removal was one step.
    doc.undo();
    EXPECT_EQ(plainText(doc), QStringLiteral("前半\r\n分割する部分\r\n後半"));

    // A cursor with no selection still yields an RTF document and leaves the page as it was.
    QTextCursor none(&doc);
    EXPECT_TRUE(takeRange(none).startsWith("{\\rtf1"));
    EXPECT_EQ(plainText(doc), QStringLiteral("前半\r\n分割する部分\r\n後半"));
}

TEST(UndoLimit, KeepsTheLastHundredSteps)
{
    QTextDocument doc;
    UndoLimit limit(doc);
    QTextCursor c(&doc);
    // Each step adds one paragraph, so the block count tells how many steps are applied: 1 plus
    // the number of steps.
    for (int i = 0; i < 150; ++i) {
        c.beginEditBlock();
        c.insertText(QStringLiteral("x"));
        c.insertBlock(); // no merging with the previous step
        c.endEditBlock();
    }
    EXPECT_EQ(limit.undoSteps(), 100);
    int undone = 0;
    while (limit.canUndo()) {
        limit.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    // Of 150 steps, 100 are undone and 50 stay, which with the first paragraph makes 51 blocks.
    EXPECT_EQ(doc.blockCount(), 51);
    // Redo and undo again within the reach; a new step after an undo drops the redo.
    limit.redo();
    limit.redo();
    // Two redos bring the count to 53, and only those two steps can be undone again.
    EXPECT_EQ(doc.blockCount(), 53);
    EXPECT_EQ(limit.undoSteps(), 2);
    // One undo and then new text leave two undoable steps (the remaining redone step and the
    // insertion), and the redo is gone.
    limit.undo();
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("new"));
    EXPECT_FALSE(limit.canRedo());
    EXPECT_EQ(limit.undoSteps(), 2);

    limit.clear();
    EXPECT_FALSE(limit.canUndo());
    doc.setPlainText(QStringLiteral("fresh"));
    QTextCursor d(&doc);
    d.insertText(QStringLiteral("y"));
    EXPECT_EQ(limit.undoSteps(), 1);
}

// Every page of the corpus answers every operation, and the find positions select the
// text they report, whatever the reader made of tables, pictures and fields.
TEST(PageContent, CorpusPagesAnswerEveryOperation)
{
    KELP_REQUIRE_CORPUS();
    const QDir corpus(kelptest::corpusPath("rtf"));
    const QStringList files = corpus.entryList({"*.rtf"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QTextDocument doc;
        loadPageBytes(doc, kelptest::readAll(corpus.filePath(name)));
        const QString raw = doc.toRawText();
        // The raw text has one character for each document position except the final one, so an
        // index into raw can be used as a document position.
        ASSERT_EQ(raw.size(), doc.characterCount() - 1) << name.toStdString();
        const QString text = plainText(doc);
        EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter)) << name.toStdString();
        EXPECT_EQ(plainTextCp932(doc).isEmpty(), text.isEmpty()) << name.toStdString();

        // Roughly fifty probes per page: a page of 1000 raw characters is probed every 20
        // positions, and a page under 100 characters at every position.
        const int step = qMax(1, int(raw.size() / 50));
        for (int p = 0; p < raw.size(); p += step) {
            (void)charAttributesAt(doc, p);
            (void)paragraphAttributes(doc.findBlock(p));
            (void)objectAt(doc, p);
            // The link lookup on the document and the one on the raw text must agree on whether a
            // link is at p.
            EXPECT_EQ(linkAt(doc, p).found, linkAt(QStringView(raw), p).found)
                << name.toStdString() << " @" << p;
            // A piece of the page is found where it first occurs, forward and backward.
            const QString piece = raw.mid(p, 6);
            if (piece.size() < 6 || piece.contains(QChar::ParagraphSeparator)
                || piece.contains(QChar(0xFDD0)) || piece.contains(QChar(0xFDD1)))
                continue;
            // The expected position is the first case-insensitive match from the start, which can
            // lie before p when the same six characters occur earlier.
            const int expected = int(raw.indexOf(piece, 0, Qt::CaseInsensitive));
            EXPECT_EQ(findText(doc, piece, 0, -1, {}), expected) << name.toStdString() << " @" << p;
            EXPECT_EQ(findText(doc, piece, p, 6, {}), p) << name.toStdString() << " @" << p;
            // Starting at the end of the piece with the third option set, the search must land
            // back on p.
            EXPECT_EQ(findText(doc, piece, p + 6, 6, {false, false, true}), p)
                << name.toStdString() << " @" << p;
        }
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        (void)selectionCharAttributes(all);
    }
}

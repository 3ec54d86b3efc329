#include "testutil.h"

#include "core/model/documentmodel.h"
#include "core/page/documentfind.h"
#include "core/page/pagecontent.h"
#include "core/page/pagetextscan.h"
#include "core/page/textfind.h"
#include "core/rtf/rtfwriter.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace kelp;
using kelp::richtext::FindOptions;

namespace {

void setPage(TreeNode *node, const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    node->data().content = lines;
}

QByteArray pageOf(const QTextDocument &doc)
{
    return kelp::richtext::writeRtf(doc);
}

// The runs of a page that a search text can match: its raw text cut at paragraph ends,
// pictures and table or frame edges (a search text from the dialog holds none of them).
QStringList runsOf(const QTextDocument &doc)
{
    QStringList runs;
    QString run;
    for (const QChar c : doc.toRawText()) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::ObjectReplacementCharacter
            || (u >= 0xFDD0 && u <= 0xFDEF)) {
            if (!run.isEmpty())
                runs << run;
            run.clear();
        } else {
            run += c;
        }
    }
    if (!run.isEmpty())
        runs << run;
    return runs;
}

QStringList corpusFiles()
{
    const QDir dir(kelptest::corpusPath(QStringLiteral("rtf")));
    QStringList out;
    for (const QString &name : dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

const char *const Words[] = {"Chapter", "chapter", "CHAPTER", "東京", "東京都", "とうきょう",
    "トウキョウ", "ｶﾞｲﾄﾞ", "ガイド", "alpha", "beta_2", "Ａｌｐｈａ", "見出し", "索引", "<nlink>",
    "x", "é", "naïve", "Straße"};

// A made-up page: words in several fonts (Japanese and Western code pages), sizes and
// styles, paragraphs, a table and a list, so runs change format inside words.
QByteArray generatedPage(QRandomGenerator &rng)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    const int paragraphs = 1 + int(rng.bounded(6));
    for (int p = 0; p < paragraphs; ++p) {
        if (p > 0)
            c.insertBlock();
        const int words = int(rng.bounded(12));
        for (int w = 0; w < words; ++w) {
            QTextCharFormat f;
            f.setFontFamilies(
                {rng.bounded(2) ? QStringLiteral("ＭＳ 明朝") : QStringLiteral("Arial")});
            f.setFontWeight(rng.bounded(3) == 0 ? QFont::Bold : QFont::Normal);
            f.setFontPointSize(9 + rng.bounded(4));
            const QString word = QString::fromUtf8(Words[rng.bounded(int(std::size(Words)))]);
            // Split a word between two formats now and then.
            const int cut = rng.bounded(3) == 0 ? int(rng.bounded(int(word.size()) + 1)) : 0;
            c.insertText(word.left(cut), f);
            f.setFontItalic(true);
            c.insertText(word.mid(cut), f);
            c.insertText(rng.bounded(4) == 0 ? QStringLiteral("\t") : QStringLiteral(" "));
        }
        if (rng.bounded(8) == 0) {
            QTextTable *t = c.insertTable(2, 2);
            t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("東京"));
            t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("都 alpha"));
            t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("Chapter"));
            c.movePosition(QTextCursor::End);
        }
        if (rng.bounded(10) == 0)
            c.createList(QTextListFormat::ListDecimal);
    }
    return pageOf(doc);
}

struct Step
{
    int node;
    int position;
    int length;
    bool operator==(const Step &o) const
    {
        return node == o.node && position == o.position && length == o.length;
    }
};

// F3 (or Shift+F3) pressed again and again from the first (or last) node's start (or end):
// each hit in the page, then the walk on into the next page that holds one.
std::vector<Step> findSequence(const DocumentModel &model, const QString &what, FindOptions options,
    DocumentFind::Mode mode, PageTextCache *cache = nullptr)
{
    std::vector<Step> out;
    QList<TreeNode *> order = model.documentOrder();
    TreeNode *node = options.backward ? order.constLast() : order.constFirst();
    QTextDocument page;
    DocumentFind::findInPage(page, *node, QStringLiteral("\x01"), options);
    int caret = options.backward ? page.characterCount() - 1 : 0;
    DocumentFind finder(model, cache);
    while (out.size() < 40) {
        const int at = kelp::richtext::findText(page, what, caret, -1, options);
        if (at >= 0) {
            out.push_back({int(order.indexOf(node)), at, int(what.size())});
            caret = options.backward ? at : at + 1; // Shift+F3 from the start, F3 one on
            continue;
        }
        const DocumentFind::Hit hit = finder.find(node, what, options, {}, mode);
        if (!hit.node)
            break;
        node = hit.node;
        out.push_back({int(order.indexOf(node)), hit.position, hit.length});
        DocumentFind::findInPage(page, *node, QStringLiteral("\x01"), options);
        caret = options.backward ? hit.position : hit.position + 1;
    }
    return out;
}

} // namespace

// The scan never misses what the editor would show: every run of every corpus page is in
// its scanned text.
TEST(PageTextScan, HoldsEveryRunOfEveryCorpusPage)
{
    KELP_REQUIRE_CORPUS();
    const QStringList files = corpusFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString &path : files) {
        const QByteArray bytes = kelptest::readAll(path);
        QTextDocument doc;
        kelp::richtext::loadPageBytes(doc, bytes);
        const QString scanned = kelp::richtext::scanPageText(bytes);
        for (const QString &run : runsOf(doc))
            ASSERT_TRUE(scanned.contains(run))
                << qPrintable(path) << ": run missing from the scan: " << qPrintable(run.left(80));
    }
}

// Hand-written pages for the reader's rules that decide what is text.
TEST(PageTextScan, FollowsTheReadersRulesForText)
{
    struct Case
    {
        const char *rtf;
        const char *shown; // a run the editor shows, which the scan must hold
        const char *hidden; // text the scan should leave out ("" for none)
    };
    const Case cases[] = {
        // A field shows its result, not its instruction, so "see link" is one run.
        {R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt link}}\par})", "see link",
            "HYPERLINK"},
        // \u with its fallback byte skipped, inside a word.
        {R"({\rtf1\uc1 na\u239?ve\par})", "naïve", "na?ve"},
        // A Western font's byte is not a CP932 lead byte.
        {R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS;}{\f1\fcharset0 Arial;}}\f1 caf\'e9 \f0\'93\'8c\'8b\'9e\par})",
            "café 東京", ""},
        // Unknown starred destinations, pictures and list numbers are not text.
        {R"({\rtf1 a{\*\unknown hidden}b{\pict\wmetafile8 0102}c{\listtext 1.}d\par})", "abcd",
            "hidden"},
        // An object shows its result.
        {R"({\rtf1 x{\object\objemb{\*\objdata 0102}{\result in}}y\par})", "xiny", "0102"},
        // A double-byte character in a font name swallows the ";" after it, so that font
        // never gets its Japanese code page.
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset128 X\xf2;}{\\f1\\fcharset0 "
         "Arial;}}\\f0\\'83\\'6f\\par}",
            "ƒo", "バ"},
        // Escaped braces and backslash are text; a control character is not.
        {"{\\rtf1 a\\{b\\}c\\\\d\x01"
         "e\\par}",
            "a{b}c\\de", ""},
    };
    for (const Case &c : cases) {
        const QByteArray rtf(c.rtf);
        QTextDocument doc;
        kelp::richtext::loadPageBytes(doc, rtf);
        const QString scanned = kelp::richtext::scanPageText(rtf);
        // Pictures and objects take a place of their own in the editor, which no search
        // text matches; the runs either side are what must be found.
        const QString shown = doc.toPlainText().remove(QChar::ObjectReplacementCharacter);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.shown))) << c.rtf;
        EXPECT_TRUE(scanned.contains(QString::fromUtf8(c.shown)))
            << c.rtf << " -> " << qPrintable(scanned);
        if (*c.hidden) {
            EXPECT_FALSE(scanned.contains(QString::fromUtf8(c.hidden))) << c.rtf;
        }
    }
}

class DocumentFindTest : public ::testing::Test
{
protected:
    DocumentModel model;

    TreeNode *add(TreeNode *parent, const char *caption, const char *text)
    {
        TreeNode *n = model.addChild(parent);
        model.setCaption(n, QString::fromUtf8(caption));
        QTextDocument doc;
        doc.setPlainText(QString::fromUtf8(text));
        setPage(n, pageOf(doc));
        return n;
    }
};

TEST_F(DocumentFindTest, WalksInTreeOrderWithoutWrappingAndSearchesCollapsedBranches)
{
    TreeNode *a = add(nullptr, "A", "one two");
    TreeNode *b = add(nullptr, "B", "nothing here");
    TreeNode *c = add(b, "C", "two and two"); // collapsed child
    TreeNode *d = add(nullptr, "D", "last two");
    ASSERT_FALSE(b->isExpanded());

    DocumentFind find(model);
    const QString two = QStringLiteral("two");
    DocumentFind::Hit hit = find.find(a, two, {});
    EXPECT_EQ(hit.node, c);
    EXPECT_EQ(hit.position, 0);
    hit = find.find(c, two, {});
    EXPECT_EQ(hit.node, d);
    EXPECT_EQ(hit.position, 5);
    // No wrap-around past the last or the first node.
    EXPECT_EQ(find.find(d, two, {}).node, nullptr);
    EXPECT_EQ(find.find(a, two, {false, false, true}).node, nullptr);
    // Backward takes the last match of the previous page in tree order.
    hit = find.find(d, two, {false, false, true});
    EXPECT_EQ(hit.node, c);
    EXPECT_EQ(hit.position, 8);
    // Match case and whole word are applied to the loaded page.
    EXPECT_EQ(find.find(a, QStringLiteral("TWO"), {false, true, false}).node, nullptr);
    EXPECT_EQ(find.find(a, QStringLiteral("tw"), {true, false, false}).node, nullptr);
}

TEST_F(DocumentFindTest, SelectsAsManyCharactersAsTheJapaneseTextHas)
{
    TreeNode *a = add(nullptr, "A", "");
    add(nullptr, "B", "ここに東京タワーがある");
    const DocumentFind::Hit hit = DocumentFind(model).find(a, QStringLiteral("東京タワー"), {});
    ASSERT_NE(hit.node, nullptr);
    EXPECT_EQ(hit.position, 3);
    EXPECT_EQ(hit.length, 5);
}

TEST_F(DocumentFindTest, ProgressCanCancelTheWalk)
{
    TreeNode *first = add(nullptr, "A", "");
    for (int i = 0; i < 20; ++i)
        add(nullptr, "N", "nothing");
    add(nullptr, "Z", "needle");
    int calls = 0;
    DocumentFind find(model);
    const DocumentFind::Hit hit
        = find.find(first, QStringLiteral("needle"), {}, [&](int) { return ++calls < 5; });
    EXPECT_EQ(hit.node, nullptr);
    EXPECT_TRUE(find.cancelled());
    EXPECT_EQ(calls, 5);
    EXPECT_NE(find.find(first, QStringLiteral("needle"), {}).node, nullptr);
    EXPECT_FALSE(find.cancelled());
}

// The fast find gives the same hits, in the same order, as loading every page: on made-up
// pages and on every page of the corpus, both directions, every option.
TEST_F(DocumentFindTest, ScanGivesTheSameSequenceAsLoadingEveryPage)
{
    QRandomGenerator rng(20261213);
    for (int i = 0; i < 60; ++i) {
        TreeNode *n = model.addChild(
            i > 0 && rng.bounded(3) == 0 ? model.documentOrder().constLast() : nullptr);
        setPage(n, generatedPage(rng));
    }
    QStringList queries;
    for (const char *w : Words)
        queries << QString::fromUtf8(w);
    queries << QStringLiteral("都 alp") << QStringLiteral("in no page at all");
    if (!kelptest::corpusRoot().isEmpty()) {
        const QStringList files = corpusFiles();
        for (qsizetype i = 0; i < files.size(); ++i) {
            TreeNode *n = model.addChild(nullptr);
            const QByteArray bytes = kelptest::readAll(files[i]);
            setPage(n, bytes);
            // A word of every fourth page as a query: loading every page for each query
            // is what the test pays for.
            if (i % 4 != 0)
                continue;
            QTextDocument doc;
            kelp::richtext::loadPageBytes(doc, bytes);
            const QStringList runs = runsOf(doc);
            for (qsizetype r = runs.size() / 2; r < runs.size(); r = runs.size()) {
                const QString word = runs[r].simplified().section(QLatin1Char(' '), 0, 0);
                if (!word.isEmpty())
                    queries << word.left(12);
            }
        }
    }
    queries.removeDuplicates();
    PageTextCache cache; // shared by every query, as the window keeps it
    // Width and kana folding with the made-up pages' words, which hold both forms.
    const qsizetype foldQueries = qsizetype(std::size(Words));
    for (qsizetype qi = 0; qi < queries.size(); ++qi) {
        const QString &q = queries[qi];
        for (int flags = 0; flags < (qi < foldQueries ? 16 : 8); ++flags) {
            const FindOptions o {
                bool(flags & 1), bool(flags & 2), bool(flags & 4), bool(flags & 8)};
            const auto scanned = findSequence(model, q, o, DocumentFind::Mode::Scan);
            const auto cached = findSequence(model, q, o, DocumentFind::Mode::Scan, &cache);
            const auto loaded = findSequence(model, q, o, DocumentFind::Mode::LoadEvery);
            ASSERT_EQ(scanned.size(), loaded.size()) << qPrintable(q) << " flags " << flags;
            EXPECT_TRUE(scanned == loaded) << qPrintable(q) << " flags " << flags;
            EXPECT_TRUE(cached == loaded) << qPrintable(q) << " flags " << flags;
        }
    }
}

// A page whose content is replaced after a search is scanned anew; a freed node's entry
// goes with the purge.
TEST_F(DocumentFindTest, CachedTextsFollowReplacedPagesAndFreedNodes)
{
    TreeNode *a = add(nullptr, "A", "start");
    TreeNode *b = add(nullptr, "B", "old words");
    PageTextCache cache;
    DocumentFind find(model, &cache);
    EXPECT_EQ(find.find(a, QStringLiteral("fresh"), {}).node, nullptr);
    EXPECT_EQ(cache.size(), 1);

    QTextDocument doc;
    doc.setPlainText(QStringLiteral("fresh words"));
    setPage(b, pageOf(doc));
    EXPECT_EQ(find.find(a, QStringLiteral("fresh"), {}).node, b);
    // Changed in place (a line appended to a plain-text page) is a change as well.
    TreeNode *c = model.addChild(nullptr);
    c->data().content = QList<QByteArray> {"plain"};
    EXPECT_EQ(find.find(a, QStringLiteral("newest"), {}).node, nullptr);
    c->data().content.append("newest");
    EXPECT_EQ(find.find(a, QStringLiteral("newest"), {}).node, c);
    model.deleteNode(c);

    model.deleteNode(b);
    cache.purge(model);
    EXPECT_EQ(cache.size(), 0);
}

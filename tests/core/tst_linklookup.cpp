#include "testutil.h"

#include "core/page/linklookup.h"
#include "core/page/linktarget.h"
#include "core/page/textattributes.h"

#include <QTextCursor>
#include <QTextDocument>

using kelp::richtext::LinkHit;

namespace {

struct LinkCase
{
    const char *text; // '\n' starts a new paragraph
    const char *at; // the position is where this text first begins (after `skip` chars)
    int skip;
    bool found;
    const char *linkText;
};

const LinkCase Cases[] = {
    {"see <nlink>Chapter 2</nlink> now", "Chapter", 0, true, "Chapter 2"},
    {"see <nlink>Chapter 2</nlink> now", "2</nlink>", 0, true, "Chapter 2"},
    {"see <nlink>Chapter 2</nlink> now", "</nlink>", 0, true, "Chapter 2"}, // closing tag's '<'
    {"see <nlink>Chapter 2</nlink> now", "</nlink>", 7, true, "Chapter 2"}, // closing tag's '>'
    {"see <nlink>Chapter 2</nlink> now", " now", 0, false, ""}, // after the link
    {"see <nlink>Chapter 2</nlink> now", "<nlink>", 0, false, ""}, // opening tag
    {"see <nlink>Chapter 2</nlink> now", "<nlink>", 6, false, ""}, // its '>'
    {"see <nlink>Chapter 2</nlink> now", "see", 0, false, ""},
    {"<NLINK>Upper</NLink>", "Upper", 0, true, "Upper"}, // tags ignore case
    {"<nlink></nlink>", "</nlink>", 0, true, ""}, // empty link
    {"<nlink>no end", "no", 0, false, ""},
    {"<nlink>a</nlink>b</nlink>", "b</", 0, false, ""},
    {"<nlink>一つ目</nlink>と<nlink>二つ目</nlink>", "二", 0, true, "二つ目"},
    {"<nlink>一つ目</nlink>と<nlink>二つ目</nlink>", "と", 0, false, ""},
    // the closing tag may stand in the next paragraph when it ends within 100 characters
    {"<nlink>ab\ncd</nlink>", "cd", 0, true, "ab\u2029cd"},
    {"<nlink>ab\ncd</nlink>", "b", 0, true, "ab\u2029cd"},
};

QString linkTextOf(int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(u'あ' + (i % 40));
    return s;
}

} // namespace

TEST(LinkLookup, TableOfPositions)
{
    for (const LinkCase &c : Cases) {
        const QString text = QString::fromUtf8(c.text);
        QTextDocument doc;
        doc.setPlainText(text);
        const int p = int(text.indexOf(QString::fromUtf8(c.at))) + c.skip;
        ASSERT_GE(p, 0) << c.text;
        const std::string label = std::string(c.text) + " @" + std::to_string(p);
        QString raw = text;
        raw.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
        for (const LinkHit &hit :
            {kelp::richtext::linkAt(doc, p), kelp::richtext::linkAt(raw, p)}) {
            EXPECT_EQ(hit.found, c.found) << label;
            if (c.found) {
                EXPECT_EQ(hit.text, QString::fromUtf8(c.linkText)) << label;
            }
        }
    }
}

// The closing tag must end within 100 characters of the opening tag's start: 85
// characters of link text are a link, 86 are not, wherever the position is.
TEST(LinkLookup, HundredCharacterBound)
{
    for (const int length : {84, 85, 86, 200}) {
        const QString text
            = QStringLiteral("前<nlink>") + linkTextOf(length) + QStringLiteral("</nlink>後");
        QTextDocument doc;
        doc.setPlainText(text);
        for (const int p : {8, 8 + length / 2, 8 + length, 8 + length + 7}) {
            const LinkHit hit = kelp::richtext::linkAt(doc, p);
            EXPECT_EQ(hit.found, length <= 85) << length << " @" << p;
            if (hit.found) {
                EXPECT_EQ(hit.text, linkTextOf(length));
                EXPECT_EQ(hit.open, 1);
                EXPECT_EQ(hit.close, 8 + length);
            }
        }
    }
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("abc"));
    EXPECT_FALSE(kelp::richtext::linkAt(doc, -1).found);
    EXPECT_FALSE(kelp::richtext::linkAt(doc, 99).found);
}

// A link far back in a long page is still found, and a page without tags answers at once.
TEST(LinkLookup, LongPages)
{
    QString text = QStringLiteral("<nlink>");
    for (int i = 0; i < 5; ++i)
        text += QStringLiteral("x\n");
    text += QStringLiteral("</nlink>");
    for (int i = 0; i < 50000; ++i)
        text += QStringLiteral("\n本文の段落");
    QTextDocument doc;
    doc.setPlainText(text);
    EXPECT_FALSE(kelp::richtext::linkAt(doc, 3).found); // inside the opening tag
    EXPECT_TRUE(kelp::richtext::linkAt(doc, 15).found); // four paragraphs after it
    EXPECT_FALSE(kelp::richtext::linkAt(doc, doc.characterCount() - 1).found);
}

TEST(LinkLookup, InsertLinkAroundSelectionAndAtCaret)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontWeight(QFont::Bold);
    red.setFontPointSize(14);
    red.setProperty(QTextFormat::FontFamilies, QStringList(QStringLiteral("ＭＳ 明朝")));
    c.insertText(QStringLiteral("行き先は目次です"), red);

    // "目次" selected.
    c.setPosition(4);
    c.setPosition(6, QTextCursor::KeepAnchor);
    kelp::richtext::insertLink(c);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("行き先は<nlink>目次</nlink>です"));
    EXPECT_EQ(c.selectionStart(), 11);
    EXPECT_EQ(c.selectedText(), QStringLiteral("目次"));
    const auto link = kelp::richtext::charAttributesAt(doc, 11);
    EXPECT_EQ(link.color, QColor(0, 0, 255));
    EXPECT_TRUE(link.underline);
    EXPECT_FALSE(link.bold);
    EXPECT_EQ(link.face, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(link.size, 14);
    // The tags took the format at their insertion points: the text's red bold.
    for (const int tagPosition : {4, 13}) {
        const auto tag = kelp::richtext::charAttributesAt(doc, tagPosition);
        EXPECT_EQ(tag.color, QColor(255, 0, 0)) << tagPosition;
        EXPECT_TRUE(tag.bold) << tagPosition;
    }
    EXPECT_TRUE(kelp::richtext::linkAt(doc, 12).found);
    // One undo step takes it all back.
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("行き先は目次です"));

    // Empty selection: the caret between the tags, typing blue underlined text.
    c.setPosition(doc.characterCount() - 1);
    kelp::richtext::insertLink(c);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("行き先は目次です<nlink></nlink>"));
    EXPECT_EQ(c.position(), 15);
    c.insertText(QStringLiteral("索引"));
    EXPECT_EQ(kelp::richtext::linkAt(doc, 16).text, QStringLiteral("索引"));
    const auto typed = kelp::richtext::charAttributesAt(doc, 15);
    EXPECT_EQ(typed.color, QColor(0, 0, 255));
    EXPECT_TRUE(typed.underline);
}

// A link that names no node: URLs open as themselves, other texts as files beside the
// document; nothing that would run is ever opened.
TEST(LinkLookup, ExternalTargetsOpenOrAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    const QString script = folder + QStringLiteral("/tool");
    ASSERT_TRUE(kelptest::writeAll(script, "#!/bin/sh\n"));
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(kelptest::writeAll(folder + QStringLiteral("/plain.txt"), "text"));
    QFile::setPermissions(folder + QStringLiteral("/plain.txt"), QFileDevice::ReadOwner);
    using kelp::richtext::ExternalLink;
    struct Case
    {
        QString text;
        ExternalLink::Kind kind;
        QString url; // expected URL for Open
    };
    const Case cases[] = {
        {"https://example.org/a?b=c", ExternalLink::Open, "https://example.org/a?b=c"},
        {"mailto:someone@example.org", ExternalLink::Open, "mailto:someone@example.org"},
        {"memo.txt", ExternalLink::Open, QUrl::fromLocalFile(folder + "/memo.txt").toString()},
        {"sub\\資料.pdf", ExternalLink::Open,
            QUrl::fromLocalFile(folder + "/sub/資料.pdf").toString()},
        {folder + "/plain.txt", ExternalLink::Open,
            QUrl::fromLocalFile(folder + "/plain.txt").toString()},
        {"JavaScript:alert(1)", ExternalLink::Refused, ""},
        {"data:text/html,<script>x</script>", ExternalLink::Refused, ""},
        {"setup.EXE", ExternalLink::Refused, ""},
        {"run.desktop", ExternalLink::Refused, ""},
        {"tool", ExternalLink::Refused, ""}, // executable bit, no extension
        {"file://" + script, ExternalLink::Refused, ""},
        {"   ", ExternalLink::Empty, ""},
    };
    for (const Case &c : cases) {
        const ExternalLink link = kelp::richtext::externalLink(c.text, folder);
        EXPECT_EQ(link.kind, c.kind) << qPrintable(c.text);
        if (c.kind == ExternalLink::Open) {
            EXPECT_EQ(link.url.toString(), c.url) << qPrintable(c.text);
        }
        if (c.kind == ExternalLink::Refused) {
            EXPECT_FALSE(link.shown.isEmpty()) << qPrintable(c.text);
        }
    }
}

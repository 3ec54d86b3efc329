/*
 * Checks the HTML export of a page. PageHtmlConverter turns a QTextDocument into a list of
 * strings: the head with the escaped title, one item per run of paragraphs or per list, then the
 * closing tags. Tests compare that list whole against lists built with items(), Head and
 * FontSpan10. Page builds the documents, and convert() runs the converter with a picture callback
 * that can record what it is given. The rest covers colour names, which link targets count as
 * safe, CP932 bytes with numeric references, and writing a page with its JPEG pictures to disk,
 * including a folder that cannot be written.
 */
#include "testutil.h"

#include "core/export/htmlcolors.h"
#include "core/export/htmlconverter.h"
#include "core/export/htmltext.h"
#include "core/export/jpegwriter.h"
#include "core/export/pagehtml.h"
#include "core/model/documentmodel.h"
#include "core/page/pagecontent.h"
#include "core/page/paragraphattributes.h"
#include "core/system/cp932.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/stat.h>

using namespace kelp;
using namespace kelp::html;

namespace {

// Gothic is the default face of every Page, so FontSpan10 (black, 10pt) is the span the converter
// writes around unformatted text.
const QString Gothic = QStringLiteral("ＭＳ ゴシック");
const QString FontSpan10 = QStringLiteral(
    "<span style=\"font-family: 'ＭＳ ゴシック'; color: black; font-size: 10pt; \">");
const QString Head = QStringLiteral(
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
    "<html lang=\"ja\">\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"content-type\" content=\"text/html;charset=Shift_JIS\">\r\n"
    "<meta http-equiv=\"content-style-type\" content=\"text/css\">\r\n"
    "<title>%1</title>\r\n"
    "</head>\r\n"
    "<body>\r\n");

// The cursor moves forward with each insert, and text() and paragraph() return the page so that
// calls chain in reading order.
struct Page
{
    QTextDocument doc;
    QTextCursor cursor {&doc};

    Page() { doc.setDefaultFont(QFont(Gothic, 10)); }
    // By default the format names the same face as the page, so plain text matches FontSpan10.
    Page &text(const QString &t,
        const QTextCharFormat &f = kelptest::face(QStringLiteral("ＭＳ ゴシック")))
    {
        cursor.insertText(t, f);
        return *this;
    }
    Page &paragraph()
    {
        cursor.insertBlock();
        return *this;
    }
};

// Names and objects, in the order the converter hands the pictures to the callback.
struct Recorded
{
    QStringList names;
    QList<richtext::EmbeddedObject> objects;
};

// The callback returns true for every picture, so pictures never stop the conversion; without a
// Recorded it only accepts. The base name "page" gives picture names such as page-00001.jpg. Any
// error text fails the calling test, but the items are still returned for comparison.
QStringList convert(const QTextDocument &doc, const QString &title = QStringLiteral("t"),
    const NodeNumberLookup &lookup = {}, Recorded *pictures = nullptr)
{
    PageHtmlConverter converter(
        lookup, [pictures](const richtext::EmbeddedObject &object, const QString &name, QString *) {
            if (pictures) {
                pictures->names << name;
                pictures->objects << object;
            }
            return true;
        });
    QString error;
    const QStringList items = converter.convert(doc, title, QStringLiteral("page"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return items;
}

// Same shape as the converter's result. An empty middle gives the two items of an empty page.
QStringList items(std::initializer_list<QString> middle, const QString &title = QStringLiteral("t"))
{
    QStringList out {Head.arg(title)};
    for (const QString &m : middle)
        out << m;
    out << QStringLiteral("</body></html>");
    return out;
}

// The format is taken by value, so the caller's format stays as it was and only the copy is
// changed and returned.
QTextCharFormat withFlags(QTextCharFormat f, std::function<void(QTextCharFormat &)> change)
{
    change(f);
    return f;
}

} // namespace

TEST(PageHtml, EmptyPageGivesTheHeadAndTheEndOnly)
{
    QTextDocument empty;
    EXPECT_EQ(convert(empty), items({}));

    // The title is text of the head: markup in a caption must not become markup.
    EXPECT_EQ(convert(empty, QStringLiteral("A&B<1>\"</title><script>")),
        items({}, QStringLiteral("A&amp;B&lt;1&gt;&quot;&lt;/title&gt;&lt;script&gt;")));
}

TEST(PageHtml, ParagraphsShareOneElementWhileTheAlignmentHolds)
{
    Page p;
    // Both paragraphs sit in one p and one font span, each closed by <br> and CRLF; the ampersand
    // and the angle brackets of the text are escaped.
    p.text(QStringLiteral("一段目 & <b>")).paragraph().text(QStringLiteral("二段目"));
    EXPECT_EQ(convert(p.doc),
        items({QStringLiteral("<p style=\"text-align: left;\">\r\n") + FontSpan10
                + QStringLiteral("一段目 &amp; &lt;b&gt;<br>\r\n二段目<br>\r\n</span>"),
            QStringLiteral("</p>\r\n")}));

    // Centred, right and justified paragraphs each open their own element; the first
    // paragraph opens one whatever its alignment.
    Page q;
    q.text(QStringLiteral("c"))
        .paragraph()
        .text(QStringLiteral("r"))
        .paragraph()
        .text(QStringLiteral("j"));
    QTextCursor c(&q.doc);
    // Each paragraph's alignment differs from the one before it, so three p items come out, each
    // with its own font span.
    richtext::setAlignment(QTextCursor(q.doc.findBlockByNumber(0)), richtext::Alignment::Center);
    richtext::setAlignment(QTextCursor(q.doc.findBlockByNumber(1)), richtext::Alignment::Right);
    richtext::setAlignment(QTextCursor(q.doc.findBlockByNumber(2)), richtext::Alignment::Justify);
    EXPECT_EQ(convert(q.doc),
        items({QStringLiteral("<p style=\"text-align: center;\">\r\n") + FontSpan10
                + QStringLiteral("c<br>\r\n</span>"),
            QStringLiteral("</p>\r\n"),
            QStringLiteral("<p style=\"text-align: right;\">\r\n") + FontSpan10
                + QStringLiteral("r<br>\r\n</span>"),
            QStringLiteral("</p>\r\n"),
            QStringLiteral("<p style=\"text-align: justify;\">\r\n") + FontSpan10
                + QStringLiteral("j<br>\r\n</span>"),
            QStringLiteral("</p>\r\n")}));
}

TEST(PageHtml, ListsOpenCloseAndSwitch)
{
    Page p;
    p.text(QStringLiteral("前"))
        .paragraph()
        .text(QStringLiteral("点1"))
        .paragraph()
        .text(QStringLiteral("点2"));
    p.paragraph().text(QStringLiteral("番1")).paragraph().text(QStringLiteral("後"));
    // The anchor in block 1 and the position at the start of block 2 cover both paragraphs, so
    // both become bullets. Block 3 alone gets arabic numbers.
    QTextCursor bullets(p.doc.findBlockByNumber(1));
    bullets.setPosition(p.doc.findBlockByNumber(2).position(), QTextCursor::KeepAnchor);
    richtext::setNumbering(bullets, richtext::NumberingKind::Bullet);
    richtext::setNumbering(
        QTextCursor(p.doc.findBlockByNumber(3)), richtext::NumberingKind::Arabic);

    // The bullet run and the numbered run become separate items, ul then ol, with one li per
    // paragraph and no <br> inside an entry.
    EXPECT_EQ(convert(p.doc),
        items({QStringLiteral("<p style=\"text-align: left;\">\r\n") + FontSpan10
                + QStringLiteral("前<br>\r\n</span>"),
            QStringLiteral("</p>\r\n"),
            QStringLiteral("<ul>\r\n<li>") + FontSpan10 + QStringLiteral("点1</span></li>\r\n<li>")
                + FontSpan10 + QStringLiteral("点2</span></li>\r\n</ul>\r\n"),
            QStringLiteral("<ol>\r\n<li>") + FontSpan10
                + QStringLiteral("番1</span></li>\r\n</ol>\r\n"),
            // After a list the paragraph opens its element again, so a centred or right
            // paragraph there keeps its alignment.
            QStringLiteral("<p style=\"text-align: left;\">\r\n") + FontSpan10
                + QStringLiteral("後<br>\r\n</span>"),
            QStringLiteral("</p>\r\n")}));

    // Letters and roman numerals are ordered lists of their type; a list that starts
    // further on keeps its first number.
    Page r;
    r.text(QStringLiteral("a")).paragraph().text(QStringLiteral("i"));
    richtext::setNumbering(
        QTextCursor(r.doc.findBlockByNumber(0)), richtext::NumberingKind::LowerLetter, 3);
    richtext::setNumbering(
        QTextCursor(r.doc.findBlockByNumber(1)), richtext::NumberingKind::UpperRoman);
    const QStringList lettered = convert(r.doc);
    // Head, the two lists, and the end: four items.
    ASSERT_EQ(lettered.size(), 4);
    EXPECT_TRUE(lettered[1].startsWith(QStringLiteral("<ol type=\"a\" start=\"3\">\r\n<li>")))
        << lettered[1].toStdString();
    EXPECT_TRUE(lettered[1].endsWith(QStringLiteral("</ol>\r\n")));
    EXPECT_TRUE(lettered[2].startsWith(QStringLiteral("<ol type=\"I\">\r\n<li>")));
}

TEST(PageHtml, LineBreaksAndTrailingControlCharacters)
{
    const QChar br(QChar::LineSeparator);
    Page p;
    // The tab at the end of the first paragraph is dropped, while the one inside the second stays.
    // The line separator becomes <br> and CRLF, just like a paragraph end.
    p.text(QStringLiteral("上") + br + QStringLiteral("下\t"))
        .paragraph()
        .text(QStringLiteral("中\t央"));
    EXPECT_EQ(convert(p.doc),
        items({QStringLiteral("<p style=\"text-align: left;\">\r\n") + FontSpan10
                + QStringLiteral("上<br>\r\n下<br>\r\n中\t央<br>\r\n</span>"),
            QStringLiteral("</p>\r\n")}));

    // In a list a line break starts a new entry.
    Page l;
    l.text(QStringLiteral("一") + br + QStringLiteral("二"));
    // The cursor sits at the start of the single paragraph, so that whole paragraph becomes the
    // list.
    richtext::setNumbering(QTextCursor(&l.doc), richtext::NumberingKind::Bullet);
    EXPECT_EQ(convert(l.doc),
        items(
            {QStringLiteral("<ul>\r\n<li>") + FontSpan10 + QStringLiteral("一</span></li>\r\n<li>")
                + FontSpan10 + QStringLiteral("二</span></li>\r\n</ul>\r\n")}));
}

TEST(PageHtml, SpansFollowTheCharacterAttributes)
{
    const QTextCharFormat plain = kelptest::face(Gothic);
    const QTextCharFormat bold
        = withFlags(plain, [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); });
    const QTextCharFormat all = withFlags(bold, [](QTextCharFormat &f) {
        f.setFontItalic(true);
        f.setFontUnderline(true);
        f.setFontStrikeOut(true);
        f.setForeground(QColor(255, 128, 0));
    });
    const QTextCharFormat super = withFlags(plain,
        [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    const QTextCharFormat sub11 = withFlags(kelptest::face(Gothic, 11),
        [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
    // A face name holding a quote, an apostrophe, a backslash and '<', at 12.7pt, which the span
    // writes as 12pt.
    const QTextCharFormat quoted = kelptest::face(QStringLiteral("x\"'\\<y"), 12.7);

    Page p;
    p.text(QStringLiteral("a"), plain)
        .text(QStringLiteral("b"), bold)
        .text(QStringLiteral("c"), plain);
    p.text(QStringLiteral("d"), all)
        .text(QStringLiteral("e"), super)
        .text(QStringLiteral("f"), sub11);
    p.text(QStringLiteral("g"), quoted);
    // Each run gets its own font span, even when the face is the same. Bold, italic, underline and
    // strike each open a nested span inside it, in that order, and the colour goes into the font
    // span as #FF8000. Super and sub wrap a smaller font span in a vertical-align span: 10pt gives
    // 7pt and 11pt gives 8pt.
    const QString bStart = QStringLiteral("<span style=\"font-weight: bold;\">");
    EXPECT_EQ(convert(p.doc)[1],
        QStringLiteral("<p style=\"text-align: left;\">\r\n") + FontSpan10
            + QStringLiteral("a</span>") + FontSpan10 + bStart + QStringLiteral("b</span></span>")
            + FontSpan10 + QStringLiteral("c</span>")
            + QStringLiteral(
                "<span style=\"font-family: 'ＭＳ ゴシック'; color: #FF8000; font-size: "
                "10pt; \">")
            + bStart
            + QStringLiteral("<span style=\"font-style: italic;\"><span style=\"text-decoration: "
                             "underline;\"><span style=\"text-decoration: line-through;\">d")
            + QStringLiteral("</span></span></span></span></span>")
            + QStringLiteral("<span style=\"vertical-align: super\"><span style=\"font-family: "
                             "'ＭＳ ゴシック'; color: black; font-size: 7pt; \">e</span></span>")
            + QStringLiteral("<span style=\"vertical-align: sub\"><span style=\"font-family: "
                             "'ＭＳ ゴシック'; color: black; font-size: 8pt; \">f</span></span>")
            // A face name can never leave its CSS string or the attribute.
            + QStringLiteral("<span style=\"font-family: 'x&quot;\\'\\\\&lt;y'; color: black; "
                             "font-size: 12pt; \">g<br>\r\n</span>"));
}

TEST(PageHtml, ColourNames)
{
    const struct
    {
        QColor color;
        const char *text;
    } rows[] = {
        {QColor(), "black"},
        {QColor(0, 0, 0), "black"},
        {QColor(255, 255, 255), "white"},
        {QColor(0, 128, 0), "green"},
        {QColor(192, 192, 192), "silver"},
        {QColor(0, 0, 128), "navy"},
        {QColor(255, 128, 0), "#FF8000"},
        {QColor(1, 2, 171), "#0102AB"},
    };
    // An invalid colour reads as black. Colours with a CSS name give the name; the others give #
    // and two upper-case hex digits per channel, for example (1, 2, 171) gives #0102AB.
    for (const auto &row : rows)
        EXPECT_EQ(colorText(row.color), QLatin1String(row.text)) << row.text;
}

TEST(PageHtml, PageLinks)
{
    const QHash<QString, int> captions {
        {QStringLiteral("Chapter"), 3}, {QStringLiteral("A&B<\"x\">"), 7}};
    // QHash::value returns 0 for a caption that is not in the table, and the rows show such a link
    // pointing at its own text.
    const NodeNumberLookup lookup = [&](const QString &c) { return captions.value(c); };
    const QString tail = QStringLiteral("<br>\r\n</span>");
    const struct
    {
        const char *page;
        // A known caption gives ./ plus its number in five digits, so 3 gives ./00003.htm. An
        // opening tag matches in any case, an empty link gets an empty href, and a tag with no end
        // stays escaped text.
        const char *html; // after the font span
    } rows[] = {
        {"see <nlink>Chapter</nlink>.", "see <a href=\"./00003.htm\">Chapter</a>."},
        {"<NLINK>Chapter</nlink>", "<a href=\"./00003.htm\">Chapter</a>"},
        {"<nlink>A&B<\"x\"></nlink>", "<a href=\"./00007.htm\">A&amp;B&lt;&quot;x&quot;&gt;</a>"},
        {"<nlink>none</nlink>", "<a href=\"none\">none</a>"},
        {"<nlink>https://e.jp/?a=1&b=\"2\"</nlink>",
            "<a "
            "href=\"https://e.jp/?a=1&amp;b=&quot;2&quot;\">https://e.jp/?a=1&amp;b=&quot;2&quot;</"
            "a>"},
        {"<nlink>mailto:a@b.jp</nlink>", "<a href=\"mailto:a@b.jp\">mailto:a@b.jp</a>"},
        // Any other scheme stays visible text: no script runs from an exported page.
        {"<nlink>javascript:alert(1)</nlink>", "&lt;nlink&gt;javascript:alert(1)&lt;/nlink&gt;"},
        {"<nlink> JavaScript:x</nlink>", "&lt;nlink&gt; JavaScript:x&lt;/nlink&gt;"},
        {"<nlink>data:text/html,<b></nlink>",
            "&lt;nlink&gt;data:text/html,&lt;b&gt;&lt;/nlink&gt;"},
        {"<nlink></nlink>x", "<a href=\"\"></a>x"},
        {"<nlink>a</nlink><nlink>Chapter</nlink>",
            "<a href=\"a\">a</a><a href=\"./00003.htm\">Chapter</a>"},
        {"<nlink>no end", "&lt;nlink&gt;no end"},
    };
    for (const auto &row : rows) {
        Page p;
        p.text(QString::fromUtf8(row.page));
        const QStringList out = convert(p.doc, QStringLiteral("t"), lookup);
        // Head, the paragraph, the closing p, and the end.
        ASSERT_EQ(out.size(), 4) << row.page;
        EXPECT_EQ(out[1],
            QStringLiteral("<p style=\"text-align: left;\">\r\n") + FontSpan10
                + QString::fromUtf8(row.html) + tail)
            << row.page;
    }
}

TEST(PageHtml, LinkMarkupInItsOwnFormatLeavesNoStraySpan)
{
    // The editor gives the link text its own colour; tags formatted unlike the text before
    // them must not leave half of a span behind when the markup is dropped.
    const QTextCharFormat blue = withFlags(
        kelptest::face(Gothic), [](QTextCharFormat &f) { f.setForeground(QColor(0, 0, 255)); });
    // Only the link text and its tags carry the blue format; x and y around it are plain.
    Page p;
    p.text(QStringLiteral("x"))
        .text(QStringLiteral("<nlink>Chapter</nlink>"), blue)
        .text(QStringLiteral("y"));
    const QStringList out = convert(
        p.doc, QStringLiteral("t"), [](const QString &c) { return c == u"Chapter" ? 2 : 0; });
    EXPECT_EQ(out[1],
        QStringLiteral("<p style=\"text-align: left;\">\r\n") + FontSpan10
            + QStringLiteral("x</span><span style=\"font-family: 'ＭＳ ゴシック'; color: blue; "
                             "font-size: 10pt; \"><a href=\"./00002.htm\">Chapter</a></span>")
            + FontSpan10 + QStringLiteral("y<br>\r\n</span>"));
}

TEST(PageHtml, SafeLinkTargets)
{
    const struct
    {
        const char *text;
        bool safe;
    } rows[] = {
        {"Chapter", true},
        {"sub/page.htm", true},
        {"http://a.jp", true},
        {"HTTPS://a.jp", true},
        {"file:///tmp/a", true},
        {"mailto:x@y", true},
        {"12:30", true}, // a digit cannot start a scheme
        {"javascript:x", false},
        {"  java\tscript:x", false},
        {"\x01vbscript:x", false},
        {"data:x", false},
        {"C:\\doc\\a.txt", false},
    };
    // A target counts as unsafe when a scheme other than the allowed ones comes first, even after
    // spaces, tabs or a control character. A drive letter such as C: counts as a scheme, but text
    // that starts with a digit does not.
    for (const auto &row : rows)
        EXPECT_EQ(isSafeLinkTarget(QString::fromUtf8(row.text)), row.safe) << row.text;
}

TEST(PageHtml, BytesAreCp932WithReferencesForTheRest)
{
    EXPECT_EQ(encodeHtml(u"日本語abc"), kelptest::sjis("日本語abc"));
    // The euro sign and an emoji have no CP932 code; "①" (an NEC extension) has one.
    EXPECT_EQ(encodeHtml(QString::fromUtf8("①€x😀")),
        kelptest::sjis("①") + QByteArray("&#8364;x&#128512;"));
    const QChar lone(char16_t(0xD800));
    // An unpaired high surrogate is written as reference 65533, and the text after it goes on as
    // usual.
    EXPECT_EQ(encodeHtml(QString(QString(lone) + QStringLiteral("a"))), QByteArray("&#65533;a"));
}

TEST(PageHtml, PicturesAreNumberedAndNamedAfterThePage)
{
    // Both copies of the same image are numbered in insertion order, and the alt text repeats the
    // file name. The callback receives the picture itself, so its size is still 5 by 4.
    Page p;
    QImage red(5, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    p.text(QStringLiteral("a"));
    p.cursor.insertImage(red);
    p.cursor.insertImage(red);
    Recorded pictures;
    const QStringList out = convert(p.doc, QStringLiteral("t"), {}, &pictures);
    EXPECT_EQ(pictures.names,
        (QStringList {QStringLiteral("page-00001.jpg"), QStringLiteral("page-00002.jpg")}));
    EXPECT_EQ(out[1],
        QStringLiteral("<p style=\"text-align: left;\">\r\n") + FontSpan10
            + QStringLiteral(
                "a<img src=\"./page-00001.jpg\" alt=\"page-00001.jpg\">"
                "<img src=\"./page-00002.jpg\" alt=\"page-00002.jpg\"><br>\r\n</span>"));
    ASSERT_EQ(pictures.objects.size(), 2);
    EXPECT_EQ(pictures.objects[0].picture.size(), QSize(5, 4));
}

namespace {

bool isBaselineJpeg(const QByteArray &bytes)
{
    // SOF0 marks baseline; progressive files carry SOF2 instead.
    return bytes.startsWith("\xFF\xD8") && bytes.contains(QByteArray("\xFF\xC0", 2))
        && !bytes.contains(QByteArray("\xFF\xC2", 2));
}

// The format is forced to JPEG whatever the file name says, and a failed read gives a null image.
QImage readJpeg(const QString &path)
{
    QImageReader reader(path, "jpeg");
    return reader.read();
}

} // namespace

TEST(PageHtml, WritesPicturesBesideThePageAndThePageLast)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A picture with transparent parts, one that cannot be decoded, an ordinary one.
    const QByteArray rtf
        = "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fmodern\\fcharset128 "
          "\\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\\f0\\fs20 "
          "x{\\pict\\pngblip\\picw2\\pich2\\picwgoal300\\pichgoal150 "
        +
        [] {
            // A 16 by 8 PNG whose left 8 columns are opaque blue and whose right half stays
            // transparent; its hex text is placed inside the pngblip group.
            QImage img(16, 8, QImage::Format_ARGB32);
            img.fill(Qt::transparent);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    img.setPixel(x, y, qRgba(0, 0, 255, 255));
            QByteArray png;
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "PNG");
            return png.toHex();
        }()
        + "}{\\pict\\pngblip\\picwgoal600\\pichgoal300 0badc0ffee}y\\par}";
    QTextDocument doc;
    // The picture names come from the file name note.htm, so they are note-00001.jpg and
    // note-00002.jpg.
    loadWorkingCopy(doc, rtf, QFont(Gothic, 10));
    const QString path = dir.filePath(QStringLiteral("note.htm"));
    QString error;
    ASSERT_TRUE(writePageHtml(doc, QStringLiteral("ノート"), path, {}, &error))
        << error.toStdString();

    const QByteArray html = kelptest::readAll(path);
    EXPECT_TRUE(html.contains("<img src=\"./note-00001.jpg\" alt=\"note-00001.jpg\">"
                              "<img src=\"./note-00002.jpg\" alt=\"note-00002.jpg\">"));
    EXPECT_TRUE(html.contains(kelptest::sjis("<title>ノート</title>")));
    EXPECT_TRUE(html.endsWith("</body></html>\r\n"));

    const QByteArray first = kelptest::readAll(dir.filePath(QStringLiteral("note-00001.jpg")));
    EXPECT_TRUE(isBaselineJpeg(first));
    // Column 13 lies in the transparent half and column 2 in the opaque blue half.
    const QImage transparent = readJpeg(dir.filePath(QStringLiteral("note-00001.jpg")));
    ASSERT_EQ(transparent.size(), QSize(16, 8));
    // Transparent parts show white, the opaque ones their colour (JPEG is not exact).
    EXPECT_GT(qRed(transparent.pixel(13, 4)), 235);
    EXPECT_GT(qBlue(transparent.pixel(2, 4)), 200);
    EXPECT_LT(qRed(transparent.pixel(2, 4)), 40);

    // The undecodable picture: a grey frame of its shown size (600 x 300 twips = 40 x 20).
    const QImage frame = readJpeg(dir.filePath(QStringLiteral("note-00002.jpg")));
    ASSERT_EQ(frame.size(), QSize(40, 20));
    // The middle of the frame is a light grey and its edge a darker one; the wide tolerances allow
    // for JPEG loss.
    EXPECT_NEAR(qGray(frame.pixel(20, 10)), 0xE0, 8);
    EXPECT_NEAR(qGray(frame.pixel(0, 10)), 0x80, 24);
}

TEST(PageHtml, AFolderThatCannotBeWrittenStopsBeforeThePage)
{
    // Root can write into a read-only folder, so the failure this test needs would not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Page p;
    p.text(QStringLiteral("a"));
    p.cursor.insertImage(QImage(2, 2, QImage::Format_RGB32));
    // The folder is made read-only before writing and opened again afterwards, so the temporary
    // folder can still be removed.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    QString error;
    const QString path = dir.filePath(QStringLiteral("p.htm"));
    EXPECT_FALSE(writePageHtml(p.doc, QStringLiteral("t"), path, {}, &error));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // The error names the picture that could not be written. Neither the page nor any other file
    // is left behind, because the pictures are written before the page.
    EXPECT_TRUE(error.contains(QStringLiteral("p-00001.jpg"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

TEST(PageHtml, PageExportNumbersLinksOverTheTree)
{
    DocumentModel model;
    // Two nodes carry the caption 目次, A's child and a second top-level node, while A has a caption
    // of its own.
    TreeNode *a = model.addChild(nullptr);
    model.setCaption(a, QStringLiteral("A"));
    model.setCaption(model.addChild(a), QStringLiteral("目次"));
    model.setCaption(model.addChild(nullptr), QStringLiteral("目次"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QString error;
    ASSERT_TRUE(
        exportPageHtml(kelptest::sjis("{\\rtf1\\ansi\\ansicpg932 <nlink>目次</nlink>\\par}"),
            QFont(Gothic, 10), QStringLiteral("A"), path, model, &error))
        << error.toStdString();
    // The link to 目次 must resolve to a single five-digit number, 2, over the numbering of the
    // whole tree.
    EXPECT_TRUE(
        kelptest::readAll(path).contains(kelptest::sjis("<a href=\"./00002.htm\">目次</a>")))
        << kelp::cp932::toUnicode(kelptest::readAll(path)).toStdString();
}

// Every RTF file of the shared corpus (files written by other programs) must load; where
// the corpus has an expected text, our plain text must match it.
#include "testutil.h"

#include <functional>

#include <QDir>
#include <QRegularExpression>
#include <QTextDocument>
#include <QXmlStreamReader>

#include "core/rtf/rtfreader.h"

using namespace kelp;

namespace {

QString corpusDir()
{
    return kelptest::corpusPath(QStringLiteral("rtf"));
}

QString readText(const QString &path)
{
    QString s = QString::fromUtf8(kelptest::readAll(path));
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

// Expected texts come from converters with their own conventions for paragraph ends,
// table cells and blank lines; what we compare is the words and their order: every run of
// white space (line ends, tabs, no-break spaces, the object replacement character of a
// picture) counts as one blank.
QString normalized(QString s)
{
    s.replace(QChar(0xFFFC), QLatin1Char(' '));
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    s.replace(QChar::LineSeparator, QLatin1Char(' '));
    s.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return s.replace(blanks, QStringLiteral(" ")).trimmed();
}

QString ourText(const QString &rtfPath)
{
    QTextDocument doc;
    richtext::readRtf(doc, kelptest::readAll(rtfPath));
    return doc.toPlainText();
}

// The decoded text of rtfparserkit's event stream: the characters outside the groups that
// hold no page text, with \par, \line and \tab as white space.
QString xmlText(const QString &path)
{
    static const QStringList skipped = {QStringLiteral("fonttbl"), QStringLiteral("colortbl"),
        QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict"),
        QStringLiteral("fldinst"), QStringLiteral("pntext"), QStringLiteral("listtext")};
    QXmlStreamReader xml(kelptest::readAll(path));
    QList<bool> skip = {false};
    bool firstInGroup = false;
    QString out;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (name == QLatin1String("group")) {
                skip.append(skip.last());
                firstInGroup = true;
            } else if (name == QLatin1String("command")) {
                const QString word = xml.attributes().value(QLatin1String("name")).toString();
                // optional="true" marks a word after "\*".
                if (firstInGroup
                    && (skipped.contains(word)
                        || xml.attributes().value(QLatin1String("optional"))
                            == QLatin1String("true")))
                    skip.last() = true;
                firstInGroup = false;
                if (!skip.last()
                    && (word == QLatin1String("par") || word == QLatin1String("line")
                        || word == QLatin1String("tab") || word == QLatin1String("cell")))
                    out += QLatin1Char('\n');
            } else if (name == QLatin1String("chars")) {
                const QString text = xml.readElementText();
                if (!skip.last())
                    out += text;
                firstInGroup = false;
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("group")) {
            if (skip.size() > 1)
                skip.removeLast();
            firstInGroup = false;
        }
    }
    return out;
}

// Accepted differences between an expected text and ours, by the converter that wrote the
// expected text. Each is a convention of that converter's plain-text output, not a
// difference in what the page holds.
struct Convention
{
    const char *prefix;
    std::function<QString(QString)> adjust; // applied to the expected text
    bool ours = false; // applied to our text too
};

const Convention kConventions[] = {
    // striprtf ends every table cell with "|"; our plain text separates cells with white
    // space (the page's plain text, by the engine's own rule, ends a cell with a tab).
    // A "|" of the text itself cannot be told from a cell end, so both sides lose them.
    {"striprtf__", [](QString s) { return s.replace(QLatin1Char('|'), QLatin1Char(' ')); }, true},
    // striprtf prints a hyperlink field as its result followed by ("target"); a page shows
    // the result only and keeps the instruction as a format property of the result.
    {"striprtf__",
        [](QString s) {
            static const QRegularExpression link(QStringLiteral("\\(\"[^\"]*\"\\)"));
            return s.remove(link);
        }},
};

} // namespace

TEST(RtfCorpus, EveryFileLoads)
{
    KELP_REQUIRE_CORPUS();
    const QStringList files = QDir(corpusDir()).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_GE(files.size(), 40) << "corpus not found at " << corpusDir().toStdString();
    for (const QString &f : files) {
        QTextDocument doc;
        richtext::readRtf(doc, kelptest::readAll(corpusDir() + QLatin1Char('/') + f));
        // Every file of the corpus has some text or a picture.
        EXPECT_FALSE(doc.isEmpty()) << f.toStdString();
    }
}

TEST(RtfCorpus, TextMatchesExpectedText)
{
    KELP_REQUIRE_CORPUS();
    const QDir dir(corpusDir());
    for (const QString &txt : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        if (txt.endsWith(QLatin1String(".contains.txt")))
            continue;
        const QString base = txt.chopped(4);
        QString ours = ourText(dir.filePath(base + QStringLiteral(".rtf")));
        QString expected = readText(dir.filePath(txt));
        for (const Convention &c : kConventions) {
            if (!base.startsWith(QLatin1String(c.prefix)))
                continue;
            expected = c.adjust(expected);
            if (c.ours)
                ours = c.adjust(ours);
        }
        EXPECT_EQ(normalized(ours), normalized(expected)) << base.toStdString();
    }
}

TEST(RtfCorpus, TextMatchesDecodedEventStream)
{
    KELP_REQUIRE_CORPUS();
    const QDir dir(corpusDir());
    for (const QString &xml : dir.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        const QString base = xml.chopped(4);
        const QString ours = normalized(ourText(dir.filePath(base + QStringLiteral(".rtf"))));
        const QString expected = normalized(xmlText(dir.filePath(xml)));
        EXPECT_EQ(ours, expected) << base.toStdString();
    }
}

TEST(RtfCorpus, TextContainsExpectedLines)
{
    KELP_REQUIRE_CORPUS();
    const QDir dir(corpusDir());
    for (const QString &c : dir.entryList({QStringLiteral("*.contains.txt")}, QDir::Files)) {
        const QString base = c.chopped(13);
        const QString ours = normalized(ourText(dir.filePath(base + QStringLiteral(".rtf"))));
        for (const QString &line : readText(dir.filePath(c)).split(QLatin1Char('\n'))) {
            if (normalized(line).isEmpty())
                continue;
            EXPECT_TRUE(ours.contains(normalized(line)))
                << base.toStdString() << ": " << line.toStdString();
        }
    }
}

/*
 * Searches every page of a document for a text and prints one line per hit. runFind walks the
 * nodes in tree order, numbering them from 1. It skips nodes that DocumentFind::mayContain rules
 * out, and loads the rest into a QTextDocument for findAll. Each hit is printed with its node
 * number, position, caption and an excerpt, which excerpt cuts from the page's raw text.
 */
#include "core/model/documentmodel.h"
#include "core/page/documentfind.h"
#include "core/page/pagecontent.h"
#include "tool/commandline.h"
#include "tool/commands.h"
#include "tool/documentload.h"

#include <QTextDocument>

#include <cstdio>

namespace kelptool {

namespace {

// The number of characters kept on each side of a hit in an excerpt.
constexpr int ExcerptContext = 20;

// A one-line excerpt around a hit: paragraph ends, tabs and other controls as spaces,
// pictures and table edges left out.
QString excerpt(const QString &raw, int at, int length)
{
    // The window is clipped to the text. For a hit at 5 of length 3 in 100 characters, it runs
    // from 0 to 28: no leading ellipsis, but a trailing one.
    const int from = qMax(0, at - ExcerptContext);
    const int to = qMin(int(raw.size()), at + length + ExcerptContext);
    QString out;
    out.reserve(to - from + 2);
    if (from > 0)
        out += QChar(0x2026);
    for (int i = from; i < to; ++i) {
        const QChar c = raw.at(i);
        const char16_t u = c.unicode();
        // Skipped characters still use up the window, so an excerpt can be shorter than 2 × 20
        // characters plus the hit.
        if (u == QChar::ObjectReplacementCharacter || (u >= 0xFDD0 && u <= 0xFDEF))
            continue;
        out += (u < 0x20 || u == QChar::ParagraphSeparator || u == QChar::LineSeparator)
            ? QChar(u' ')
            : c;
    }
    if (to < raw.size())
        out += QChar(0x2026);
    return out;
}

} // namespace

void setupFind(CommandLine &line)
{
    line.addOption({QStringLiteral("whole-word"),
        QStringLiteral("Match whole words only (Japanese words end where the script changes).")});
    line.addOption(
        {QStringLiteral("match-case"), QStringLiteral("Tell capitals from small letters.")});
    line.addArgument(QStringLiteral("DOC"), QStringLiteral("The document to search."));
    line.addArgument(QStringLiteral("TEXT"), QStringLiteral("The text to find."));
}

// Lists every hit of the document in tree order as
// "node<TAB>position<TAB>caption<TAB>excerpt"; the exit code says whether there was one
// (0), none (1) or the command could not run (2), as grep's does.
int runFind(const CommandLine &line)
{
    const QStringList rest = line.arguments();
    const QString what = rest[1];
    if (what.isEmpty())
        return line.usageError(QStringLiteral("TEXT must not be empty"));
    const kelp::richtext::FindOptions options {line.isSet(QStringLiteral("whole-word")),
        line.isSet(QStringLiteral("match-case")), false, line.isSet(QStringLiteral("fold-kana"))};

    ToolPrompts prompts;
    kelp::DocumentModel model;
    // Every open failure becomes Usage, so the exit codes stay within the three that grep uses.
    if (openDocument(model, rest[0], prompts) != Success)
        return Usage;

    bool any = false;
    int number = 0;
    for (const kelp::TreeNode *node = model.firstNode(); node; node = model.nextNode(node)) {
        ++number;
        if (!kelp::DocumentFind::mayContain(*node, what, options))
            continue;
        QTextDocument page;
        kelp::richtext::loadPageBytes(page, kelp::storedPageBytes(*node));
        const QList<kelp::richtext::FindMatch> hits
            = kelp::DocumentFind::findAll(page, what, options);
        if (hits.isEmpty())
            continue;
        any = true;
        // excerpt indexes this raw text with each hit's position and length.
        const QString raw = page.toRawText();
        const QString caption = model.caption(node);
        for (const kelp::richtext::FindMatch &hit : hits) {
            const QString out = QStringLiteral("%1\t%2\t%3\t%4\n")
                                    .arg(number)
                                    .arg(hit.position)
                                    .arg(caption, excerpt(raw, hit.position, hit.length));
            printOut(out);
        }
    }
    // The flush is checked so that a failed write ends with exit code 2 rather than a result code
    // of 0 or 1.
    if (std::fflush(stdout) != 0) {
        failure(QStringLiteral("cannot write the output"));
        return Usage;
    }
    return any ? Success : Failure;
}

} // namespace kelptool

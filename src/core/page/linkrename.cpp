/*
 * Finds the links whose text is a given caption and rewrites them, either in one page or across
 * the model's stored pages. linksIn scans the raw text for every opening tag and asks linkAt, just
 * past that tag, for the link there; it keeps the links opened by that tag whose text equals the
 * caption exactly. The positions it returns are where each link text starts. renameIn replaces
 * them from last to first inside one edit block. countInDocument loads only the pages that
 * DocumentFind::mayContain reports may hold the tagged link, and renameInNode stores a changed
 * page back as RTF split into lines.
 */
#include "core/page/linkrename.h"

#include "core/kpa/linesplit.h"
#include "core/model/documentmodel.h"
#include "core/page/documentfind.h"
#include "core/page/linklookup.h"
#include "core/page/pagecontent.h"
#include "core/page/textfind.h"
#include "core/rtf/rtfwriter.h"
#include "core/system/cp932.h"

#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace kelp::linkrename {

namespace {

// LinkSpan (100) minus both tags (7 + 8 characters) leaves 85 characters for the text.
constexpr int MaxLinkText = 85;

// Positions of the link texts equal to `caption`.
std::vector<int> linksIn(const QTextDocument &doc, const QString &caption)
{
    std::vector<int> at;
    const QString text = doc.toRawText();
    const int open = int(richtext::LinkOpenTag.size());
    for (qsizetype o = text.indexOf(richtext::LinkOpenTag, 0, Qt::CaseInsensitive); o >= 0;
         o = text.indexOf(richtext::LinkOpenTag, o + 1, Qt::CaseInsensitive)) {
        // A position just after the opening tag lies on the link text, so linkAt finds the link
        // opened by this tag; a position on the tag itself would not count as inside the link.
        const richtext::LinkHit hit = richtext::linkAt(QStringView(text), int(o) + open);
        // The caption comparison is exact and case-sensitive; only the tags match in any letter
        // case.
        if (hit.found && hit.open == int(o) && hit.text == caption)
            at.push_back(int(o) + open);
    }
    return at;
}

} // namespace

bool applies(const DocumentModel &model, const TreeNode *node, const QString &oldCaption,
    const QString &newCaption)
{
    // A null node, an unchanged caption, or either caption over 85 characters means there is
    // nothing to rename.
    if (!node || oldCaption == newCaption || newCaption.size() > MaxLinkText
        || oldCaption.size() > MaxLinkText)
        return false;
    // Walks the tree in order: reaching `node` before any other node with the old caption means
    // links with that caption led to it. Captions are stored as CP932 and decoded for the
    // comparison.
    for (const TreeNode *n = model.firstNode(); n; n = model.nextNode(n)) {
        if (n == node)
            return true;
        if (cp932::toUnicode(n->data().caption) == oldCaption)
            return false;
    }
    // A node that is not in the model never applies.
    return false;
}

int countIn(const QTextDocument &doc, const QString &caption)
{
    return int(linksIn(doc, caption).size());
}

int renameIn(QTextDocument &doc, const QString &from, const QString &to)
{
    const std::vector<int> at = linksIn(doc, from);
    if (at.empty())
        return 0;
    QTextCursor c(&doc);
    c.beginEditBlock();
    // Going from last to first keeps the earlier positions valid when the new text has a different
    // length. For example, with "ab" becoming "abcd" at 10 and 30, replacing at 10 first would
    // move the second link to 32.
    for (auto it = at.rbegin(); it != at.rend(); ++it) {
        c.setPosition(*it);
        // The match was exact, so the link text is exactly from.size() characters long.
        c.setPosition(*it + int(from.size()), QTextCursor::KeepAnchor);
        c.insertText(to); // takes the format of the text it replaces
    }
    c.endEditBlock();
    return int(at.size());
}

int countInDocument(const DocumentModel &model, PageTextCache *cache, const QString &caption,
    const TreeNode *skip, QList<TreeNode *> *pages)
{
    const QString link = richtext::LinkOpenTag + caption + richtext::LinkCloseTag;
    int count = 0;
    for (TreeNode *n = model.firstNode(); n; n = model.nextNode(n)) {
        if (n == skip || !DocumentFind::mayContain(*n, link, {}, cache))
            continue;
        // Each candidate page is loaded into a throwaway document just to count its links.
        QTextDocument doc;
        richtext::loadPageBytes(doc, storedPageBytes(*n));
        const int here = countIn(doc, caption);
        if (here > 0) {
            count += here;
            if (pages)
                pages->append(n);
        }
    }
    return count;
}

int renameInNode(TreeNode &node, const QString &from, const QString &to)
{
    QTextDocument doc;
    richtext::loadPageBytes(doc, storedPageBytes(node));
    const int n = renameIn(doc, from, to);
    // A page with no matching link keeps its stored content untouched.
    if (n == 0)
        return 0;
    const QByteArray rtf = richtext::writeRtf(doc);
    QList<QByteArray> lines;
    for (const QByteArrayView v : splitLines(rtf))
        lines.append(v.toByteArray());
    // The stored content is replaced by the written RTF, one entry per line as splitLines yields
    // them.
    node.data().content = std::move(lines);
    return n;
}

} // namespace kelp::linkrename

#include "core/page/textreplace.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <vector>

namespace kelp::richtext {

int replaceAll(QTextCursor &cursor, QStringView what, QStringView with, FindOptions options)
{
    if (what.isEmpty() || !cursor.document())
        return 0;
    QTextDocument &doc = *cursor.document();
    // One copy of the page, searched match after match; the edits are made afterwards from
    // the far end, so positions found stay valid. A whole-word edge next to an earlier
    // replacement is judged against the replacement, as a search after it would.
    const QString text = doc.toRawText();
    std::vector<int> hits;
    const TextFinder finder(text);
    const int len = int(what.size());
    if (!options.backward) {
        int from = cursor.selectionEnd();
        int lastEnd = -1;
        QChar lastLeft; // what stood left of the previous replacement
        for (;;) {
            const int at = finder.find(what, from, -1, {false, options.matchCase, false});
            if (at < 0)
                break;
            QChar left;
            if (at > 0)
                left = at != lastEnd ? text.at(at - 1) : !with.isEmpty() ? with.back() : lastLeft;
            bool ok = true;
            if (options.wholeWord) {
                QString probe;
                if (!left.isNull())
                    probe += left;
                const qsizetype start = probe.size();
                probe += QStringView(text).sliced(at, len);
                if (at + len < text.size())
                    probe += text.at(at + len);
                ok = isWholeWordAt(probe, start, start + len);
            }
            if (ok) {
                hits.push_back(at);
                lastEnd = at + len;
                lastLeft = left;
                from = at + len;
            } else {
                from = at + 1;
            }
        }
    } else {
        int from = cursor.selectionStart();
        int lastStart = -1;
        for (;;) {
            const int at = finder.find(what, from, -1, {false, options.matchCase, true});
            if (at < 0)
                break;
            bool ok = true;
            if (options.wholeWord) {
                QString probe;
                if (at > 0)
                    probe += text.at(at - 1);
                const qsizetype start = probe.size();
                probe += QStringView(text).sliced(at, len);
                if (at + len < text.size())
                    probe += at + len == lastStart && !with.isEmpty() ? with.front()
                                                                      : text.at(at + len);
                ok = isWholeWordAt(probe, start, start + len);
            }
            if (ok) {
                hits.push_back(at);
                lastStart = at;
                from = at;
            } else {
                from = at + len - 1;
            }
        }
    }
    if (hits.empty())
        return 0;
    // Applied from the far end so that earlier positions do not move.
    std::vector<int> order = hits;
    std::sort(order.begin(), order.end(), std::greater<int>());
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    const QString replacement = with.toString();
    for (const int at : order) {
        edit.setPosition(at);
        edit.setPosition(at + len, QTextCursor::KeepAnchor);
        edit.insertText(replacement);
    }
    edit.endEditBlock();
    // Positions of the last replacement in the search direction, after all edits.
    const int lastHit = hits.back();
    int shift = 0;
    for (const int at : hits)
        if (at < lastHit)
            shift += int(with.size()) - len;
    cursor.setPosition(lastHit + shift);
    cursor.setPosition(lastHit + shift + int(with.size()), QTextCursor::KeepAnchor);
    return int(hits.size());
}

} // namespace kelp::richtext

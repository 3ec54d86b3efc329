#include "core/kpa/textimport.h"

#include "core/kpa/cutoffcheck.h"
#include "core/kpa/documentmessages.h"
#include "core/kpa/linesplit.h"
#include "core/model/documentmodel.h"

namespace kelp {
namespace {

// Every level a heading goes deeper creates a node, so one long line of full stops
// would otherwise turn each byte of the file into a node. No outline is this deep; the
// document reader handles trees of the same depth.
constexpr qsizetype MaxHeadingLevel = 100000;

// Each node costs some hundred bytes before its page; an import past this would take
// gigabytes from a file of a few megabytes of full stops.
constexpr int MaxImportedNodes = 1000000;

} // namespace

ReadResult importTextBytes(
    DocumentModel &model, QByteArrayView text, TreeNode *anchor, AttachMode mode)
{
    ReadResult result;
    TreeNode *current = anchor;
    bool atAnchor = true; // `current` is still the insertion point
    qsizetype previousLevel = 0;

    const auto createAtCurrent = [&](bool asChild) {
        TreeNode *node = nullptr;
        if (!atAnchor && current)
            current->data().content.squeeze(); // its page is complete
        if (atAnchor)
            node = model.insertNode(anchor, mode);
        else if (asChild)
            node = model.addChild(current);
        else
            node = model.insertNode(
                current, current ? AttachMode::InsertAfter : AttachMode::AddChildLast);
        ++result.nodesAdded;
        current = node;
        atAnchor = false;
        return node;
    };

    const auto stopAtNodeLimit = [&](qsizetype newNodes) {
        if (result.nodesAdded + newNodes <= MaxImportedNodes)
            return false;
        result.ok = false;
        result.error = messages::tooManyNodes();
        return true;
    };
    LineReader lines(text);
    QByteArrayView line;
    while (lines.next(&line)) {
        if (line.isEmpty() || line[0] != '.') {
            if (atAnchor && stopAtNodeLimit(1))
                return result;
            if (atAnchor)
                createAtCurrent(false);
            if (!current->data().content.append(line)) {
                result.ok = false;
                result.error = messages::documentTooLarge();
                return result;
            }
            continue;
        }
        qsizetype level = 0;
        while (level < line.size() && line[level] == '.')
            ++level;
        if (level > MaxHeadingLevel) {
            result.ok = false;
            result.error = QStringLiteral("a heading of level %1 is nested too deeply").arg(level);
            return result;
        }
        if (stopAtNodeLimit(level > previousLevel ? level - previousLevel : 1))
            return result;
        TreeNode *node = nullptr;
        if (level == previousLevel) {
            node = createAtCurrent(false);
        } else if (level < previousLevel) {
            for (qsizetype i = level; i < previousLevel && current; ++i)
                current = current->parent();
            node = createAtCurrent(false);
        } else {
            for (qsizetype i = previousLevel; i < level; ++i)
                node = createAtCurrent(true);
        }
        node->data().caption = line.sliced(level).toByteArray();
        previousLevel = level;
    }
    result.incomplete = hasBytesAfterNul(text)
        || (!atAnchor && current && rtfPageEndsInsideGroup(current->data().content));
    return result;
}

ReadResult importText(DocumentModel &model, const QString &path, TreeNode *anchor, AttachMode mode)
{
    ReadResult result;
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, &result.error)) {
        result.ok = false;
        return result;
    }
    return importTextBytes(model, bytes, anchor, mode);
}

} // namespace kelp

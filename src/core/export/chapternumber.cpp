#include "core/export/chapternumber.h"

#include "core/model/treenode.h"

#include <vector>

namespace kelp {

QString childChapterNumber(const QString &parentNumber, int index, int chapterNumberAdjust)
{
    if (!parentNumber.isEmpty())
        return parentNumber + QLatin1Char('-') + QString::number(qint64(index) + 1);
    const qint64 n = qint64(index) + 1 - chapterNumberAdjust;
    return n > 0 ? QString::number(n) : QString();
}

QString chapterNumber(const TreeNode *node, int chapterNumberAdjust)
{
    if (!node)
        return {};
    // From the top down without recursion: an outline can be far deeper than the stack.
    std::vector<int> indexes;
    for (const TreeNode *n = node; n; n = n->parent())
        indexes.push_back(n->index());
    QString number;
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        number = childChapterNumber(number, *it, chapterNumberAdjust);
    return number;
}

} // namespace kelp

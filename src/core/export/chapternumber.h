#pragma once

#include <QString>

namespace kelp {

class TreeNode;

// The hierarchical number of a node's chapter, such as "2", "2-1" or "2-1-3". Nodes whose
// parent has a number add "-" and their place among their siblings (from 1); the others
// (the top level, and the children of a node without number) are numbered by their place
// minus chapterNumberAdjust, and have no number when that is not positive.
QString chapterNumber(const TreeNode *node, int chapterNumberAdjust);

// The same rule one step at a time, for a walk that knows the parent's number: the
// number of the child at index (from 0) of a parent numbered parentNumber.
QString childChapterNumber(const QString &parentNumber, int index, int chapterNumberAdjust);

} // namespace kelp

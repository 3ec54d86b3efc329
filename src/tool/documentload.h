#pragma once

#include "tool/toolprompts.h"

#include <QString>

namespace kelp {
class DocumentModel;
class TreeNode;
} // namespace kelp

namespace kelptool {

// Opens a file into an empty tree as the program opens it. Returns an exit code:
// Success, or Failure after printing why.
int openDocument(kelp::DocumentModel &model, const QString &path, ToolPrompts &prompts);

// Node `number` of the document read from path, 1 for the first in document order. Returns
// Success with *node set, or Failure after printing that there is no such node.
int findNode(const kelp::DocumentModel &model, const QString &path, qint64 number,
    const kelp::TreeNode **node);

} // namespace kelptool

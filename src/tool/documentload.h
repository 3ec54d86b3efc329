#pragma once

#include "tool/toolprompts.h"

#include <QString>

namespace kelp {
class DocumentModel;
}

namespace kelptool {

// Opens a file into an empty tree as the program opens it. Returns an exit code:
// Success, or Failure after printing why.
int openDocument(kelp::DocumentModel &model, const QString &path, ToolPrompts &prompts);

} // namespace kelptool

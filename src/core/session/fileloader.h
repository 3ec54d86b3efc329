#pragma once

#include "core/model/nodedata.h"

#include <QString>

namespace kelp {

class DocumentModel;
class DocumentPrompts;
class TreeNode;

enum class LoadOutcome {
    Loaded, // read as a document, or imported as text
    NotFound, // no such file; the warning was given
    Declined, // a document failed to read and the text import was declined
    Failed, // the file could not be read at all (error says why)
};

struct LoadResult
{
    LoadOutcome outcome = LoadOutcome::Loaded;
    QString error;
    int nodesAdded = 0;
    bool importedAsText = false;
    // The file seems cut short; the user has been warned.
    bool incomplete = false;
};

// Adds a file's nodes to the tree at an insertion point: files whose extension is exactly
// ".kpa" or ".kpz" are read as documents (falling back to the text import when the user
// agrees after a failed read), every other file is imported as hierarchical text. Used
// by open, add from file and dropped files. A file that reads but seems cut short is
// kept and warned about once.
//
// readFrom, when given, names the file whose bytes are read in place of path's (a save
// left under a temporary name); path still decides how they are read.
LoadResult loadFileIntoTree(DocumentModel &model, const QString &path, TreeNode *anchor,
    AttachMode mode, DocumentPrompts &prompts, const QString &readFrom = QString());

} // namespace kelp

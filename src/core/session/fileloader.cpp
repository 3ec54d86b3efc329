#include "core/session/fileloader.h"

#include "core/kpa/kpareader.h"
#include "core/kpa/kpawriter.h"
#include "core/kpa/textimport.h"
#include "core/session/documentprompts.h"

#include <QFileInfo>

namespace kelp {
namespace {

LoadResult fromImport(const ReadResult &read, int nodesBefore)
{
    LoadResult result;
    result.nodesAdded = nodesBefore + read.nodesAdded;
    result.importedAsText = true;
    if (!read.ok) {
        result.outcome = LoadOutcome::Failed;
        result.error = read.error;
    }
    return result;
}

} // namespace

LoadResult loadFileIntoTree(DocumentModel &model, const QString &path, TreeNode *anchor,
    AttachMode mode, DocumentPrompts &prompts)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        prompts.warnFileNotFound(path);
        LoadResult result;
        result.outcome = LoadOutcome::NotFound;
        return result;
    }
    if (!isDocumentPath(path)) {
        bool replaced = false;
        const ReadResult read
            = importText(model, path, anchor, mode, TextImportEncoding::Detect, &replaced);
        if (replaced)
            prompts.noteCaptionsReplaced();
        return fromImport(read, 0);
    }

    const ReadResult read = readDocument(model, path, anchor, mode, prompts.restoreTree());
    if (read.ok) {
        LoadResult result;
        result.nodesAdded = read.nodesAdded;
        return result;
    }
    if (!prompts.askReadAsText(path, read.error)) {
        LoadResult result;
        result.outcome = LoadOutcome::Declined;
        result.error = read.error;
        result.nodesAdded = read.nodesAdded;
        return result;
    }
    // A damaged document is the program's own Shift-JIS text, whatever it looks like.
    return fromImport(
        importText(model, path, anchor, mode, TextImportEncoding::ShiftJis), read.nodesAdded);
}

} // namespace kelp

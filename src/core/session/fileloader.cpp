/*
 * Sends a file into the tree by its path: a missing source is warned about, document paths go to
 * the document reader, and everything else goes to the text import. A failed document read falls
 * back to a Shift-JIS text import, but only when the user agrees. Both readers' results become one
 * LoadResult, and a file that seems cut short is warned about once at the end.
 */
#include "core/session/fileloader.h"

#include "core/kpa/kpareader.h"
#include "core/kpa/kpawriter.h"
#include "core/kpa/textimport.h"
#include "core/session/documentprompts.h"

#include <QFileInfo>

namespace kelp {
namespace {

// nodesBefore counts the nodes a failed document read already added, and they are added to the
// import's own count; incomplete is reported only for an import that succeeded.
LoadResult fromImport(const ReadResult &read, int nodesBefore)
{
    LoadResult result;
    result.nodesAdded = nodesBefore + read.nodesAdded;
    result.importedAsText = true;
    result.incomplete = read.ok && read.incomplete;
    if (!read.ok) {
        result.outcome = LoadOutcome::Failed;
        result.error = read.error;
    }
    return result;
}

LoadResult load(DocumentModel &model, const QString &path, const QString &source, TreeNode *anchor,
    AttachMode mode, DocumentPrompts &prompts)
{
    if (!isDocumentPath(path)) {
        bool replaced = false;
        const ReadResult read
            = importText(model, source, anchor, mode, TextImportEncoding::Detect, &replaced);
        if (replaced)
            prompts.noteCaptionsReplaced();
        return fromImport(read, 0);
    }

    const ReadResult read = readDocumentFile(
        model, source, isCompressedDocumentPath(path), anchor, mode, prompts.restoreTree());
    if (read.ok) {
        LoadResult result;
        result.nodesAdded = read.nodesAdded;
        result.incomplete = read.incomplete;
        return result;
    }
    // A file that is too large fails at once, without asking whether to read it as text.
    if (read.tooLarge) {
        LoadResult result;
        result.outcome = LoadOutcome::Failed;
        result.error = read.error;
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
        importText(model, source, anchor, mode, TextImportEncoding::ShiftJis), read.nodesAdded);
}

} // namespace

LoadResult loadFileIntoTree(DocumentModel &model, const QString &path, TreeNode *anchor,
    AttachMode mode, DocumentPrompts &prompts, const QString &readFrom)
{
    // The existence check uses the file the bytes come from, but the warning and the choice of
    // reader use path.
    const QString source = readFrom.isEmpty() ? path : readFrom;
    const QFileInfo info(source);
    if (!info.exists() || info.isDir()) {
        prompts.warnFileNotFound(path);
        LoadResult result;
        result.outcome = LoadOutcome::NotFound;
        return result;
    }
    const LoadResult result = load(model, path, source, anchor, mode, prompts);
    // The warning is given here for both readers, so load never warns about a short file itself.
    if (result.incomplete)
        prompts.warnIncompleteFile(path);
    return result;
}

} // namespace kelp

/*
 * Opens a document file into a fresh model and picks a node by its position, turning each outcome
 * into an exit code for the commands.
 */
#include "tool/documentload.h"

#include "core/model/documentmodel.h"
#include "core/session/fileloader.h"
#include "tool/commands.h"

namespace kelptool {

int openDocument(kelp::DocumentModel &model, const QString &path, ToolPrompts &prompts)
{
    // Clearing the model and resetting its ids first makes the loaded file the whole tree rather
    // than an addition to earlier content.
    model.clear();
    model.resetNextId();
    const kelp::LoadResult result
        = kelp::loadFileIntoTree(model, path, nullptr, kelp::AttachMode::AddChildLast, prompts);
    switch (result.outcome) {
    case kelp::LoadOutcome::Loaded:
        return Success;
    case kelp::LoadOutcome::NotFound:
    case kelp::LoadOutcome::Declined:
        return Failure; // the prompt has said why
    case kelp::LoadOutcome::Failed:
        return failure(path + QStringLiteral(": ") + result.error);
    }
    return Failure;
}

int findNode(const kelp::DocumentModel &model, const QString &path, qint64 number,
    const kelp::TreeNode **node)
{
    const kelp::TreeNode *n = model.firstNode();
    // Takes number minus one steps in document order: for number 3 it steps twice, and running off
    // the end leaves n null.
    for (qint64 i = 1; n && i < number; ++i)
        n = model.nextNode(n);
    *node = n;
    if (n)
        return Success;
    return failure(QStringLiteral("%1: there is no node %2; the document has %3 nodes")
                       .arg(path)
                       .arg(number)
                       .arg(model.nodeCount()));
}

} // namespace kelptool

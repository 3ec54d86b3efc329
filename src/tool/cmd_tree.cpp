/*
 * Lists a document's tree, one tab-separated line per node in walk order. runTree opens the
 * document; with --restore-tree, openDocument is asked to restore the saved expanded and focused
 * nodes. The walk then writes each node's depth, icon index, line count, expanded flag, focused
 * flag and caption.
 */
#include "core/model/documentmodel.h"
#include "core/model/documentwalk.h"
#include "tool/commandline.h"
#include "tool/commands.h"
#include "tool/documentload.h"

namespace kelptool {

void setupTree(CommandLine &line)
{
    line.addOption({QStringLiteral("restore-tree"),
        QStringLiteral("Restore the expanded nodes and the focused node saved in the document.")});
    line.addArgument(QStringLiteral("DOC"), QStringLiteral("The document to read."));
}

// One line per node in document order: depth, icon, page lines, expanded, focused, caption.
int runTree(const CommandLine &line)
{
    ToolPrompts prompts;
    prompts.restoreTreeFlag = line.isSet(QStringLiteral("restore-tree"));
    const QString path = line.arguments().constFirst();

    kelp::DocumentModel model;
    if (const int rc = openDocument(model, path, prompts); rc != Success)
        return rc;
    // Taken once before the walk, so each node only needs a pointer comparison to set the focused
    // column.
    const kelp::TreeNode *focused = model.focusedNode();
    QString out;
    kelp::forEachNodeWithDepth(model, [&](const kelp::TreeNode *n, int depth) {
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t")
                   .arg(depth)
                   .arg(n->data().imageIndex)
                   .arg(n->data().content.size())
                   .arg(n->isExpanded() ? 1 : 0)
                   .arg(n == focused ? 1 : 0);
        out += model.caption(n);
        out += QLatin1Char('\n');
        // Output is printed in chunks once the buffer passes 1 << 20 (1048576) characters, which
        // keeps a large tree from building one huge string.
        if (out.size() > 1 << 20) {
            printOut(out);
            out.clear();
        }
        return true;
    });
    // Prints whatever is left after the last chunk, including an empty tree's empty string.
    printOut(out);
    return Success;
}

} // namespace kelptool

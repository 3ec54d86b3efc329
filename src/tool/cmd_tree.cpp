#include "core/model/documentmodel.h"
#include "tool/commands.h"
#include "tool/documentload.h"
#include "tool/nodewalk.h"

namespace kelptool {

// kelptool tree [--restore-tree] DOC: one line per node in document order.
int runTree(const QStringList &args)
{
    ToolPrompts prompts;
    QStringList files;
    for (const QString &a : args) {
        if (a == QLatin1String("--restore-tree"))
            prompts.restoreTreeFlag = true;
        else if (a.startsWith(QLatin1String("--")))
            return usageError(QStringLiteral("unknown option: ") + a, "tree");
        else
            files.append(a);
    }
    if (files.size() != 1)
        return usageError(QString(), "tree");

    kelp::DocumentModel model;
    if (const int rc = openDocument(model, files[0], prompts); rc != Success)
        return rc;
    const kelp::TreeNode *focused = model.focusedNode();
    QString out;
    forEachNodeWithDepth(model, [&](const kelp::TreeNode *n, int depth) {
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t")
                   .arg(depth)
                   .arg(n->data().imageIndex)
                   .arg(n->data().content.size())
                   .arg(n->isExpanded() ? 1 : 0)
                   .arg(n == focused ? 1 : 0);
        out += model.caption(n);
        out += QLatin1Char('\n');
        if (out.size() > 1 << 20) {
            printOut(out);
            out.clear();
        }
    });
    printOut(out);
    return Success;
}

} // namespace kelptool

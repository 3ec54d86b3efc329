/*
 * Prints size figures for a document and how long reading it took. runStat times only openDocument
 * with QElapsedTimer. It then walks every node with its depth, counting the nodes, the deepest
 * depth, the content lines and their bytes, and prints one tab-separated name and value per line.
 */
#include "core/model/documentmodel.h"
#include "core/model/documentwalk.h"
#include "tool/commandline.h"
#include "tool/commands.h"
#include "tool/documentload.h"

#include <QElapsedTimer>

namespace kelptool {

void setupStat(CommandLine &line)
{
    line.addArgument(QStringLiteral("DOC"), QStringLiteral("The document to read."));
}

int runStat(const CommandLine &line)
{
    ToolPrompts prompts;
    kelp::DocumentModel model;
    QElapsedTimer timer;
    timer.start();
    if (const int rc = openDocument(model, line.arguments().constFirst(), prompts); rc != Success)
        return rc;
    // Only the read is timed; the walk and the printing below are not included.
    const qint64 elapsed = timer.nsecsElapsed();

    qint64 nodes = 0;
    int maxDepth = 0;
    qint64 contentBytes = 0;
    qint64 contentLines = 0;
    kelp::forEachNodeWithDepth(model, [&](const kelp::TreeNode *n, int depth) {
        ++nodes;
        maxDepth = std::max(maxDepth, depth);
        contentLines += n->data().content.size();
        for (const QByteArray &line : n->data().content)
            contentBytes += line.size();
        return true;
    });
    // The nanosecond count is divided by 1e6 and shown with one decimal, so 1234567 ns prints as
    // "1.2".
    printOut(QStringLiteral("nodes\t%1\nmax depth\t%2\ncontent lines\t%3\ncontent bytes\t%4\n"
                            "read ms\t%5\n")
                 .arg(nodes)
                 .arg(maxDepth)
                 .arg(contentLines)
                 .arg(contentBytes)
                 .arg(double(elapsed) / 1e6, 0, 'f', 1));
    return Success;
}

} // namespace kelptool

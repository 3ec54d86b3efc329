#include "core/model/documentmodel.h"
#include "tool/commands.h"
#include "tool/documentload.h"
#include "tool/nodewalk.h"

#include <QElapsedTimer>

namespace kelptool {

// kelptool stat DOC: node count, maximum depth, content bytes, time to read.
int runStat(const QStringList &args)
{
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return usageError(QString(), "stat");
    ToolPrompts prompts;
    kelp::DocumentModel model;
    QElapsedTimer timer;
    timer.start();
    if (const int rc = openDocument(model, args[0], prompts); rc != Success)
        return rc;
    const qint64 elapsed = timer.nsecsElapsed();

    qint64 nodes = 0;
    int maxDepth = 0;
    qint64 contentBytes = 0;
    qint64 contentLines = 0;
    forEachNodeWithDepth(model, [&](const kelp::TreeNode *n, int depth) {
        ++nodes;
        maxDepth = std::max(maxDepth, depth);
        contentLines += n->data().content.size();
        for (const QByteArray &line : n->data().content)
            contentBytes += line.size();
    });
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

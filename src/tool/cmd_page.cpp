#include "core/model/documentmodel.h"
#include "core/page/pagecontent.h"
#include "core/rtf/rtfwriter.h"
#include "tool/commands.h"
#include "tool/documentload.h"

#include <QTextDocument>

#include <cstdio>

namespace kelptool {

// kelptool page [--rtf] DOC N: the page of the N-th node in document order (1-based),
// as plain text or as our writer writes it after reading it.
int runPage(const QStringList &args)
{
    bool rtf = false;
    QStringList rest;
    for (const QString &a : args) {
        if (a == QLatin1String("--rtf"))
            rtf = true;
        else if (a.startsWith(QLatin1String("--")))
            return usageError(QStringLiteral("unknown option: ") + a, "page");
        else
            rest.append(a);
    }
    if (rest.size() != 2)
        return usageError(QString(), "page");
    bool ok = false;
    const qint64 number = rest[1].toLongLong(&ok);
    if (!ok || number < 1)
        return usageError(QStringLiteral("N must be a node number from 1"), "page");

    ToolPrompts prompts;
    kelp::DocumentModel model;
    if (const int rc = openDocument(model, rest[0], prompts); rc != Success)
        return rc;
    const kelp::TreeNode *node = model.firstNode();
    for (qint64 i = 1; node && i < number; ++i)
        node = model.nextNode(node);
    if (!node) {
        return failure(QStringLiteral("%1: there is no node %2; the document has %3 nodes")
                           .arg(rest[0])
                           .arg(number)
                           .arg(model.nodeCount()));
    }

    // The bytes the editor would be given: every line followed by CR LF.
    QByteArray bytes;
    for (const QByteArray &line : node->data().content)
        bytes.append(line).append("\r\n");
    QTextDocument doc;
    kelp::richtext::loadPageBytes(doc, bytes);
    if (rtf) {
        const QByteArray out = kelp::richtext::writeRtf(doc);
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    } else {
        printPlainText(kelp::richtext::plainText(doc));
    }
    return std::fflush(stdout) == 0 ? Success : failure(QStringLiteral("cannot write the output"));
}

} // namespace kelptool

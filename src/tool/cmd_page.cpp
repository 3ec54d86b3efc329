#include "core/model/documentmodel.h"
#include "core/page/pagecontent.h"
#include "core/rtf/rtfwriter.h"
#include "tool/commandline.h"
#include "tool/commands.h"
#include "tool/documentload.h"

#include <QTextDocument>

#include <cstdio>
#include <limits>

namespace kelptool {

void setupPage(CommandLine &line)
{
    line.addOption({QStringLiteral("rtf"),
        QStringLiteral("Print the page as RTF, the way our writer writes it after reading it.")});
    line.addArgument(QStringLiteral("DOC"), QStringLiteral("The document to read."));
    line.addArgument(
        QStringLiteral("N"), QStringLiteral("The node: 1 for the first in document order."));
}

int runPage(const CommandLine &line)
{
    const QStringList rest = line.arguments();
    const bool rtf = line.isSet(QStringLiteral("rtf"));
    qint64 number = 0;
    if (!parseNumber(rest[1], 1, std::numeric_limits<qint64>::max(), &number))
        return line.usageError(QStringLiteral("N must be a node number from 1"));

    ToolPrompts prompts;
    kelp::DocumentModel model;
    if (const int rc = openDocument(model, rest[0], prompts); rc != Success)
        return rc;
    const kelp::TreeNode *node = nullptr;
    if (const int rc = findNode(model, rest[0], number, &node); rc != Success)
        return rc;

    // The bytes the editor would be given: every line followed by CR LF. Each stage lets
    // go of what it no longer needs (the document, the bytes, the page), so that a page of
    // hundreds of megabytes is held at most twice over.
    QByteArray bytes = node->data().content.toPageBytes();
    model.clear();
    QTextDocument doc;
    kelp::richtext::loadPageBytes(doc, bytes);
    bytes = QByteArray();
    if (rtf) {
        const QByteArray out = kelp::richtext::writeRtf(doc);
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    } else {
        QString text = kelp::richtext::plainText(doc);
        doc.clear();
        printPlainText(text);
    }
    return std::fflush(stdout) == 0 ? Success : failure(QStringLiteral("cannot write the output"));
}

} // namespace kelptool

#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"
#include "tool/commandline.h"
#include "tool/commands.h"
#include "tool/documentload.h"

namespace kelptool {

void setupConvert(CommandLine &line)
{
    line.addOption({QStringLiteral("as-text-on-failure"),
        QStringLiteral("Read a file that is not a document as one node holding its text.")});
    line.addOption({QStringLiteral("restore-tree"),
        QStringLiteral("Restore the expanded nodes and the focused node saved in the document.")});
    line.addArgument(QStringLiteral("IN"), QStringLiteral("The file to read."));
    line.addArgument(QStringLiteral("OUT"),
        QStringLiteral("The document to write; compressed when it ends in .kpz."));
}

int runConvert(const CommandLine &line)
{
    ToolPrompts prompts;
    prompts.readAsTextOnFailure = line.isSet(QStringLiteral("as-text-on-failure"));
    prompts.restoreTreeFlag = line.isSet(QStringLiteral("restore-tree"));
    const QStringList files = line.arguments();

    kelp::DocumentModel model;
    if (const int rc = openDocument(model, files[0], prompts); rc != Success)
        return rc;
    QString error;
    if (!kelp::writeDocument(model, files[1], &error))
        return failure(files[1] + QStringLiteral(": ") + error);
    return Success;
}

} // namespace kelptool

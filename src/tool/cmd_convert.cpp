/*
 * Reads one document and writes it back out through the document writer. It parses its own flags
 * by hand rather than through CommandLine. The two known flags switch on fallbacks that
 * openDocument uses while reading, any other word starting with "--" is a usage error, and exactly
 * two file names must remain.
 */
#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"
#include "tool/commands.h"
#include "tool/documentload.h"

namespace kelptool {

// kelptool convert [--as-text-on-failure] [--restore-tree] IN OUT
int runConvert(const QStringList &args)
{
    ToolPrompts prompts;
    QStringList files;
    for (const QString &a : args) {
        if (a == QLatin1String("--as-text-on-failure"))
            prompts.readAsTextOnFailure = true;
        else if (a == QLatin1String("--restore-tree"))
            prompts.restoreTreeFlag = true;
        else if (a.startsWith(QLatin1String("--")))
            return usageError(QStringLiteral("unknown option: ") + a, "convert");
        else
            files.append(a);
    }
    if (files.size() != 2)
        return usageError(QString(), "convert");

    kelp::DocumentModel model;
    // A failed read returns openDocument's own exit code, so the writer is only reached with a
    // loaded model.
    if (const int rc = openDocument(model, files[0], prompts); rc != Success)
        return rc;
    QString error;
    // A write failure is reported with the output path in front of the writer's message.
    if (!kelp::writeDocument(model, files[1], &error))
        return failure(files[1] + QStringLiteral(": ") + error);
    return Success;
}

} // namespace kelptool

#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"
#include "tool/commandline.h"
#include "tool/commands.h"
#include "tool/generator.h"

#include <limits>

namespace kelptool {

void setupGenerate(CommandLine &line)
{
    line.addOption({QStringLiteral("nodes"), QStringLiteral("How many nodes, up to 10000000."),
                       QStringLiteral("N")},
        CommandLine::Required);
    line.addOption(
        {QStringLiteral("page-bytes"), QStringLiteral("About how many bytes each page takes."),
            QStringLiteral("B")},
        CommandLine::Required);
    line.addOption({QStringLiteral("depth"),
        QStringLiteral("The deepest level of nodes, from 1 (default %1).")
            .arg(GeneratorOptions().depth),
        QStringLiteral("D")});
    line.addOption({QStringLiteral("seed"),
        QStringLiteral("Picks the document: the same seed writes the same bytes (default %1).")
            .arg(GeneratorOptions().seed),
        QStringLiteral("S")});
    line.addArgument(QStringLiteral("OUT"),
        QStringLiteral("The document to write; compressed when it ends in .kpz."));
}

int runGenerate(const CommandLine &line)
{
    GeneratorOptions options;
    qint64 v = 0;
    if (!parseNumber(line.value(QStringLiteral("nodes")), 0, 10'000'000, &v))
        return line.usageError(QStringLiteral("--nodes needs a count from 0 to 10000000"));
    options.nodes = int(v);
    if (!parseNumber(line.value(QStringLiteral("page-bytes")), 0, qint64(1) << 31, &v))
        return line.usageError(QStringLiteral("--page-bytes needs a byte count"));
    options.pageBytes = v;
    if (line.isSet(QStringLiteral("depth"))) {
        if (!parseNumber(line.value(QStringLiteral("depth")), 1, 10'000, &v))
            return line.usageError(QStringLiteral("--depth needs a depth from 1 to 10000"));
        options.depth = int(v);
    }
    if (line.isSet(QStringLiteral("seed"))) {
        if (!parseNumber(
                line.value(QStringLiteral("seed")), 0, std::numeric_limits<qint64>::max(), &v))
            return line.usageError(QStringLiteral("--seed needs a non-negative number"));
        options.seed = quint64(v);
    }
    const QString out = line.arguments().constFirst();

    kelp::DocumentModel model;
    generateDocument(model, options);
    QString error;
    if (!kelp::writeDocument(model, out, &error))
        return failure(out + QStringLiteral(": ") + error);
    return Success;
}

} // namespace kelptool

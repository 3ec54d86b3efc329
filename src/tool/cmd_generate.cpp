/*
 * Builds a generated document from size options and writes it to OUT. runGenerate parses its
 * arguments by hand. Each numeric flag takes the following word through the number lambda, which
 * checks it against that flag's range. The first bare word is OUT, and a second bare word is an
 * error. --nodes, --page-bytes and OUT are required; depth and seed keep their GeneratorOptions
 * defaults when absent.
 */
#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"
#include "tool/commands.h"
#include "tool/generator.h"

namespace kelptool {

// kelptool generate --nodes N --page-bytes B [--depth D] [--seed S] OUT
int runGenerate(const QStringList &args)
{
    GeneratorOptions options;
    QString out;
    bool haveNodes = false;
    bool havePage = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes args[i + 1] by incrementing i, so the loop does not see the value again. It
        // returns false when the flag is the last word or the value is not a whole number within
        // [min, max].
        const auto number = [&](qint64 min, qint64 max, qint64 *value) {
            if (i + 1 >= args.size())
                return false;
            bool ok = false;
            const qint64 v = args[++i].toLongLong(&ok);
            if (!ok || v < min || v > max)
                return false;
            *value = v;
            return true;
        };
        qint64 v = 0;
        if (a == QLatin1String("--nodes")) {
            if (!number(0, 10'000'000, &v))
                return usageError(
                    QStringLiteral("--nodes needs a count from 0 to 10000000"), "generate");
            options.nodes = int(v);
            haveNodes = true;
        } else if (a == QLatin1String("--page-bytes")) {
            // The upper bound is 1 << 31, that is 2147483648 bytes.
            if (!number(0, qint64(1) << 31, &v))
                return usageError(QStringLiteral("--page-bytes needs a byte count"), "generate");
            options.pageBytes = v;
            havePage = true;
        } else if (a == QLatin1String("--depth")) {
            if (!number(1, 10'000, &v))
                return usageError(QStringLiteral("--depth needs a depth from 1"), "generate");
            options.depth = int(v);
        } else if (a == QLatin1String("--seed")) {
            // The seed is limited to the non-negative qint64 range, so converting it to quint64
            // keeps its value.
            if (!number(0, std::numeric_limits<qint64>::max(), &v))
                return usageError(QStringLiteral("--seed needs a non-negative number"), "generate");
            options.seed = quint64(v);
        } else if (a.startsWith(QLatin1String("--")) || !out.isEmpty()) {
            return usageError(QStringLiteral("unexpected argument: ") + a, "generate");
        } else {
            out = a;
        }
    }
    if (!haveNodes || !havePage || out.isEmpty())
        return usageError(QString(), "generate");

    kelp::DocumentModel model;
    generateDocument(model, options);
    QString error;
    if (!kelp::writeDocument(model, out, &error))
        return failure(out + QStringLiteral(": ") + error);
    return Success;
}

} // namespace kelptool

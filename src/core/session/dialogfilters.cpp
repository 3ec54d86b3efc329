#include "core/session/dialogfilters.h"

namespace kelp {

QString openDocumentFilter()
{
    return QStringLiteral(
        "Kelpファイル(*.kpa,*.kpz)|*.kpa;*.kpz|階層化テキストファイル(*.txt)|*.txt|"
        "リッチテキストファイル(*.rtf)|*.rtf|すべてのファイル(*.*)|*.*");
}

QString saveDocumentFilter()
{
    return QStringLiteral("kpaファイル(*.kpa)|*.kpa|kpzファイル(*.kpz)|*.kpz");
}

QStringList toNameFilters(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        // The patterns go after the label in Qt's form; the dialogs hide that part, so the
        // user reads the label exactly as written.
        filters.append(
            parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

} // namespace kelp

/*
 * Supplies the open and save dialog filters in pipe-separated "label|patterns" pairs, and turns
 * such a string into the name-filter list Qt's file dialogs take.
 */
#include "core/document/dialogfilters.h"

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
    // Walks label and pattern pairs; a trailing label with no patterns is dropped. The first open
    // label keeps its comma list and gains "(*.kpa *.kpz)", because the comma list differs from
    // the space-joined one.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        const QString list = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        // "kpaファイル(*.kpa)" already reads as Qt's form; only a label whose parentheses
        // differ from the patterns needs them added.
        filters.append(parts[i].endsWith(list) ? parts[i] : parts[i] + QLatin1Char(' ') + list);
    }
    return filters;
}

} // namespace kelp

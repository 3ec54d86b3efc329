/*
 * Expands a template in a single pass: "%s" takes the next argument, "%%" becomes one "%", and the
 * first bad "%" stops the pass, with place() giving its line and column.
 */
#include "core/export/templatefill.h"

namespace kelp::html {

namespace {

QString place(const QString &pattern, qsizetype at)
{
    const QStringView before = QStringView(pattern).first(at);
    const qsizetype lineStart = before.lastIndexOf(QLatin1Char('\n')) + 1;
    return QStringLiteral("%1 行目 %2 文字目")
        .arg(before.count(QLatin1Char('\n')) + 1)
        .arg(at - lineStart + 1);
}

} // namespace

bool fillTemplate(
    const QString &pattern, const QStringList &arguments, QString *result, QString *error)
{
    QString out;
    out.reserve(pattern.size() + 256);
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        // A "%" at the very end gets a null kind, which falls into the format-error branch.
        const QChar kind = i + 1 < pattern.size() ? pattern[i + 1] : QChar();
        if (kind == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
        } else if (kind == QLatin1Char('s')) {
            if (next >= arguments.size()) {
                if (error) {
                    *error = QStringLiteral("%1: 「%s」が多すぎます（埋め込める値は %2 個です）。")
                                 .arg(place(pattern, i))
                                 .arg(arguments.size());
                }
                return false;
            }
            out += arguments[next++];
            ++i;
        } else {
            if (error) {
                *error = place(pattern, i)
                    + QStringLiteral(": 「%」の後には「s」か「%」が必要です"
                                     "（パーセント記号そのものは「%%」と書きます）。");
            }
            return false;
        }
    }
    *result = out;
    // *result is assigned only on success; after a failure it keeps what it held before.
    return true;
}

} // namespace kelp::html

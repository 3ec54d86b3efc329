#include "core/system/sjistext.h"

#include "core/system/cp932.h"

#include <QString>

namespace kelp::sjistext {

qsizetype charLength(QByteArrayView text, qsizetype i)
{
    if (cp932::isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
        return 2;
    return 1;
}

qsizetype lastCharStart(QByteArrayView text)
{
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); i += charLength(text, i))
        last = i;
    return last;
}

namespace {

QByteArray mapSingleByteLetters(QByteArrayView text, char from, char to)
{
    QByteArray out(text.data(), text.size());
    const int shift = to - from;
    for (qsizetype i = 0; i < out.size();) {
        const qsizetype len = charLength(text, i);
        if (len == 1 && out[i] >= from && out[i] <= from + 25)
            out[i] = static_cast<char>(out[i] + shift);
        i += len;
    }
    return out;
}

// The byte index where a pattern match starting at i would end, when that is a
// character boundary of the text; -1 otherwise. A pattern that ends in a lone lead byte
// would otherwise match the first half of a pair.
bool endsOnBoundary(QByteArrayView text, qsizetype i, qsizetype len)
{
    const qsizetype end = i + len;
    while (i < end)
        i += charLength(text, i);
    return i == end;
}

// Index (0-based) of the first match at a character boundary at or after the boundary
// `from`, or -1.
qsizetype findFrom(QByteArrayView text, QByteArrayView pattern, qsizetype from)
{
    if (pattern.isEmpty())
        return -1;
    for (qsizetype i = from; i + pattern.size() <= text.size(); i += charLength(text, i)) {
        if (text[i] == pattern[0] && text.sliced(i, pattern.size()) == pattern
            && endsOnBoundary(text, i, pattern.size()))
            return i;
    }
    return -1;
}

QByteArray cutToBytes(const QByteArray &text, qsizetype bytes)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype len = charLength(text, i);
        if (i + len > bytes)
            break;
        i += len;
    }
    return text.left(i);
}

} // namespace

QByteArray upperCase(QByteArrayView text)
{
    return mapSingleByteLetters(text, 'a', 'A');
}

QByteArray lowerCase(QByteArrayView text)
{
    return mapSingleByteLetters(text, 'A', 'a');
}

qsizetype positionFrom(QByteArrayView text, QByteArrayView pattern, qsizetype start)
{
    if (start < 1)
        start = 1;
    if (start > text.size())
        return 0;
    // The search starts at the first character boundary at or after start, so a start
    // that points at a trail byte never matches half a character.
    qsizetype i = 0;
    while (i < start - 1)
        i += charLength(text, i);
    const qsizetype found = findFrom(text, pattern, i);
    return found < 0 ? 0 : found + 1;
}

QByteArray replaceAll(QByteArrayView text, QByteArrayView pattern, QByteArrayView replacement)
{
    if (pattern.isEmpty() || pattern == replacement)
        return QByteArray(text.data(), text.size());
    QByteArray out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = findFrom(text, pattern, from);
        if (found < 0)
            break;
        out.append(text.sliced(from, found - from));
        out.append(replacement);
        from = found + pattern.size();
    }
    out.append(text.sliced(from));
    return out;
}

int compareWithOptions(QByteArrayView a, QByteArrayView b, QStringView options)
{
    QByteArray x(a.data(), a.size());
    QByteArray y(b.data(), b.size());
    const QString opts = options.toString().toUpper();
    if (opts.contains(QLatin1Char('U'))) {
        x = upperCase(x);
        y = upperCase(y);
    }
    if (opts.contains(QLatin1Char('L'))) {
        x = lowerCase(x);
        y = lowerCase(y);
    }
    if (opts.contains(QLatin1Char('S'))) {
        const qsizetype len = qMin(x.size(), y.size());
        x = cutToBytes(x, len);
        y = cutToBytes(y, len);
    }
    const int r = QString::localeAwareCompare(cp932::toUnicode(x), cp932::toUnicode(y));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

QByteArray withTrailingSeparator(QByteArrayView path)
{
    QByteArray out(path.data(), path.size());
    if (out.isEmpty())
        return out;
    const qsizetype last = lastCharStart(path);
    if (!(last == path.size() - 1 && path[last] == '/'))
        out.append('/');
    return out;
}

} // namespace kelp::sjistext

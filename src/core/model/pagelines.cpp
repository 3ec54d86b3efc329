/*
 * Keeps a page's lines as one byte buffer plus a vector of cumulative end offsets, so line i runs
 * from the end of line i-1 (or 0) to its own end. Every way of filling a page, whether from an
 * initializer list or a QList, goes through append, which keeps both members in step. The
 * whole-page outputs (toPageBytes, toList, join) and the comparisons rebuild lines through
 * view(i), so none of them depends on how the buffer was filled.
 */
#include "core/model/pagelines.h"

#include <algorithm>
#include <limits>

namespace kelp {

PageLines::PageLines(std::initializer_list<QByteArray> lines)
{
    // Fills through append line by line, so the same 4 GB limit applies as everywhere else.
    for (const QByteArray &line : lines)
        append(line);
}

PageLines::PageLines(const QList<QByteArray> &lines)
{
    *this = lines;
}

PageLines &PageLines::operator=(const QList<QByteArray> &lines)
{
    // Clearing first matters when a filled page is reassigned: the old offsets must not stay in
    // front of the new ones.
    clear();
    // Counting the bytes first lets reserve size the buffer once, so the appends below never
    // reallocate it.
    qsizetype bytes = 0;
    for (const QByteArray &line : lines)
        bytes += line.size();
    reserve(lines.size(), bytes);
    for (const QByteArray &line : lines)
        append(line);
    return *this;
}

bool PageLines::append(QByteArrayView line)
{
    // The new line's end offset. For the lines "ab", "" and "cde" the buffer becomes "abcde" and
    // the ends 2, 2, 5, so the empty line is told only by two equal ends.
    const qsizetype end = m_bytes.size() + line.size();
    // Checked before touching either member, so a refused line leaves the page exactly as it was.
    if (end > qsizetype(std::numeric_limits<quint32>::max()))
        return false;
    // Grow by half rather than double: while a vector moves, old and new are both held,
    // and for a page of millions of empty lines these offsets are all there is.
    if (m_ends.size() == m_ends.capacity())
        m_ends.reserve(std::max<size_t>(16, m_ends.capacity() + m_ends.capacity() / 2));
    m_bytes.append(line.data(), line.size());
    // Pushed only after the bytes are in, so view() of the new last line already finds them.
    m_ends.push_back(quint32(end));
    return true;
}

void PageLines::reserve(qsizetype lines, qsizetype bytes)
{
    m_ends.reserve(size_t(lines));
    m_bytes.reserve(bytes);
}

void PageLines::squeeze()
{
    m_ends.shrink_to_fit();
    m_bytes.squeeze();
}

void PageLines::clear()
{
    m_ends.clear();
    // clear() alone would keep the offsets' capacity, which the growth rule above may have made
    // large.
    m_ends.shrink_to_fit();
    m_bytes.clear();
}

QByteArray PageLines::toPageBytes() const
{
    QByteArray bytes;
    // Two extra bytes a line for the CR LF, so the loop fills the result without growing it.
    bytes.reserve(byteSize() + 2 * size());
    for (qsizetype i = 0; i < size(); ++i)
        bytes.append(view(i)).append("\r\n", 2);
    return bytes;
}

QList<QByteArray> PageLines::toList() const
{
    QList<QByteArray> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}

QByteArray PageLines::join(QByteArrayView sep) const
{
    QByteArray out;
    if (isEmpty())
        return out;
    // One separator fewer than lines. isEmpty was checked above, so size() - 1 is never negative
    // here.
    out.reserve(m_bytes.size() + sep.size() * (size() - 1));
    for (qsizetype i = 0; i < size(); ++i) {
        if (i > 0)
            out.append(sep.data(), sep.size());
        const QByteArrayView v = view(i);
        out.append(v.data(), v.size());
    }
    return out;
}

bool PageLines::contains(QByteArrayView line) const
{
    for (qsizetype i = 0; i < size(); ++i) {
        if (view(i) == line)
            return true;
    }
    return false;
}

bool operator==(const PageLines &a, const QList<QByteArray> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.view(i) != QByteArrayView(b[i]))
            return false;
    }
    return true;
}

} // namespace kelp

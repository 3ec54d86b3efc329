#include "core/kpa/linesplit.h"

#include <cstring>

namespace kelp {

namespace {

const char *textEnd(QByteArrayView text)
{
    const char *p = text.data();
    if (const void *nul = p ? std::memchr(p, '\0', size_t(text.size())) : nullptr)
        return static_cast<const char *>(nul);
    return p + text.size();
}

const char *findIn(const char *from, const char *end, char c)
{
    const void *hit = from < end ? std::memchr(from, c, size_t(end - from)) : nullptr;
    return hit ? static_cast<const char *>(hit) : end;
}

} // namespace

LineReader::LineReader(QByteArrayView text)
    : m_p(text.data()),
      m_end(textEnd(text)),
      // memchr scans many bytes per step; keep the next CR and the next LF and look for
      // a new one only once the scan has passed it.
      m_nextCr(findIn(m_p, m_end, '\r')),
      m_nextLf(findIn(m_p, m_end, '\n'))
{ }

bool LineReader::next(QByteArrayView *line)
{
    if (m_p >= m_end)
        return false;
    if (m_nextCr < m_p)
        m_nextCr = findIn(m_p, m_end, '\r');
    if (m_nextLf < m_p)
        m_nextLf = findIn(m_p, m_end, '\n');
    const char *stop = m_nextCr < m_nextLf ? m_nextCr : m_nextLf;
    *line = QByteArrayView(m_p, stop - m_p);
    m_p = stop;
    if (m_p < m_end && *m_p == '\r')
        ++m_p;
    if (m_p < m_end && *m_p == '\n')
        ++m_p;
    return true;
}

QList<QByteArrayView> splitLines(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    LineReader reader(text);
    QByteArrayView line;
    while (reader.next(&line))
        lines.append(line);
    return lines;
}

} // namespace kelp

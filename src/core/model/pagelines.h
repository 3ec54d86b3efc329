#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <initializer_list>
#include <iterator>
#include <vector>

namespace kelp {

// The lines of a page, held compactly: all their bytes in one buffer and the end of each
// line as a 32-bit offset. A list of separate byte arrays costs some 40 bytes a line
// before any text, which made a document of empty lines need forty times its size; this
// costs 4. The interface is the list's: lines are handed out as byte arrays (sharing
// nothing with the buffer) or, without a copy, as views that live until the next change.
class PageLines
{
public:
    PageLines() = default;
    PageLines(std::initializer_list<QByteArray> lines);
    PageLines(const QList<QByteArray> &lines); // NOLINT: a page is built from a list
    PageLines &operator=(const QList<QByteArray> &lines);
    PageLines &operator=(std::initializer_list<QByteArray> lines)
    {
        return *this = PageLines(lines);
    }

    qsizetype size() const { return qsizetype(m_ends.size()); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return m_ends.empty(); }
    // The bytes of all lines together, without line ends.
    qsizetype byteSize() const { return m_bytes.size(); }
    // The page as the editor and the RTF reader take it: every line followed by CR LF.
    QByteArray toPageBytes() const;

    QByteArrayView view(qsizetype i) const
    {
        const quint32 begin = i == 0 ? 0 : m_ends[size_t(i - 1)];
        return QByteArrayView(m_bytes).sliced(begin, m_ends[size_t(i)] - begin);
    }
    QByteArray at(qsizetype i) const { return view(i).toByteArray(); }
    QByteArray operator[](qsizetype i) const { return at(i); }
    QByteArray first() const { return at(0); }
    QByteArray last() const { return at(size() - 1); }

    // False (nothing added) when the page would pass 4 GB, which no document reaches:
    // the readers refuse larger files first.
    bool append(QByteArrayView line);
    void reserve(qsizetype lines, qsizetype bytes);
    // Gives back the room kept for further lines once a page is complete.
    void squeeze();
    void clear();

    // Whether the two hold the very same lines without comparing a byte: a copy shares
    // the buffer until either side changes, and every change of the lines (even an empty
    // line appended, which adds no byte) shows in the buffer or the line count.
    bool sharesStorageWith(const PageLines &other) const
    {
        return m_bytes.constData() == other.m_bytes.constData()
            && m_bytes.size() == other.m_bytes.size() && m_ends.size() == other.m_ends.size();
    }

    QList<QByteArray> toList() const;
    operator QList<QByteArray>() const { return toList(); } // NOLINT: where a list is wanted
    // The lines with sep between them.
    QByteArray join(QByteArrayView sep) const;
    bool contains(QByteArrayView line) const;

    friend bool operator==(const PageLines &a, const PageLines &b)
    {
        return a.m_ends == b.m_ends && a.m_bytes == b.m_bytes;
    }
    friend bool operator!=(const PageLines &a, const PageLines &b) { return !(a == b); }
    friend bool operator==(const PageLines &a, const QList<QByteArray> &b);
    friend bool operator==(const QList<QByteArray> &a, const PageLines &b) { return b == a; }
    friend bool operator!=(const PageLines &a, const QList<QByteArray> &b) { return !(a == b); }
    friend bool operator!=(const QList<QByteArray> &a, const PageLines &b) { return !(b == a); }

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = QByteArray;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QByteArray;

        const_iterator(const PageLines *lines, qsizetype i) : m_lines(lines), m_i(i) { }
        QByteArray operator*() const { return m_lines->at(m_i); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++m_i;
            return old;
        }
        const_iterator &operator--()
        {
            --m_i;
            return *this;
        }
        const_iterator &operator+=(qsizetype n)
        {
            m_i += n;
            return *this;
        }
        const_iterator operator+(qsizetype n) const { return {m_lines, m_i + n}; }
        const_iterator operator-(qsizetype n) const { return {m_lines, m_i - n}; }
        qsizetype operator-(const_iterator o) const { return m_i - o.m_i; }
        QByteArray operator[](qsizetype n) const { return m_lines->at(m_i + n); }
        bool operator==(const_iterator o) const { return m_i == o.m_i; }
        bool operator!=(const_iterator o) const { return m_i != o.m_i; }
        bool operator<(const_iterator o) const { return m_i < o.m_i; }

    private:
        const PageLines *m_lines;
        qsizetype m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    QByteArray m_bytes;
    std::vector<quint32> m_ends;
};

} // namespace kelp

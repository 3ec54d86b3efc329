#pragma once

#include <QString>
#include <QStringList>

namespace kelp {

class IniView;

// A list of recently used documents, newest first, as kept in "KelpwoodMRU.ini" (section
// "MRU", keys MRU1, MRU2, ... holding full paths).
class RecentFileList
{
public:
    explicit RecentFileList(int capacity) : m_capacity(capacity) { }

    int capacity() const { return m_capacity; }
    const QStringList &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // Puts the path (made absolute) at the top; an entry for the same file moves up and
    // takes the new text. Entries beyond the capacity drop off the end. Paths are
    // compared with letter case: on Linux "Doc.kpa" and "doc.kpa" are two files.
    void add(const QString &path);

    // Keys MRU1..MRU<capacity> in order; empty values are skipped.
    void load(const IniView &file);
    // Positions 1..capacity: the key holds the entry, or is deleted when there is none.
    void save(IniView &file) const;

    // The exit-time merge of two copies' lists: every entry of `mine`, from the top down,
    // that this list does not hold (exact text) is added to the top.
    void mergeFrom(const RecentFileList &mine);

    // The text of a menu entry: the path with an access key, 1-9 then A-Z.
    static QString menuText(int index, const QString &path);

    static QString fileName(); // "KelpwoodMRU.ini"

private:
    int m_capacity;
    QStringList m_entries;
};

} // namespace kelp

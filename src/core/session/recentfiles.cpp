/*
 * Keeps a newest-first list of absolute paths, capped at the capacity, and moves it to and from
 * the MRU section through IniView. load replaces the list with the non-empty keys in order. add
 * cleans a path and puts it on top. save covers every position up to the capacity, so keys left
 * over from a longer list are removed. menuText builds each entry's label.
 */
#include "core/session/recentfiles.h"

#include "core/settings/iniview.h"
#include "core/system/cp932.h"

#include <QDir>
#include <QFileInfo>

namespace kelp {
namespace {

const QByteArray Section("MRU");

// Positions start at 1: keyFor(3) gives "MRU3".
QByteArray keyFor(int position)
{
    return QByteArrayLiteral("MRU") + QByteArray::number(position);
}

} // namespace

QString RecentFileList::fileName()
{
    return QStringLiteral("KelpwoodMRU.ini");
}

void RecentFileList::add(const QString &path)
{
    // Cleaning makes "/a/./b/../c.kpa" and "/a/c.kpa" one entry, so removeAll finds the older
    // copy.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    m_entries.removeAll(absolute);
    m_entries.prepend(absolute);
    while (m_entries.size() > m_capacity)
        m_entries.removeLast();
}

void RecentFileList::load(const IniView &file)
{
    m_entries.clear();
    for (int i = 1; i <= m_capacity; ++i) {
        const auto raw = file.document().value(Section, keyFor(i));
        if (raw && !raw->isEmpty())
            m_entries.append(cp932::toUnicode(*raw));
    }
}

void RecentFileList::save(IniView &file) const
{
    file.selectSection(Section);
    for (int i = 1; i <= m_capacity; ++i) {
        if (i <= m_entries.size())
            file.writeString(keyFor(i), m_entries[i - 1]);
        else
            file.removeKey(keyFor(i));
    }
}

void RecentFileList::mergeFrom(const RecentFileList &mine)
{
    for (const QString &entry : mine.entries()) {
        if (!m_entries.contains(entry))
            add(entry);
    }
}

QString RecentFileList::menuText(int index, const QString &path)
{
    QString key;
    // Index 0..8 gives keys 1..9, and 9..34 gives A..Z (index 10 gives "B"). From 35 on, no access
    // key is added.
    if (index < 9)
        key = QString::number(index + 1);
    else if (index < 9 + 26)
        key = QChar(QLatin1Char('A').unicode() + (index - 9));
    QString shown = path;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&")); // not an access key
    return key.isEmpty() ? shown : QLatin1Char('&') + key + QLatin1Char(' ') + shown;
}

} // namespace kelp

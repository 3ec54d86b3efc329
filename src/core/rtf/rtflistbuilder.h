#pragma once

#include <map>

#include <QHash>
#include <QList>
#include <QString>
#include <QTextListFormat>

#include "core/rtf/rtfgroupstate.h"

class QTextCursor;
class QTextList;

namespace kelp::richtext {

// Turns the numbering of RTF paragraphs into QTextLists. Two forms exist: the old one,
// where each paragraph carries its own \pn description (the rich edit control writes it),
// and the list table, where \lsN \ilvlN name a level of a list defined once.
class RtfListBuilder
{
public:
    struct Level
    {
        int nfc = 0; // \levelnfc: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter,
                     // 23 bullet, 255 none
        int start = 1;
        QString text; // \leveltext without its length character
    };

    void addList(int listId, const QList<Level> &levels);
    void addOverride(int ls, int listId);

    // Reading the list table: a \list group with its \listlevel groups, and the
    // \listoverride groups that give a list its \ls number.
    void startList();
    void setListId(int id) { m_readListId = id; }
    void startLevel() { m_readLevel = Level(); }
    Level &level() { return m_readLevel; }
    void endLevel() { m_readLevels.append(m_readLevel); }
    void endList() { addList(m_readListId, m_readLevels); }
    void startOverride() { m_readOverrideLs = m_readOverrideListId = 0; }
    void setOverrideListId(int id) { m_readOverrideListId = id; }
    void setOverrideLs(int ls) { m_readOverrideLs = ls; }
    void endOverride() { addOverride(m_readOverrideLs, m_readOverrideListId); }

    // Puts the cursor's block into the list its paragraph state names, or ends the old-style
    // list in progress when it names none. The block format must already be set.
    void apply(QTextCursor &cursor, const RtfParaState &para);

private:
    QTextListFormat pnFormat(const RtfPnState &pn) const;
    bool tableFormat(const RtfParaState &para, QTextListFormat &format) const;

    QHash<int, QList<Level>> m_lists; // by \listid
    QHash<int, int> m_overrides; // \ls -> \listid
    QTextList *m_pnList = nullptr;
    RtfPnState m_pnState;
    std::map<std::pair<int, int>, QTextList *> m_tableLists; // (\ls, \ilvl)

    QList<Level> m_readLevels; // of the \list being read
    Level m_readLevel;
    int m_readListId = 0;
    int m_readOverrideListId = 0;
    int m_readOverrideLs = 0;
};

} // namespace kelp::richtext

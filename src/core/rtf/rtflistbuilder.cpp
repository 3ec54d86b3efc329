#include "core/rtf/rtflistbuilder.h"

#include <QTextCursor>
#include <QTextList>

#include "core/rtf/richtextformat.h"

namespace kelp::richtext {

namespace {

QTextListFormat::Style bulletStyle(QStringView text)
{
    // The glyph decides the shape: "o" (Courier New) is the hollow circle Word uses for the
    // second level, U+F0A7 (Wingdings) the square; anything else is a round bullet.
    const QChar c = text.isEmpty() ? QChar() : text.front();
    if (c == u'o' || c == QChar(0x25CB) || c == QChar(0x25E6))
        return QTextListFormat::ListCircle;
    if (c == QChar(0xF0A7) || c == QChar(0xF06E) || c == QChar(0x25A0) || c == QChar(0x25AA)
        || c == u'\u00A7')
        return QTextListFormat::ListSquare;
    return QTextListFormat::ListDisc;
}

} // namespace

void RtfListBuilder::startList()
{
    m_readLevels.clear();
    m_readListId = 0;
}

void RtfListBuilder::addList(int listId, const QList<Level> &levels)
{
    m_lists.insert(listId, levels);
}

void RtfListBuilder::addOverride(int ls, int listId)
{
    m_overrides.insert(ls, listId);
}

QTextListFormat RtfListBuilder::pnFormat(const RtfPnState &pn) const
{
    QTextListFormat f;
    switch (pn.kind) {
    case RtfPnState::Bullet:
        f.setStyle(bulletStyle(pn.before));
        break;
    case RtfPnState::Decimal:
    case RtfPnState::None:
        f.setStyle(QTextListFormat::ListDecimal);
        break;
    case RtfPnState::LowerLetter:
        f.setStyle(QTextListFormat::ListLowerAlpha);
        break;
    case RtfPnState::UpperLetter:
        f.setStyle(QTextListFormat::ListUpperAlpha);
        break;
    case RtfPnState::LowerRoman:
        f.setStyle(QTextListFormat::ListLowerRoman);
        break;
    case RtfPnState::UpperRoman:
        f.setStyle(QTextListFormat::ListUpperRoman);
        break;
    }
    f.setIndent(pn.level + 1);
    if (pn.kind != RtfPnState::Bullet) {
        f.setNumberPrefix(pn.before);
        f.setNumberSuffix(pn.after);
        f.setProperty(ListStart, pn.start);
    }
    return f;
}

bool RtfListBuilder::tableFormat(const RtfParaState &para, QTextListFormat &f) const
{
    const auto o = m_overrides.constFind(para.listOverride);
    // A \ls without a table entry still numbers the paragraph: use the \ls as the list id,
    // which is what writers that skip the override table mean.
    const int listId = o != m_overrides.constEnd() ? *o : para.listOverride;
    const auto list = m_lists.constFind(listId);
    Level level;
    if (list != m_lists.constEnd() && para.listLevel >= 0 && para.listLevel < list->size())
        level = list->at(para.listLevel);
    else if (list != m_lists.constEnd() && !list->isEmpty())
        level = list->last();
    if (level.nfc == 255)
        return false;
    switch (level.nfc) {
    case 1:
        f.setStyle(QTextListFormat::ListUpperRoman);
        break;
    case 2:
        f.setStyle(QTextListFormat::ListLowerRoman);
        break;
    case 3:
        f.setStyle(QTextListFormat::ListUpperAlpha);
        break;
    case 4:
        f.setStyle(QTextListFormat::ListLowerAlpha);
        break;
    case 23:
        f.setStyle(bulletStyle(level.text));
        break;
    default:
        f.setStyle(QTextListFormat::ListDecimal);
        break;
    }
    f.setIndent(qBound(0, para.listLevel, 8) + 1);
    if (level.nfc != 23) {
        // Level text is prefix, placeholder characters 0-8 standing for the numbers of the
        // levels, suffix.
        const QString &t = level.text;
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t.at(i).unicode() < 9) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (first >= 0) {
            f.setNumberPrefix(t.left(first));
            f.setNumberSuffix(t.mid(last + 1));
        } else {
            f.setNumberPrefix(QString());
            f.setNumberSuffix(QStringLiteral("."));
        }
        f.setProperty(ListStart, level.start);
    }
    return true;
}

void RtfListBuilder::apply(QTextCursor &cursor, const RtfParaState &para)
{
    // A \ls that names nothing the page defines beside an old-style \pn description (as
    // some writers put both): the \pn description is the one that says what the list is.
    const bool tableKnows
        = m_overrides.contains(para.listOverride) || m_lists.contains(para.listOverride);
    if (para.listOverride >= 0 && (tableKnows || !para.pnActive)) {
        m_pnList = nullptr;
        QTextListFormat f;
        if (!tableFormat(para, f))
            return;
        const std::pair<int, int> key(para.listOverride, para.listLevel);
        auto it = m_tableLists.find(key);
        if (it == m_tableLists.end())
            m_tableLists.emplace(key, cursor.createList(f));
        else
            it->second->add(cursor.block());
        return;
    }
    if (!para.pnActive) {
        m_pnList = nullptr;
        return;
    }
    if (m_pnList && m_pnState.sameList(para.pn)) {
        m_pnList->add(cursor.block());
        return;
    }
    m_pnState = para.pn;
    m_pnList = cursor.createList(pnFormat(para.pn));
}

} // namespace kelp::richtext

/*
 * Handles RtfInterpreter's paragraph, break and list-table control words. While a \list or
 * \listoverride destination is being read, it feeds the values into the list builder m_lists.
 */
#include "core/rtf/rtfinterpreter.h"

#include "core/rtf/rtfkeywords.h"

// Paragraph and section words: paragraph ends, breaks and the paragraph's formatting.

namespace kelp::richtext {

// Returns whether the word was handled. Words not in the switch go to the paragraph state's own
// apply, and its result is returned.
bool RtfInterpreter::paragraphWord(RtfKey key, int value, bool on)
{
    RtfParaState &para = m_state.para;
    const RtfDestination dest = m_state.dest;
    switch (key) {
    case RtfKey::Pard:
        // \pard resets every paragraph property to its default, list membership included.
        para = RtfParaState();
        break;
    case RtfKey::Par:
    case RtfKey::Sect:
        // Paragraph and section ends break paragraphs only in body text; in other destinations
        // they are dropped.
        if (dest == RtfDestination::Text)
            endParagraph();
        break;
    case RtfKey::Line:
        emitChar(QChar::LineSeparator);
        break;
    case RtfKey::Tab:
        emitChar(u'\t');
        break;
    case RtfKey::Page:
        if (dest == RtfDestination::Text)
            pageBreak();
        break;
    case RtfKey::ListIndex:
        // \ls gives a list its number inside \listoverride and names a paragraph's list elsewhere.
        // Negative values become 0.
        if (dest == RtfDestination::ListOverride)
            m_lists.setOverrideLs(value);
        else
            para.listOverride = qMax(0, value);
        break;
    default:
        return para.apply(key, value, on);
    }
    return true;
}

// List table words.
bool RtfInterpreter::listWord(RtfKey key, int value)
{
    // Unknown words return false. \listid is ignored outside the list and override destinations.
    switch (key) {
    case RtfKey::ListId:
        if (m_state.dest == RtfDestination::List)
            m_lists.setListId(value);
        else if (m_state.dest == RtfDestination::ListOverride)
            m_lists.setOverrideListId(value);
        break;
    case RtfKey::LevelNfc:
        // This writes into the level being read, which is kept only when endLevel appends it.
        m_lists.level().nfc = value;
        break;
    case RtfKey::LevelStartAt:
        m_lists.level().start = value;
        break;
    default:
        return false;
    }
    return true;
}

} // namespace kelp::richtext

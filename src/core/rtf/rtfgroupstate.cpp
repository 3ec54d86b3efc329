/*
 * Applies one formatting word to a group's character or paragraph state. Each apply switches on
 * the key, updates the matching fields and returns false for a key it does not handle, so the
 * caller can offer the word to its next handler. `on` carries a toggle's off form such as \b0, and
 * `value` the word's parameter. Values are clamped here to the ranges the state keeps.
 */
#include "core/rtf/rtfgroupstate.h"

#include "core/rtf/richtextformat.h"

namespace kelp::richtext {

bool RtfCharState::apply(RtfKey key, int value, bool on)
{
    switch (key) {
    case RtfKey::Bold:
        bold = on;
        return true;
    case RtfKey::Italic:
        italic = on;
        return true;
    case RtfKey::Strike:
    // A double strike is kept only as a plain strike.
    case RtfKey::StrikeDouble:
        strike = on;
        return true;
    case RtfKey::Underline:
        underlineKind = 0;
        underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        return true;
    case RtfKey::UnderlineDotted:
        underlineKind = 0;
        underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
        return true;
    case RtfKey::UnderlineDash:
        underlineKind = 0;
        underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
        return true;
    case RtfKey::UnderlineDashDot:
        underlineKind = 0;
        underline = on ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline;
        return true;
    case RtfKey::UnderlineDashDotDot:
        underlineKind = 0;
        underline = on ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
        return true;
    case RtfKey::UnderlineWave:
        underlineKind = 0;
        underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
        return true;
    case RtfKey::UnderlineNone:
        underlineKind = 0;
        underline = QTextCharFormat::NoUnderline;
        return true;
    case RtfKey::UnderlineDouble:
    case RtfKey::UnderlineWords:
        // Both show as a single underline; underlineKind records which one it was, and turning
        // either off clears both fields.
        underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        underlineKind = !on                  ? 0
            : key == RtfKey::UnderlineDouble ? UnderlineDoubleKind
                                             : UnderlineWordsKind;
        return true;
    case RtfKey::Caps:
        caps = on ? QFont::AllUppercase : QFont::MixedCase;
        return true;
    case RtfKey::SmallCaps:
        caps = on ? QFont::SmallCaps : QFont::MixedCase;
        return true;
    case RtfKey::Hidden:
        hidden = on;
        return true;
    case RtfKey::Super:
        // \super and \sub ignore `on`; only \nosupersub returns the text to the baseline.
        vertical = QTextCharFormat::AlignSuperScript;
        return true;
    case RtfKey::Sub:
        vertical = QTextCharFormat::AlignSubScript;
        return true;
    case RtfKey::NoSuperSub:
        vertical = QTextCharFormat::AlignNormal;
        return true;
    case RtfKey::Up:
        baselineShift = qBound(-32767, value, 32767);
        return true;
    case RtfKey::Dn:
        // \dn is stored negated: \dn6 gives a baselineShift of -6.
        baselineShift = -qBound(-32767, value, 32767);
        return true;
    // A zero or negative \fs is raised to 1 half-point.
    case RtfKey::FontSize:
        // Sizes up to 1638 points, as the rich edit control allows.
        sizeHalfPoints = qBound(1, value, 3276);
        return true;
    case RtfKey::ColorFg:
        foreground = value;
        return true;
    case RtfKey::ColorBg:
    // Both words set one field, so the last one read wins.
    case RtfKey::Highlight:
        background = value;
        return true;
    default:
        return false;
    }
}

bool RtfParaState::apply(RtfKey key, int value, bool on)
{
    switch (key) {
    case RtfKey::AlignLeft:
        alignment = Qt::AlignLeft;
        return true;
    case RtfKey::AlignCenter:
        alignment = Qt::AlignHCenter;
        return true;
    case RtfKey::AlignRight:
        alignment = Qt::AlignRight;
        return true;
    case RtfKey::AlignJustify:
        alignment = Qt::AlignJustify;
        return true;
    case RtfKey::LeftIndent:
        leftIndent = value;
        return true;
    case RtfKey::RightIndent:
        rightIndent = value;
        return true;
    case RtfKey::FirstIndent:
        firstIndent = value;
        return true;
    case RtfKey::TabStop:
    case RtfKey::TabBar:
        // Stops past 64 are dropped, but the pending type and leader are still reset below, so
        // they never carry over to the next \tx.
        if (tabs.size() < 64) {
            tabs.append(QTextOption::Tab(value, nextTabType));
            // tabLeaders stays empty until a stop has a leader; it is then padded with '0' for
            // each earlier stop. Stops at 720 and 1440 with leader 1 on the second give "01", and
            // a third stop without a leader makes it "010".
            if (nextTabLeader != 0 || !tabLeaders.isEmpty()) {
                tabLeaders.resize(tabs.size() - 1, QLatin1Char('0'));
                tabLeaders.append(QLatin1Char(char('0' + nextTabLeader)));
            }
        }
        nextTabType = QTextOption::LeftTab;
        nextTabLeader = 0;
        return true;
    case RtfKey::TabLeader:
        // The clamp keeps each leader to one digit character in tabLeaders.
        nextTabLeader = qBound(0, value, 6);
        return true;
    case RtfKey::TabRight:
        nextTabType = QTextOption::RightTab;
        return true;
    case RtfKey::TabCenter:
        nextTabType = QTextOption::CenterTab;
        return true;
    case RtfKey::TabDecimal:
        nextTabType = QTextOption::DelimiterTab;
        return true;
    case RtfKey::SpaceBefore:
        spaceBefore = value;
        return true;
    case RtfKey::SpaceAfter:
        spaceAfter = value;
        return true;
    case RtfKey::LineSpacing:
        lineSpacing = qBound(-32767, value, 32767);
        return true;
    case RtfKey::LineMultiple:
        lineMultiple = on;
        return true;
    case RtfKey::InTable:
        // tableDepth is left as it is; depth() counts \intbl alone as depth 1.
        inTable = true;
        return true;
    case RtfKey::Itap:
        // \itap0 leaves the table, and a negative depth is stored as 0.
        tableDepth = qMax(0, value);
        inTable = value > 0;
        return true;
    case RtfKey::ListLevelIndex:
        listLevel = qBound(0, value, 8);
        return true;
    case RtfKey::PnLevel:
        // \pnlvl counts from 1 and level from 0: \pnlvl3 gives 2, and 0 or less gives 0. A level
        // with no kind read yet is numbered decimally.
        pn.level = qBound(0, value - 1, 8);
        if (pn.kind == RtfPnState::None)
            pn.kind = RtfPnState::Decimal;
        return true;
    case RtfKey::PnBullet:
        pn.kind = RtfPnState::Bullet;
        return true;
    case RtfKey::PnBody:
        // A kind read before \pnlvlbody, such as a bullet, is kept.
        if (pn.kind == RtfPnState::None)
            pn.kind = RtfPnState::Decimal;
        return true;
    case RtfKey::PnDecimal:
        pn.kind = RtfPnState::Decimal;
        return true;
    case RtfKey::PnLowerLetter:
        pn.kind = RtfPnState::LowerLetter;
        return true;
    case RtfKey::PnUpperLetter:
        pn.kind = RtfPnState::UpperLetter;
        return true;
    case RtfKey::PnLowerRoman:
        pn.kind = RtfPnState::LowerRoman;
        return true;
    case RtfKey::PnUpperRoman:
        pn.kind = RtfPnState::UpperRoman;
        return true;
    case RtfKey::PnStart:
        // Start, font and indent are stored unclamped.
        pn.start = value;
        return true;
    case RtfKey::PnFont:
        pn.font = value;
        return true;
    case RtfKey::PnIndent:
        pn.indent = value;
        return true;
    case RtfKey::PageBreakBefore:
        pageBreakBefore = on;
        return true;
    default:
        return false;
    }
}

} // namespace kelp::richtext

#pragma once

#include <QList>
#include <QTextCharFormat>
#include <QTextOption>

#include "core/rtf/rtfkeywords.h"

namespace kelp::richtext {

// Character properties as RTF states them; turned into a QTextCharFormat only when text is
// put into the document, so that a run of words that change nothing costs nothing.
struct RtfCharState
{
    int font = -1; // font table number; -1 is the document's default font (\deff)
    int sizeHalfPoints = 24;
    int foreground = -1; // colour table index; -1 automatic
    int background = -1;
    int baselineShift = 0; // \up (positive) and \dn (negative), half-points
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false; // \v
    // What QTextCharFormat cannot show is kept so that it is written back: \uldb and \ulw
    // show as a single underline.
    unsigned char underlineKind = 0; // an UnderlineKind of richtextformat.h
    QFont::Capitalization caps = QFont::MixedCase; // \caps, \scaps
    int field = -1; // index of the field whose result this text is

    bool operator==(const RtfCharState &o) const
    {
        return font == o.font && sizeHalfPoints == o.sizeHalfPoints && foreground == o.foreground
            && background == o.background && baselineShift == o.baselineShift
            && underline == o.underline && vertical == o.vertical && bold == o.bold
            && italic == o.italic && strike == o.strike && hidden == o.hidden
            && underlineKind == o.underlineKind && caps == o.caps && field == o.field;
    }
    bool operator!=(const RtfCharState &o) const { return !(*this == o); }

    // Applies a character formatting word; false when the word is not one.
    bool apply(RtfKey key, int value, bool on);
};

// Old-style paragraph numbering (\pn...), in force until \pard.
struct RtfPnState
{
    enum Kind { None, Bullet, Decimal, LowerLetter, UpperLetter, LowerRoman, UpperRoman };
    Kind kind = None;
    int level = 0;
    int start = 1;
    int font = -1;
    int indent = 0;
    QString before;
    QString after;

    bool sameList(const RtfPnState &o) const
    {
        return kind == o.kind && level == o.level && before == o.before && after == o.after;
    }
};

struct RtfParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    // \sl: negative exact, positive at least, or with \slmult1 a multiple of single
    // spacing (240); 0 is single spacing.
    int lineSpacing = 0;
    bool lineMultiple = false;
    QList<QTextOption::Tab> tabs; // positions in twips until the block format is built
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    // The leader of each tab stop (a TabLeader of richtextformat.h, 0 none), shown as
    // nothing but kept; empty while no stop has one.
    QString tabLeaders;
    int nextTabLeader = 0;
    bool pageBreakBefore = false;
    bool inTable = false;
    int tableDepth = 0; // \itap; \intbl alone means 1
    int listOverride = -1; // \ls, -1 none (OpenOffice numbers overrides from 0)
    int listLevel = 0;
    RtfPnState pn;
    bool pnActive = false; // a \pn group was read for this paragraph

    int depth() const { return inTable ? qMax(1, tableDepth) : 0; }

    // Applies a paragraph formatting or old-style numbering word; false when the word is
    // not one.
    bool apply(RtfKey key, int value, bool on);
};

// Where the text of a group goes.
enum class RtfDestination {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    ShapePicture, // \*\shppict wrapper: the picture inside is the one shown
    NonShapePicture, // fallback of a \shppict: skipped, kept with the picture's bytes
    Object,
    FieldInstruction,
    Pn,
    PnTextBefore,
    PnTextAfter,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    Kept, // a group the page does not show, kept as its bytes at its place
};

// The state of one group, copied on "{" and restored on "}".
struct RtfGroupState
{
    RtfCharState chr;
    RtfParaState para;
    RtfDestination dest = RtfDestination::Text;
    int unicodeSkip = 1; // \uc
    int skipLeft = 0; // fallback characters still to skip after \u
    int field = -1; // the \field this group belongs to
    qsizetype groupStart = 0; // offset of the group's "{" in the input
    bool ownsDestination = false; // dest was set in this group, not inherited
};

} // namespace kelp::richtext

/*
 * Maps RTF control-word names to their table entries (kind, key and default parameter or symbol
 * character) for the reader. The entries are written in groups by topic, not in name order. On
 * first use they are gathered once into a vector of pointers sorted by name. Each lookup then
 * bisects that vector and returns the matching entry, or nullptr for a name that is not in the
 * table.
 */
#include "core/rtf/rtfkeywords.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kelp::richtext {

namespace {

using K = RtfKeyKind;
using R = RtfKey;

// Destinations. SkipDest: nothing of it belongs to a page, skipped whole even without "\*".
// KeptDest: part of the page that it does not show, kept as its bytes (see
// richtextformat.h).
constexpr RtfKeyword kKeywords[] = {
    {"rtf", K::Destination, R::Rtf, 0},
    {"fonttbl", K::Destination, R::FontTable, 0},
    {"colortbl", K::Destination, R::ColorTable, 0},
    {"stylesheet", K::Destination, R::StyleSheet, 0},
    {"info", K::Destination, R::Info, 0},
    {"header", K::Destination, R::KeptDest, 0},
    {"headerl", K::Destination, R::KeptDest, 0},
    {"headerr", K::Destination, R::KeptDest, 0},
    {"headerf", K::Destination, R::KeptDest, 0},
    {"footer", K::Destination, R::KeptDest, 0},
    {"footerl", K::Destination, R::KeptDest, 0},
    {"footerr", K::Destination, R::KeptDest, 0},
    {"footerf", K::Destination, R::KeptDest, 0},
    {"footnote", K::Destination, R::KeptDest, 0},
    {"annotation", K::Destination, R::KeptDest, 0},
    {"atnid", K::Destination, R::KeptDest, 0},
    {"atnauthor", K::Destination, R::KeptDest, 0},
    {"filetbl", K::Destination, R::SkipDest, 0},
    {"revtbl", K::Destination, R::SkipDest, 0},
    {"rsidtbl", K::Destination, R::SkipDest, 0},
    {"xe", K::Destination, R::KeptDest, 0},
    {"tc", K::Destination, R::KeptDest, 0},
    {"txe", K::Destination, R::KeptDest, 0},
    {"rxe", K::Destination, R::KeptDest, 0},
    {"template", K::Destination, R::SkipDest, 0},
    {"objclass", K::Destination, R::SkipDest, 0},
    {"objname", K::Destination, R::SkipDest, 0},
    {"objtime", K::Destination, R::SkipDest, 0},
    {"bkmkstart", K::Destination, R::KeptDest, 0},
    {"bkmkend", K::Destination, R::KeptDest, 0},
    {"pgdsctbl", K::Destination, R::SkipDest, 0},
    {"expandedcolortbl", K::Destination, R::SkipDest, 0},
    {"themedata", K::Destination, R::SkipDest, 0},
    {"colorschememapping", K::Destination, R::SkipDest, 0},
    {"latentstyles", K::Destination, R::SkipDest, 0},
    {"datastore", K::Destination, R::SkipDest, 0},
    {"generator", K::Destination, R::SkipDest, 0},
    {"shp", K::Destination, R::KeptDest, 0},
    {"shpgrp", K::Destination, R::KeptDest, 0},
    {"do", K::Destination, R::KeptDest, 0},
    {"atrfstart", K::Destination, R::KeptDest, 0},
    {"atrfend", K::Destination, R::KeptDest, 0},
    // Document settings that other writers put before the text: not part of a page.
    {"xmlnstbl", K::Destination, R::SkipDest, 0},
    {"mmathPr", K::Destination, R::SkipDest, 0},
    {"defchp", K::Destination, R::SkipDest, 0},
    {"defpap", K::Destination, R::SkipDest, 0},
    {"pnseclvl", K::Destination, R::SkipDest, 0},
    {"wgrffmtfilter", K::Destination, R::SkipDest, 0},
    {"ftnsep", K::Destination, R::SkipDest, 0},
    {"ftnsepc", K::Destination, R::SkipDest, 0},
    {"aftnsep", K::Destination, R::SkipDest, 0},
    {"aftnsepc", K::Destination, R::SkipDest, 0},
    {"userprops", K::Destination, R::SkipDest, 0},
    {"docvar", K::Destination, R::SkipDest, 0},
    {"listpicture", K::Destination, R::SkipDest, 0},
    {"pgptbl", K::Destination, R::SkipDest, 0},
    {"protusertbl", K::Destination, R::SkipDest, 0},
    {"fchars", K::Destination, R::SkipDest, 0},
    {"lchars", K::Destination, R::SkipDest, 0},
    {"pict", K::Destination, R::Pict, 0},
    {"shppict", K::Destination, R::ShpPict, 0},
    {"nonshppict", K::Destination, R::NonShpPict, 0},
    {"object", K::Destination, R::Object, 0},
    {"objdata", K::Destination, R::ObjData, 0},
    {"result", K::Destination, R::Result, 0},
    {"field", K::Destination, R::Field, 0},
    {"fldinst", K::Destination, R::FieldInst, 0},
    {"fldrslt", K::Destination, R::FieldResult, 0},
    {"pn", K::Destination, R::Pn, 0},
    {"pntext", K::Destination, R::PnText, 0},
    {"pntxtb", K::Destination, R::PnTextBefore, 0},
    {"pntxta", K::Destination, R::PnTextAfter, 0},
    {"listtable", K::Destination, R::ListTable, 0},
    {"list", K::Destination, R::List, 0},
    {"listlevel", K::Destination, R::ListLevel, 0},
    {"leveltext", K::Destination, R::LevelText, 0},
    {"levelnumbers", K::Destination, R::SkipDest, 0},
    {"listname", K::Destination, R::SkipDest, 0},
    {"listoverridetable", K::Destination, R::ListOverrideTable, 0},
    {"listoverride", K::Destination, R::ListOverride, 0},
    {"listtext", K::Destination, R::ListText, 0},
    {"nesttableprops", K::Destination, R::NestTableProps, 0},
    {"nonesttables", K::Destination, R::NoNestTables, 0},

    {"ansi", K::Flag, R::Ansi, 0},
    {"mac", K::Flag, R::Mac, 0},
    {"pc", K::Flag, R::Pc, 0},
    {"pca", K::Flag, R::Pca, 0},
    {"ansicpg", K::Value, R::AnsiCpg, 1252},
    {"deff", K::Value, R::Deff, 0},
    {"uc", K::Value, R::Uc, 1},
    {"u", K::Value, R::U, 0},
    {"bin", K::Value, R::Bin, 0},
    {"fcharset", K::Value, R::FontCharset, 0},
    {"red", K::Value, R::Red, 0},
    {"green", K::Value, R::Green, 0},
    {"blue", K::Value, R::Blue, 0},

    {"plain", K::Flag, R::Plain, 0},
    {"b", K::Toggle, R::Bold, 0},
    {"i", K::Toggle, R::Italic, 0},
    {"strike", K::Toggle, R::Strike, 0},
    {"caps", K::Toggle, R::Caps, 0},
    {"scaps", K::Toggle, R::SmallCaps, 0},
    {"v", K::Toggle, R::Hidden, 0},
    {"striked", K::Toggle, R::StrikeDouble, 0},
    {"ul", K::Toggle, R::Underline, 0},
    {"uldb", K::Toggle, R::UnderlineDouble, 0},
    {"ulw", K::Toggle, R::UnderlineWords, 0},
    {"ulth", K::Toggle, R::Underline, 0},
    {"ulhair", K::Toggle, R::Underline, 0},
    {"uld", K::Toggle, R::UnderlineDotted, 0},
    {"ulthd", K::Toggle, R::UnderlineDotted, 0},
    {"uldash", K::Toggle, R::UnderlineDash, 0},
    {"ulthdash", K::Toggle, R::UnderlineDash, 0},
    {"ulldash", K::Toggle, R::UnderlineDash, 0},
    {"uldashd", K::Toggle, R::UnderlineDashDot, 0},
    {"ulthdashd", K::Toggle, R::UnderlineDashDot, 0},
    {"uldashdd", K::Toggle, R::UnderlineDashDotDot, 0},
    {"ulthdashdd", K::Toggle, R::UnderlineDashDotDot, 0},
    {"ulwave", K::Toggle, R::UnderlineWave, 0},
    {"ulhwave", K::Toggle, R::UnderlineWave, 0},
    {"ululdbwave", K::Toggle, R::UnderlineWave, 0},
    {"ulnone", K::Flag, R::UnderlineNone, 0},
    {"super", K::Flag, R::Super, 0},
    {"sub", K::Flag, R::Sub, 0},
    {"nosupersub", K::Flag, R::NoSuperSub, 0},
    {"up", K::Value, R::Up, 6},
    {"dn", K::Value, R::Dn, 6},
    {"f", K::Value, R::Font, 0},
    {"fs", K::Value, R::FontSize, 24},
    {"cf", K::Value, R::ColorFg, 0},
    {"cb", K::Value, R::ColorBg, 0},
    {"chcbpat", K::Value, R::ColorBg, 0},
    {"highlight", K::Value, R::Highlight, 0},

    {"pard", K::Flag, R::Pard, 0},
    {"par", K::Flag, R::Par, 0},
    {"line", K::Flag, R::Line, 0},
    {"tab", K::Flag, R::Tab, 0},
    {"page", K::Flag, R::Page, 0},
    {"sect", K::Flag, R::Sect, 0},
    {"ql", K::Flag, R::AlignLeft, 0},
    {"qc", K::Flag, R::AlignCenter, 0},
    {"qr", K::Flag, R::AlignRight, 0},
    {"qj", K::Flag, R::AlignJustify, 0},
    {"qd", K::Flag, R::AlignJustify, 0},
    {"li", K::Value, R::LeftIndent, 0},
    {"lin", K::Value, R::LeftIndent, 0},
    {"ri", K::Value, R::RightIndent, 0},
    {"rin", K::Value, R::RightIndent, 0},
    {"fi", K::Value, R::FirstIndent, 0},
    {"tx", K::Value, R::TabStop, 0},
    {"tb", K::Value, R::TabBar, 0},
    {"tqr", K::Flag, R::TabRight, 0},
    {"tqc", K::Flag, R::TabCenter, 0},
    {"tqdec", K::Flag, R::TabDecimal, 0},
    {"sb", K::Value, R::SpaceBefore, 0},
    {"sa", K::Value, R::SpaceAfter, 0},
    {"sl", K::Value, R::LineSpacing, 0},
    {"slmult", K::Toggle, R::LineMultiple, 0},
    {"pagebb", K::Toggle, R::PageBreakBefore, 0},
    {"intbl", K::Flag, R::InTable, 0},
    {"itap", K::Value, R::Itap, 1},
    {"ls", K::Value, R::ListIndex, 0},
    {"ilvl", K::Value, R::ListLevelIndex, 0},
    {"cell", K::Flag, R::Cell, 0},
    {"nestcell", K::Flag, R::NestCell, 0},
    {"row", K::Flag, R::Row, 0},
    {"nestrow", K::Flag, R::NestRow, 0},
    {"trowd", K::Flag, R::Trowd, 0},
    {"cellx", K::Value, R::Cellx, 0},
    {"trgaph", K::Value, R::Trgaph, 0},
    {"clmgf", K::Flag, R::CellMergeFirst, 0},
    {"clmrg", K::Flag, R::CellMerged, 0},
    {"clvmgf", K::Flag, R::CellVMergeFirst, 0},
    {"clvmrg", K::Flag, R::CellVMerged, 0},

    {"pngblip", K::Flag, R::PngBlip, 0},
    {"jpegblip", K::Flag, R::JpegBlip, 0},
    {"dibitmap", K::Value, R::DiBitmap, 0},
    {"wbitmap", K::Value, R::WBitmap, 0},
    {"wmetafile", K::Value, R::WMetafile, 8},
    {"emfblip", K::Flag, R::EmfBlip, 0},
    {"macpict", K::Flag, R::MacPict, 0},
    {"picw", K::Value, R::PicW, 0},
    {"pich", K::Value, R::PicH, 0},
    {"picwgoal", K::Value, R::PicWGoal, 0},
    {"pichgoal", K::Value, R::PicHGoal, 0},
    {"picscalex", K::Value, R::PicScaleX, 100},
    {"picscaley", K::Value, R::PicScaleY, 100},
    {"wbmbitspixel", K::Value, R::WbmBitsPixel, 1},
    {"wbmwidthbytes", K::Value, R::WbmWidthBytes, 0},

    {"pnlvl", K::Value, R::PnLevel, 1},
    {"pnlvlblt", K::Flag, R::PnBullet, 0},
    {"pnlvlbody", K::Flag, R::PnBody, 0},
    {"pndec", K::Flag, R::PnDecimal, 0},
    {"pnlcltr", K::Flag, R::PnLowerLetter, 0},
    {"pnucltr", K::Flag, R::PnUpperLetter, 0},
    {"pnlcrm", K::Flag, R::PnLowerRoman, 0},
    {"pnucrm", K::Flag, R::PnUpperRoman, 0},
    {"pnstart", K::Value, R::PnStart, 1},
    {"pnf", K::Value, R::PnFont, 0},
    {"pnindent", K::Value, R::PnIndent, 0},

    {"listid", K::Value, R::ListId, 0},
    {"levelnfc", K::Value, R::LevelNfc, 0},
    {"levelnfcn", K::Value, R::LevelNfc, 0},
    {"levelstartat", K::Value, R::LevelStartAt, 1},

    {"objw", K::Value, R::ObjWidth, 0},
    {"objh", K::Value, R::ObjHeight, 0},

    {"emdash", K::Symbol, R::Tab, 0x2014},
    {"endash", K::Symbol, R::Tab, 0x2013},
    {"bullet", K::Symbol, R::Tab, 0x2022},
    {"lquote", K::Symbol, R::Tab, 0x2018},
    {"rquote", K::Symbol, R::Tab, 0x2019},
    {"ldblquote", K::Symbol, R::Tab, 0x201C},
    {"rdblquote", K::Symbol, R::Tab, 0x201D},
    {"emspace", K::Symbol, R::Tab, 0x2003},
    {"enspace", K::Symbol, R::Tab, 0x2002},
    {"qmspace", K::Symbol, R::Tab, 0x2005},
    {"zwj", K::Symbol, R::Tab, 0x200D},
    {"zwnj", K::Symbol, R::Tab, 0x200C},
    {"zwbo", K::Symbol, R::Tab, 0x200B},
    {"ltrmark", K::Symbol, R::Tab, 0x200E},
    {"rtlmark", K::Symbol, R::Tab, 0x200F},
};

// Comparator for std::lower_bound, taking the vector element first and the searched name second.
// It must order names the same way the strcmp sort below does, or the bisection would be wrong.
// Both compare byte by byte, and every name in the table is plain ASCII.
bool lessByName(const RtfKeyword *a, QByteArrayView b)
{
    // QByteArrayView built from a C string takes its length up to the terminating NUL, so "ul"
    // compares as two bytes. It sorts before "uld" because it is a prefix of it.
    return QByteArrayView(a->name) < b;
}

// Returns the name-sorted index of kKeywords. It is built only on the first call and shared by
// every later lookup.
const std::vector<const RtfKeyword *> &sortedKeywords()
{
    // A function-local static: C++ runs the initializing lambda once, even when threads race on
    // the first call, and later calls reuse the result.
    static const std::vector<const RtfKeyword *> sorted = [] {
        std::vector<const RtfKeyword *> v;
        // The pointers aim into kKeywords, which has static storage, so they stay valid for the
        // whole program and the vector owns nothing.
        for (const RtfKeyword &k : kKeywords)
            v.push_back(&k);
        // Sorting by strcmp puts, for example, "b", "bin", "bkmkend", "bkmkstart", "blue",
        // "bullet" in that order. This is the order the lower_bound in findRtfKeyword relies on.
        std::sort(v.begin(), v.end(), [](const RtfKeyword *a, const RtfKeyword *b) {
            return std::strcmp(a->name, b->name) < 0;
        });
        return v;
    }();
    return sorted;
}

} // namespace

// The lookup is an exact, case-sensitive name match over the sorted index, taking about log2 of
// the table size comparisons rather than a scan of every entry.
const RtfKeyword *findRtfKeyword(QByteArrayView name)
{
    const auto &v = sortedKeywords();
    // lower_bound yields the first entry whose name is not less than the searched one. For "bo"
    // that is "bullet", since "bo" sorts after "blue" and before "bullet".
    const auto it = std::lower_bound(v.begin(), v.end(), name, lessByName);
    // lower_bound returns where the name would go, not whether it is there, so a hit needs this
    // equality test. "bo" lands on "bullet" and gets nullptr. A name sorting after every entry
    // gives end(). An empty name lands on the first entry and fails the test, since no table name
    // is empty.
    if (it == v.end() || QByteArrayView((*it)->name) != name)
        return nullptr;
    // The result points into the static table, so the caller may keep it for the program's
    // lifetime and must not free it.
    return *it;
}

} // namespace kelp::richtext

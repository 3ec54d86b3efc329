#pragma once

#include <QByteArrayView>

namespace kelp::richtext {

// What the reader does with a control word. Words not in the table are ignored (or, after
// "\*", skip their whole group).
enum class RtfKeyKind : unsigned char {
    Flag, // acts without a parameter
    Toggle, // on, or off with a parameter of 0 ("\b0")
    Value, // takes the parameter, or the default when there is none
    Destination, // the group it starts holds something other than text
    Symbol, // stands for one character
};

enum class RtfKey : unsigned short {
    // Destinations
    Rtf,
    FontTable,
    ColorTable,
    StyleSheet,
    Info,
    SkipDest,
    KeptDest,
    Pict,
    ShpPict,
    NonShpPict,
    Object,
    ObjData,
    Result,
    Field,
    FieldInst,
    FieldResult,
    Pn,
    PnText,
    PnTextBefore,
    PnTextAfter,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    ListText,
    NestTableProps,
    NoNestTables,
    // Document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    Bin,
    FontCharset,
    Red,
    Green,
    Blue,
    // Character
    Plain,
    Bold,
    Italic,
    Strike,
    StrikeDouble,
    Underline,
    UnderlineDotted,
    UnderlineDash,
    UnderlineDashDot,
    UnderlineDashDotDot,
    UnderlineWave,
    UnderlineNone,
    UnderlineDouble,
    UnderlineWords,
    Caps,
    SmallCaps,
    Hidden,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Dn,
    Font,
    FontSize,
    ColorFg,
    ColorBg,
    Highlight,
    // Paragraph
    Pard,
    Par,
    Line,
    Tab,
    Page,
    Sect,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    TabStop,
    TabBar,
    TabRight,
    TabCenter,
    TabDecimal,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    PageBreakBefore,
    InTable,
    Itap,
    ListIndex,
    ListLevelIndex,
    Cell,
    NestCell,
    Row,
    NestRow,
    Trowd,
    Cellx,
    Trgaph,
    RowHeight, // \trrh: at least (positive) or exactly (negative), twips
    RowLeft, // \trleft
    RowPadding, // \trpaddl... by side (0 top, 1 left, 2 bottom, 3 right) + 4 * twips
    RowPaddingUnit, // \trpaddfl...: side + 4 * unit (3 twips, 0 none)
    CellMergeFirst,
    CellMerged,
    CellVMergeFirst,
    CellVMerged,
    TabLeader, // \tldot, \tlhyph...: the kind in the default
    BorderSide, // \clbrdrt... \trbrdrt...: the border words after it describe that side
    ParagraphBorder, // \brdrt... \box: a paragraph's border, not shown
    BorderStyle, // \brdrs, \brdrth, \brdrdb...: a line
    BorderNone, // \brdrnone, \brdrtbl: no line
    BorderWidth,
    BorderColor,
    CellShadingColor, // \clcbpat
    CellShading, // \clshdng, in hundredths of a percent
    CellPatternColor, // \clcfpat
    // Pictures
    PngBlip,
    JpegBlip,
    DiBitmap,
    WBitmap,
    WMetafile,
    EmfBlip,
    MacPict,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    WbmBitsPixel,
    WbmWidthBytes,
    // Old-style numbering
    PnLevel,
    PnBullet,
    PnBody,
    PnDecimal,
    PnLowerLetter,
    PnUpperLetter,
    PnLowerRoman,
    PnUpperRoman,
    PnStart,
    PnFont,
    PnIndent,
    // List table
    ListId,
    LevelNfc,
    LevelStartAt,
    // Objects
    ObjWidth,
    ObjHeight,
};

struct RtfKeyword
{
    const char *name;
    RtfKeyKind kind;
    RtfKey key;
    int defaultParam; // for values; for symbols the UTF-16 character
};

// The entry for a control word name, or nullptr when the reader does not know it.
const RtfKeyword *findRtfKeyword(QByteArrayView name);

} // namespace kelp::richtext

#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <vector>

namespace kelp::settings {

// Every key of Kelpwood.ini, declared once with its section, kind and default. The
// numbered UserFonts keys are one entry each with sixteen slots ("UserFont3Name" is
// Key::UserFonts_Name, slot 3).
enum class Key {
    General_AutoOpen,
    General_RestoreTree,
    General_ImeMode,
    General_UseMemory,
    General_Backup,

    Editor_SnapRuler,
    Editor_TabInput,
    Editor_FontName,
    Editor_FontSize,
    Editor_FontColor,
    Editor_FontStyle,
    Editor_WordWrap,
    Editor_InplaceEditOLE,
    Editor_ShowEOF,
    Editor_ShowTab,
    Editor_ShowEnter,
    Editor_ShowSpace,
    Editor_EOFColor,
    Editor_TabColor,
    Editor_EnterColor,
    Editor_SpaceColor,

    Tree_TreeEdit,
    Tree_Indent,
    Tree_FreeSelect,
    Tree_Warning,

    PrnEtc_CPage,
    PrnEtc_CStage,
    PrnEtc_Top,
    PrnEtc_Left,
    PrnEtc_Right,
    PrnEtc_Bottom,
    PrnEtc_Title1,
    PrnEtc_Title2,
    PrnEtc_Title3,
    PrnEtc_Header,
    PrnEtc_Footer,

    UserFonts_IsUse,
    UserFonts_StyleName,
    UserFonts_Name,
    UserFonts_Size,
    UserFonts_Color,
    UserFonts_Styles,

    Form_LeftMargin,
    Form_RightMargin,
    Form_TitlePanel,
    Form_Ruler,
    Form_StatusBar,

    PreviewForm_Width,
    PreviewForm_Height,
    PreviewForm_Maximized,
};

enum class Kind {
    String,
    Integer,
    Boolean,
    Colour, // 0x00BBGGRR, negative for a system colour
    FontStyle, // 1 bold, 2 italic, 4 underline, 8 strike-out
    RealHex, // 20 hex digits of an 80-bit extended real
    RealText, // the decimal text as typed
};

// Defaults that depend on the screen the window opens on.
enum class ScreenRule { None, HalfWidth, EightTenthsHeight };

struct KeyDef
{
    Key key;
    const char *section;
    // The key name; for numbered keys the parts before and after the slot number.
    const char *name;
    const char *nameSuffix; // nullptr for a plain key
    int slotCount; // 0 for a plain key
    Kind kind;
    // The default in text form (UTF-8): "TRUE", "10", "0.5", "ＭＳ ゴシック".
    const char *defaultText;
    // What the settings dialog shows for a missing key, when it differs (else nullptr).
    const char *dialogDefaultText;
    ScreenRule screenRule;
};

constexpr int kUserFontSlots = 16;

const std::vector<KeyDef> &keyTable();
const KeyDef &keyDef(Key key);

// "UserFont3Name" for (UserFonts_Name, 3); the plain name for other keys.
QByteArray keyName(Key key, int slot = 0);

// Typed defaults. The screen size matters only to the PreviewForm size keys.
QString defaultString(Key key);
int defaultInt(Key key, const QSize &screen = QSize());
bool defaultBool(Key key);
double defaultReal(Key key);
// The settings dialog's value for a missing key: dialogDefaultText, else the default.
QString dialogDefaultString(Key key);

// Section KeyBind: one key per command, named after the command, holding its shortcut
// text. The commands, their order and their default keys are in the command table.
inline constexpr char kKeyBindSection[] = "KeyBind";

} // namespace kelp::settings

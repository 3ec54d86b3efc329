/*
 * Holds one static table of every ini key, with its section, name parts, kind and defaults,
 * indexed directly by the Key enum, and turns the text defaults into typed values. The typed
 * default helpers parse defaultText with the same inivalue parsers that read the file, so a
 * default is written the way the file would hold it. A text that does not parse for the asked kind
 * gives 0, false or 0.0. Numbered keys store the name before and after the slot number, which
 * keyName() joins; the two preview size keys take their default from the screen instead of the
 * text.
 */
#include "core/settings/settingskeys.h"

#include "core/settings/inivalue.h"

namespace kelp::settings {

namespace {

// Marks and their colours: silver when the key is missing, grey in the settings dialog.
constexpr const char *kSilver = "12632256";
// Used only as the dialog default of the four marker colours, while kSilver is their default for a
// missing key; both are decimal colour numbers read as integers.
constexpr const char *kGrey = "8421504";
// Full-width characters in a UTF-8 literal; defaultString() decodes it with fromUtf8, so this
// source file must stay UTF-8.
constexpr const char *kGothic = "ＭＳ ゴシック";

// clang-format off
const std::vector<KeyDef> kKeys = {
    {Key::General_AutoOpen,      "General", "AutoOpen",       nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
    {Key::General_RestoreTree,   "General", "RestoreTree",    nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
    {Key::General_ImeMode,       "General", "ImeMode",        nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
    {Key::General_UseMemory,     "General", "UseMemory",      nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
    {Key::General_Backup,        "General", "Backup",         nullptr, 0, Kind::Boolean,  "TRUE",  nullptr, ScreenRule::None},

    {Key::Editor_SnapRuler,      "Editor", "SnapRuler",       nullptr, 0, Kind::Boolean,  "TRUE",  nullptr, ScreenRule::None},
    {Key::Editor_TabInput,       "Editor", "TabInput",        nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
    {Key::Editor_FontName,       "Editor", "FontName",        nullptr, 0, Kind::String,   kGothic, nullptr, ScreenRule::None},
    {Key::Editor_FontSize,       "Editor", "FontSize",        nullptr, 0, Kind::Integer,  "10",    nullptr, ScreenRule::None},
    {Key::Editor_FontColor,      "Editor", "FontColor",       nullptr, 0, Kind::Colour,   "0",     nullptr, ScreenRule::None},
    {Key::Editor_FontStyle,      "Editor", "FontStyle",       nullptr, 0, Kind::FontStyle,"0",     nullptr, ScreenRule::None},
    {Key::Editor_WordWrap,       "Editor", "WordWrap",        nullptr, 0, Kind::Boolean,  "TRUE",  nullptr, ScreenRule::None},
    {Key::Editor_InplaceEditOLE, "Editor", "InplaceEditOLE",  nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
    {Key::Editor_ShowEOF,        "Editor", "ShowEOF",         nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
    {Key::Editor_ShowTab,        "Editor", "ShowTab",         nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
    {Key::Editor_ShowEnter,      "Editor", "ShowEnter",       nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
    {Key::Editor_ShowSpace,      "Editor", "ShowSpace",       nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
    {Key::Editor_EOFColor,       "Editor", "EOFColor",        nullptr, 0, Kind::Colour,   kSilver, kGrey,   ScreenRule::None},
    {Key::Editor_TabColor,       "Editor", "TabColor",        nullptr, 0, Kind::Colour,   kSilver, kGrey,   ScreenRule::None},
    {Key::Editor_EnterColor,     "Editor", "EnterColor",      nullptr, 0, Kind::Colour,   kSilver, kGrey,   ScreenRule::None},
    {Key::Editor_SpaceColor,     "Editor", "SpaceColor",      nullptr, 0, Kind::Colour,   kSilver, kGrey,   ScreenRule::None},

    {Key::Tree_TreeEdit,         "Tree", "TreeEdit",          nullptr, 0, Kind::Boolean,  "TRUE",  nullptr, ScreenRule::None},
    {Key::Tree_Indent,           "Tree", "Indent",            nullptr, 0, Kind::Integer,  "18",    nullptr, ScreenRule::None},
    {Key::Tree_FreeSelect,       "Tree", "FreeSelect",        nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
    {Key::Tree_Warning,          "Tree", "Warning",           nullptr, 0, Kind::Boolean,  "TRUE",  nullptr, ScreenRule::None},

    // CPage and CStage are written as the text typed in the dialog and read as integers.
    {Key::PrnEtc_CPage,          "PrnEtc", "CPage",           nullptr, 0, Kind::Integer,  "0",     nullptr, ScreenRule::None},
    {Key::PrnEtc_CStage,         "PrnEtc", "CStage",          nullptr, 0, Kind::Integer,  "0",     nullptr, ScreenRule::None},
    {Key::PrnEtc_Top,            "PrnEtc", "Top",             nullptr, 0, Kind::RealText, "0.5",   nullptr, ScreenRule::None},
    {Key::PrnEtc_Left,           "PrnEtc", "Left",            nullptr, 0, Kind::RealText, "0.5",   nullptr, ScreenRule::None},
    {Key::PrnEtc_Right,          "PrnEtc", "Right",           nullptr, 0, Kind::RealText, "0.5",   nullptr, ScreenRule::None},
    {Key::PrnEtc_Bottom,         "PrnEtc", "Bottom",          nullptr, 0, Kind::RealText, "0.5",   nullptr, ScreenRule::None},
    {Key::PrnEtc_Title1,         "PrnEtc", "Title1",          nullptr, 0, Kind::String,   "%s",    nullptr, ScreenRule::None},
    {Key::PrnEtc_Title2,         "PrnEtc", "Title2",          nullptr, 0, Kind::String,   "",      nullptr, ScreenRule::None},
    {Key::PrnEtc_Title3,         "PrnEtc", "Title3",          nullptr, 0, Kind::String,   "",      nullptr, ScreenRule::None},
    {Key::PrnEtc_Header,         "PrnEtc", "Header",          nullptr, 0, Kind::String,   "",      "%F%",   ScreenRule::None},
    {Key::PrnEtc_Footer,         "PrnEtc", "Footer",          nullptr, 0, Kind::String,   "Page %P%", nullptr, ScreenRule::None},

    {Key::UserFonts_IsUse,       "UserFonts", "UserFont", "IsUse",     kUserFontSlots, Kind::Boolean,   "FALSE", nullptr, ScreenRule::None},
    {Key::UserFonts_StyleName,   "UserFonts", "UserFont", "StyleName", kUserFontSlots, Kind::String,    "",      nullptr, ScreenRule::None},
    {Key::UserFonts_Name,        "UserFonts", "UserFont", "Name",      kUserFontSlots, Kind::String,    kGothic, nullptr, ScreenRule::None},
    {Key::UserFonts_Size,        "UserFonts", "UserFont", "Size",      kUserFontSlots, Kind::Integer,   "10",    nullptr, ScreenRule::None},
    {Key::UserFonts_Color,       "UserFonts", "UserFont", "Color",     kUserFontSlots, Kind::Colour,    "0",     nullptr, ScreenRule::None},
    {Key::UserFonts_Styles,      "UserFonts", "UserFont", "Styles",    kUserFontSlots, Kind::FontStyle, "0",     nullptr, ScreenRule::None},

    {Key::Form_LeftMargin,       "Form", "LeftMargin",        nullptr, 0, Kind::RealHex,  "0.5",   nullptr, ScreenRule::None},
    {Key::Form_RightMargin,      "Form", "RightMargin",       nullptr, 0, Kind::RealHex,  "7.0",   nullptr, ScreenRule::None},
    {Key::Form_TitlePanel,       "Form", "TitlePanel",        nullptr, 0, Kind::Boolean,  "TRUE",  nullptr, ScreenRule::None},
    {Key::Form_Ruler,            "Form", "Ruler",             nullptr, 0, Kind::Boolean,  "TRUE",  nullptr, ScreenRule::None},
    {Key::Form_StatusBar,        "Form", "StatusBar",         nullptr, 0, Kind::Boolean,  "TRUE",  nullptr, ScreenRule::None},

    {Key::PreviewForm_Width,     "PreviewForm", "Width",      nullptr, 0, Kind::Integer,  "0",     nullptr, ScreenRule::HalfWidth},
    {Key::PreviewForm_Height,    "PreviewForm", "Height",     nullptr, 0, Kind::Integer,  "0",     nullptr, ScreenRule::EightTenthsHeight},
    {Key::PreviewForm_Maximized, "PreviewForm", "Maximized",  nullptr, 0, Kind::Boolean,  "FALSE", nullptr, ScreenRule::None},
};

// clang-format on

} // namespace

const std::vector<KeyDef> &keyTable()
{
    // A reference to a namespace-scope vector that lives for the whole run; it holds one entry per
    // Key, each numbered UserFonts key appearing once.
    return kKeys;
}

// The enum value cast to size_t is the index, so removing or moving one entry shifts the
// definition returned for every later key.
const KeyDef &keyDef(Key key)
{
    // The table is in the order of the enum; the tests hold it to that.
    return kKeys[static_cast<size_t>(key)];
}

QByteArray keyName(Key key, int slot)
{
    const KeyDef &def = keyDef(key);
    if (!def.nameSuffix)
        return QByteArray(def.name);
    // Example: (UserFonts_Styles, 12) joins "UserFont", "12" and "Styles" into "UserFont12Styles";
    // the slot is plain decimal with no padding.
    return QByteArray(def.name) + QByteArray::number(slot) + QByteArray(def.nameSuffix);
}

QString defaultString(Key key)
{
    // Every defaultText is UTF-8, including the full-width font name; for keys that are not
    // strings this returns the raw text, such as "TRUE" or "0.5".
    return QString::fromUtf8(keyDef(key).defaultText);
}

int defaultInt(Key key, const QSize &screen)
{
    const KeyDef &def = keyDef(key);
    // A screen rule wins over defaultText, so the "0" of the preview size keys goes unused.
    switch (def.screenRule) {
    case ScreenRule::HalfWidth:
        // Integer division: a 1920-pixel screen gives 960, and the default QSize(), whose width is
        // -1, gives 0.
        return screen.width() / 2;
    case ScreenRule::EightTenthsHeight:
        // A 1080-pixel screen gives 864; an invalid QSize() gives -0.8, which the cast truncates
        // to 0.
        return static_cast<int>(screen.height() * 0.8);
    case ScreenRule::None:
        break;
    }
    // A default that is not an integer, such as "TRUE", parses to nothing and gives 0; an empty
    // defaultText also gives 0, because parseInt reads an empty text as zero.
    return inivalue::parseInt(QByteArrayView(def.defaultText)).value_or(0);
}

bool defaultBool(Key key)
{
    // parseBool falls back to integers, so an Integer key's "10" gives true, and the empty text of
    // Title2 gives false through parseInt's empty-is-zero rule.
    return inivalue::parseBool(QByteArrayView(keyDef(key).defaultText)).value_or(false);
}

double defaultReal(Key key)
{
    // Used for both real kinds: even the RealHex margins keep their defaults as decimal text,
    // "0.5" and "7.0", not as 20 hex digits. Any text that is not a finite decimal, such as "TRUE"
    // or "%s", gives 0.0.
    return inivalue::parseRealText(QByteArrayView(keyDef(key).defaultText)).value_or(0.0);
}

QString dialogDefaultString(Key key)
{
    const KeyDef &def = keyDef(key);
    // For example, the four marker colours show "8421504" in the dialog although a missing key
    // reads as "12632256", and Header shows "%F%" instead of its empty default.
    return QString::fromUtf8(def.dialogDefaultText ? def.dialogDefaultText : def.defaultText);
}

} // namespace kelp::settings

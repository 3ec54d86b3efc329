/*
 * Fills AppliedSettings from a SettingsView key by key, grouped into editor, tree and print parts.
 * It also expands the "%F%" macro of the print header and footer. Every field is assigned from the
 * view, so the struct defaults only stand for values built without read.
 */
#include "core/settings/appliedsettings.h"

#include "core/settings/settingsview.h"

namespace kelp {

using settings::Key;

AppliedSettings AppliedSettings::read(const SettingsView &v, const QString &currentPath)
{
    AppliedSettings s;
    s.useMemory = v.readBool(Key::General_UseMemory);

    EditorSettings &e = s.editor;
    e.tabInput = v.readBool(Key::Editor_TabInput);
    e.snapRuler = v.readBool(Key::Editor_SnapRuler);
    e.fontName = v.readString(Key::Editor_FontName);
    e.fontSize = v.readInt(Key::Editor_FontSize);
    e.fontColor = v.readInt(Key::Editor_FontColor);
    e.fontStyle = v.readInt(Key::Editor_FontStyle);
    e.wordWrap = v.readBool(Key::Editor_WordWrap);
    e.inplaceEditOle = v.readBool(Key::Editor_InplaceEditOLE);
    e.showEof = v.readBool(Key::Editor_ShowEOF);
    e.showTab = v.readBool(Key::Editor_ShowTab);
    e.showEnter = v.readBool(Key::Editor_ShowEnter);
    e.showSpace = v.readBool(Key::Editor_ShowSpace);
    e.eofColor = v.readInt(Key::Editor_EOFColor);
    e.tabColor = v.readInt(Key::Editor_TabColor);
    e.enterColor = v.readInt(Key::Editor_EnterColor);
    e.spaceColor = v.readInt(Key::Editor_SpaceColor);

    s.tree.indent = v.readInt(Key::Tree_Indent);
    s.tree.freeSelect = v.readBool(Key::Tree_FreeSelect);

    PrintSettings &p = s.print;
    p.pageNumberAdjust = v.readInt(Key::PrnEtc_CPage);
    p.chapterNumberAdjust = v.readInt(Key::PrnEtc_CStage);
    p.marginTop = v.readReal(Key::PrnEtc_Top);
    p.marginLeft = v.readReal(Key::PrnEtc_Left);
    p.marginRight = v.readReal(Key::PrnEtc_Right);
    p.marginBottom = v.readReal(Key::PrnEtc_Bottom);
    p.chapterTitle1 = v.readString(Key::PrnEtc_Title1);
    p.chapterTitle2 = v.readString(Key::PrnEtc_Title2);
    p.chapterTitle3 = v.readString(Key::PrnEtc_Title3);
    // The path is put in at read time, so a later change of document path needs another read.
    p.headerText = replaceFileMacro(v.readString(Key::PrnEtc_Header), currentPath);
    p.footerText = replaceFileMacro(v.readString(Key::PrnEtc_Footer), currentPath);
    return s;
}

QString replaceFileMacro(const QString &text, const QString &currentPath)
{
    const QString macro = QStringLiteral("%F%");
    // Only the first occurrence is replaced; a second "%F%" stays in the tail as plain text.
    const qsizetype at = text.indexOf(macro);
    if (text.isEmpty() || at < 0 || currentPath.isEmpty())
        return text;
    // With text "Doc: %F% p%P%" and path "/a/b.kpa", at is 5 and the result is "Doc: /a/b.kpa
    // p%P%". The tail after "%F%" is cut to 256 characters.
    return text.left(at) + currentPath + text.mid(at + macro.size(), 256);
}

} // namespace kelp

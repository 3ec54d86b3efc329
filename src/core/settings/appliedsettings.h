#pragma once

#include <QString>

namespace kelp {

class SettingsView;

// The settings that are pushed into the running windows in one pass (rather than read at
// the moment of use): what the page editor, the tree and printing take from
// Kelpwood.ini. Colours are 0x00BBGGRR values as stored.
struct EditorSettings
{
    bool tabInput = false;
    bool snapRuler = true;
    QString fontName;
    int fontSize = 10;
    int fontColor = 0;
    int fontStyle = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out
    bool wordWrap = true;
    bool inplaceEditOle = false;
    bool showEof = false;
    bool showTab = false;
    bool showEnter = false;
    bool showSpace = false;
    int eofColor = 12632256;
    int tabColor = 12632256;
    int enterColor = 12632256;
    int spaceColor = 12632256;
};

struct TreeSettings
{
    int indent = 18;
    bool freeSelect = false;
};

struct PrintSettings
{
    int pageNumberAdjust = 0;
    int chapterNumberAdjust = 0;
    double marginTop = 0;
    double marginLeft = 0;
    double marginRight = 0;
    double marginBottom = 0;
    QString chapterTitle1;
    QString chapterTitle2;
    QString chapterTitle3;
    QString headerText; // "%F%" already replaced
    QString footerText;
};

struct AppliedSettings
{
    bool useMemory = false;
    EditorSettings editor;
    TreeSettings tree;
    PrintSettings print;

    // Reads every applied value from a (freshly reloaded) view; currentPath is the open
    // document's path for the "%F%" of the header and footer, empty when it has none.
    static AppliedSettings read(const SettingsView &view, const QString &currentPath);
};

// The first "%F%" of a header or footer becomes the document's full path, followed by at
// most 256 characters of the rest; the text stays as it is without "%F%" or without a
// path. "%P%" is left for the printing code.
QString replaceFileMacro(const QString &text, const QString &currentPath);

} // namespace kelp

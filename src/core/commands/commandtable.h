#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace kelp::commands {

// The window or pane a command belongs to. The main window's commands span both panes
// and carry their keys window-wide; a pane's commands act on that pane alone.
enum class Pane { Main, Tree, Editor, Preview };

// Every command of the program, built or still to come. The table below is the one place
// their names, captions, hints and default keys are written; menus, toolbars, the key
// assignment and the tests read them from there.
enum class Command {
    // Main window: file
    New,
    Open,
    Save,
    SaveAs,
    AddFromFile,
    ExportPage,
    ExportDoc,
    PagePrint,
    DocPrint,
    PrinterSetup,
    Exit,
    // Main window: tree, navigation, edit, view, find, tools
    TreeMergeNode,
    TreeSplitNode,
    NaviPrev,
    NaviNext,
    Copy,
    Cut,
    Paste,
    FormatPaste,
    SelectAll,
    ShowMainToolBar,
    ShowFormatToolBar,
    ShowTreeToolBar,
    ShowTitleBar,
    ShowRuler,
    ShowStatusBar,
    Find,
    FindPrev,
    FindNext,
    FindReplace,
    Setting,
    KeySetting,
    About,
    DispNew,
    NodeCopy,
    // Main window: the image of the focused node (NoImage, then Image1 to Image8)
    NoImage,
    Image1,
    Image2,
    Image3,
    Image4,
    Image5,
    Image6,
    Image7,
    Image8,
    // Main window: the user font styles (FontStyle0 to FontStyle15)
    FontStyle0,
    FontStyle1,
    FontStyle2,
    FontStyle3,
    FontStyle4,
    FontStyle5,
    FontStyle6,
    FontStyle7,
    FontStyle8,
    FontStyle9,
    FontStyle10,
    FontStyle11,
    FontStyle12,
    FontStyle13,
    FontStyle14,
    FontStyle15,
    FontStyleNoChangeFont,
    FontStyleSetting,
    // Tree pane
    InsertNode,
    AddNode,
    AddChildNode,
    DeleteNode,
    MovePrev,
    MoveNext,
    MoveUp,
    MoveDown,
    ExpandAll,
    PrevFocus,
    NextFocus,
    SortNode,
    ChangeCaption,
    TreeCopy,
    TreeCut,
    TreePaste,
    // Editor pane
    Bold,
    Italic,
    Underline,
    StrikeOut,
    AlignLeft,
    AlignRight,
    AlignCenter,
    Bullets,
    Numbering,
    SuperScript,
    SubScript,
    FontDlg,
    EditCopy,
    EditCut,
    EditPaste,
    EditFormatPaste,
    EditUndo,
    EditRedo,
    EditSelectAll,
    SetEditRect,
    InsertLink,
    InsertPicture,
    InsertObject,
    InsertTable,
    // Print preview
    Print,
    PrintSetting,
};

struct CommandDef
{
    Command command;
    Pane pane;
    // The name: the action's object name and the key of section KeyBind.
    const char *name;
    const char *caption; // UTF-8, with its access key as "(&X)"
    // "short|long": the tooltip, a bar, and the status bar text; "" when none. A hint
    // without a bar is both.
    const char *hint;
    const char *defaultKey; // shortcut text ("Ctrl+N", "Shift+F3"); "" for none
};

const std::vector<CommandDef> &commandTable();
const CommandDef &commandDef(Command command);
// A command by its pane and name; null when that pane has none of the name.
const CommandDef *findCommand(Pane pane, QByteArrayView name);

QString name(Command command);
QString caption(Command command);
QString defaultKey(Command command);

// The two halves of a hint: before and after the first "|"; a hint without a bar gives
// itself for both.
struct HintParts
{
    QString toolTip;
    QString statusTip;
};
HintParts splitHint(const QString &hint);

// The commands whose keys the user assigns, in the order the key assignment shows them,
// each under its category.
struct KeyBindEntry
{
    const char *category; // UTF-8
    Command command;
};
const std::vector<KeyBindEntry> &keyBindList();

// The commands whose shortcuts are read from section KeyBind, in the order they are
// applied: the list above and, beside the main window's copy, cut and paste, the tree
// pane's node commands of the same names, which are applied from the same keys.
const std::vector<Command> &keyBindApplyOrder();

} // namespace kelp::commands

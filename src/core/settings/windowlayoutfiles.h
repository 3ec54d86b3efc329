#pragma once

#include "core/settings/inidocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelp::windowlayout {

// The two files that keep the main window's layout between runs, beside Kelpwood.ini:
// KelpwoodToolbar.ini (where each toolbar stands) and KelpwoodDocking.ini (the window's
// own place and size, the tree pane, and the arrangement of the panes). Both are read
// and written in the byte form of our ini store; this file holds which keys they carry
// and the rules for reading them back, the widgets are applied elsewhere.

QString toolbarFileName(); // "KelpwoodToolbar.ini"
QString dockingFileName(); // "KelpwoodDocking.ini"

// ---- Toolbars ----

// A section whose Rev differs was written by another layout and is not read.
constexpr int ToolbarRevision = 2000;
// "Toolbar" + the toolbar's name.
QByteArray toolbarSection(const QString &toolbar);

// Where one toolbar stands, as written.
struct ToolbarRecord
{
    QString name; // MenuToolbar, MainToolbar, FormatToolbar, TreeToolbar
    bool visible = true;
    QString dockedTo; // a dock's name, "+" while floating, empty when neither
    QString lastDock;
    int dockRow = 0;
    int dockPos = 0; // pixels along the row
    int floatLeft = 0;
    int floatTop = 0;
    int floatWidth = 0; // FloatRightX
};

// Sets every key of each record's section (Rev first); other sections and keys of the
// document stay.
void writeToolbars(IniDocument &doc, const QList<ToolbarRecord> &records);

// What reading a toolbar's section asks of the window.
struct ToolbarInstruction
{
    enum class Placement { Leave, Float, Dock };
    // Applied first; nothing when the key is missing or not a number.
    std::optional<bool> visible;
    Placement placement = Placement::Leave;
    QString dock; // Dock: the dock's name as the caller spelt it
    int dockRow = 0;
    int dockPos = 0;
    int floatLeft = 0;
    int floatTop = 0;
};

// Nothing when the toolbar has no section or its Rev is not 2000. DockedTo is compared
// with docks without regard to letter case; an empty one, or one naming no dock in
// docks, leaves the toolbar where it is. Numbers that are not numbers read as 0.
std::optional<ToolbarInstruction> readToolbar(
    const IniDocument &doc, const QString &toolbar, const QStringList &docks);

// ---- Panes and the main window ----

// Window-state numbers as the file keeps them.
enum WindowStateValue { StateNormal = 0, StateMinimized = 1, StateMaximized = 2 };
// Form-style numbers: a pane floating above the other windows keeps StyleStayOnTop.
enum FormStyleValue { StyleNormal = 0, StyleStayOnTop = 3 };
// Border-style numbers: the main window is sizeable, a floating pane a sizeable tool
// window.
enum BorderStyleValue { BorderSizeable = 2, BorderSizeToolWin = 5 };

// One recorded window: the main window, a pane, or a pane host.
struct DockedWindow
{
    QString name;
    QString parentName; // the docking area it is docked in, empty when free
    int dockLeft = 0;
    int dockTop = 0;
    int dockRight = 0;
    int dockBottom = 0;
    QString lastDockSiteName;
    int unDockLeft = 0; // position and size while free (the main window's own)
    int unDockTop = 0;
    int unDockWidth = 0;
    int unDockHeight = 0;
    int lrDockWidth = 0;
    int tbDockHeight = 0;
    int vsPaneWidth = 0;
    int borderStyle = 0;
    int formStyle = 0;
    int windowState = 0;
    int dockFormStyle = 0;
    bool visible = true;
    bool canDocked = true;
    bool eachOtherDocked = true;
    bool leftDocked = true;
    bool topDocked = true;
    bool rightDocked = true;
    bool bottomDocked = true;
    bool customDocked = true;
    // The arrangement inside the window's docking area, in the docking layer's own
    // bytes; hexadecimal in the file.
    QByteArray dockClientData;

    bool operator==(const DockedWindow &other) const;
};

// The whole file content: section Forms with FormNames ("name;" each), then one section
// per window. An integer key is written only when it is not 0 and a boolean only when it
// is false, so a reader takes a missing integer as 0 and a missing boolean as true.
QByteArray dockingBytes(const QList<DockedWindow> &windows);

// The windows FormNames lists, in its order; a name without a section reads with every
// key missing. A value that is not of its kind reads as if missing, and DockClientData
// that is not hexadecimal as empty.
QList<DockedWindow> readDocking(const IniDocument &doc);

// Files in a folder. Loading a missing or unreadable file gives nothing; saving returns
// false when the file could not be written (the old file then stays whole).
std::optional<IniDocument> loadFile(const QString &path);
bool saveToolbarFile(const QString &path, const QList<ToolbarRecord> &records);
// The file is replaced as a whole: nothing of an earlier layout is kept.
bool saveDockingFile(const QString &path, const QList<DockedWindow> &windows);

} // namespace kelp::windowlayout

#pragma once

#include "core/settings/windowlayoutfiles.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QDockWidget;
class QMainWindow;
class QToolBar;

namespace kelp::gui {

// The main window's layout as the two layout files keep it: the toolbars in their docks
// (the four sides of the window and the inner dock above the page) or floating, the tree
// pane docked at a side or floating, and the window's own place, size and state.
//
// Docks are QMainWindow toolbar areas: DockTop, DockLeft, DockRight and DockBottom are
// the main window's, TBXDockInner is the top area of the small main window inside the
// client panel. A toolbar dragged with the mouse moves within its own window's docks or
// floats; the files can put any toolbar into any dock.
//
// The menu bar stays the window's menu bar, above the toolbars: it is recorded as
// MenuToolbar in the first row of DockTop (so the toolbars of DockTop count their rows
// from 1, as the files expect), and a file never hides or moves it, since the menus
// would then be out of reach.
class WindowLayout : public QObject
{
    Q_OBJECT

public:
    WindowLayout(QMainWindow &window, QMainWindow &inner, QDockWidget &treePane,
        QList<QToolBar *> toolBars, QObject *parent = nullptr);

    static QStringList dockNames();

    // The window's place, size and state from the docking file, before the window is
    // shown. False (the window untouched) without a usable record.
    bool restoreWindowGeometry(const QList<windowlayout::DockedWindow> &windows);
    // The panes' arrangement. False when nothing usable was found: the caller then lays
    // out the default.
    bool restorePanes(const QList<windowlayout::DockedWindow> &windows);
    QList<windowlayout::DockedWindow> captureDocking() const;

    void applyToolbars(const IniDocument &doc);
    QList<windowlayout::ToolbarRecord> captureToolbars() const;

    // The window's place, size and state from the docking file in the folder.
    void loadWindowGeometry(const QString &folder);
    // The panes from the docking file (the default arrangement without one: the tree
    // pane at the left with 30 % of the window's width), then the toolbars from the
    // toolbar file. Missing or unreadable files are no error.
    void load(const QString &folder);
    void save(const QString &folder) const;

    // Where the window stood while neither maximised nor minimised.
    QRect normalGeometry() const { return m_normal; }
    void noteWindowGeometry();

    // Floats a toolbar at a screen position (its own window, as a dragged toolbar).
    static void floatToolBar(QToolBar *bar, const QPoint &at);

private:
    struct Dock
    {
        QMainWindow *window;
        Qt::ToolBarArea area;
    };
    std::optional<Dock> dockByName(const QString &name) const;
    QString dockName(QMainWindow *window, Qt::ToolBarArea area) const;
    QMainWindow *ownerOf(QToolBar *bar) const;
    // Row and position of each docked toolbar in one dock, rows counted from 0 in the
    // order they stand from the dock's outer edge along the window.
    struct Slot
    {
        QToolBar *bar;
        int row;
        int pos;
    };
    QList<Slot> slotsOf(QMainWindow *window, Qt::ToolBarArea area) const;
    void rebuild(const Dock &dock, QList<Slot> places);

    QMainWindow &m_window;
    QMainWindow &m_inner;
    QDockWidget &m_tree;
    QList<QToolBar *> m_toolBars;
    QRect m_normal;
    QHash<QToolBar *, QString> m_lastDock;
};

} // namespace kelp::gui

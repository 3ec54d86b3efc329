/*
 * Restores and records the main window's layout: the window's normal geometry, where the tree pane
 * is docked or floats, and each toolbar's dock, row and position, all read and written through the
 * windowlayout file helpers. load applies the docking file first (panes, with a default tree-pane
 * placement when that fails) and then the toolbar file; save writes both files from captureDocking
 * and captureToolbars. A GeometryWatch filter keeps m_normal current while the window moves or
 * resizes, and a topLevelChanged handler per toolbar fills m_lastDock with the dock a toolbar
 * floated out of. Toolbar placement first gathers every instruction, then rebuilds each affected
 * dock once, merging the toolbars staying there with the incoming ones.
 */
#include "gui/windowlayout.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <map>

namespace kelp::gui {

using windowlayout::DockedWindow;
using windowlayout::ToolbarInstruction;
using windowlayout::ToolbarRecord;

namespace {

// Written as the first toolbar record; it is not in m_toolBars, so applyToolbars never reads an
// instruction for it.
const QString MenuToolbarName = QStringLiteral("MenuToolbar");
const QString InnerDockName = QStringLiteral("TBXDockInner");

// Pairs each side's toolbar area and dock name with the pane area and panel name of the same side;
// these four sides are the only ones the files can name.
struct AreaName
{
    Qt::ToolBarArea area;
    const char *dock; // the toolbar dock
    Qt::DockWidgetArea paneArea;
    const char *panel; // the pane docking area on that side
};
constexpr AreaName Areas[] = {
    {Qt::TopToolBarArea, "DockTop", Qt::TopDockWidgetArea, "TopDockPanel"},
    {Qt::LeftToolBarArea, "DockLeft", Qt::LeftDockWidgetArea, "LeftDockPanel"},
    {Qt::RightToolBarArea, "DockRight", Qt::RightDockWidgetArea, "RightDockPanel"},
    {Qt::BottomToolBarArea, "DockBottom", Qt::BottomDockWidgetArea, "BottomDockPanel"},
};

// An area missing from Areas, such as Qt::NoDockWidgetArea, gives an empty name.
QString panelName(Qt::DockWidgetArea area)
{
    for (const AreaName &a : Areas) {
        if (a.paneArea == area)
            return QString::fromLatin1(a.panel);
    }
    return {};
}

// Matched case-insensitively, so "leftdockpanel" also resolves; an empty or unknown name gives
// nullopt, which restorePanes treats as "not docked".
std::optional<Qt::DockWidgetArea> paneAreaByName(const QString &name)
{
    for (const AreaName &a : Areas) {
        if (name.compare(QLatin1String(a.panel), Qt::CaseInsensitive) == 0)
            return a.paneArea;
    }
    return std::nullopt;
}

bool isHorizontal(Qt::ToolBarArea area)
{
    return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
}

// A floating window is put where the file says, but never where no screen shows it.
QPoint onScreen(const QPoint &at, const QSize &size)
{
    // Uses the screen under the requested corner, else the primary screen; with no screen at all
    // the point is returned unchanged.
    const QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return at;
    const QRect available = screen->availableGeometry();
    // The upper bound is raised to the lower one when the window is wider than the screen, since
    // std::clamp needs lo <= hi; the window then sits at the left edge. Example: available x
    // 0..1919 and width 300 give the range [0, 1619], so x 1800 becomes 1619.
    const int x = std::clamp(
        at.x(), available.left(), std::max(available.left(), available.right() - size.width()));
    const int y = std::clamp(
        at.y(), available.top(), std::max(available.top(), available.bottom() - size.height()));
    return {x, y};
}

// Filters the main window's events and always returns false, so each event still reaches the
// window.
class GeometryWatch : public QObject
{
public:
    GeometryWatch(WindowLayout &layout, QObject *parent) : QObject(parent), m_layout(layout) { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize
            || event->type() == QEvent::WindowStateChange)
            m_layout.noteWindowGeometry();
        return false;
    }

private:
    WindowLayout &m_layout;
};

} // namespace

WindowLayout::WindowLayout(QMainWindow &window, QMainWindow &inner, QDockWidget &treePane,
    QList<QToolBar *> toolBars, QObject *parent)
    : QObject(parent),
      m_window(window),
      m_inner(inner),
      m_tree(treePane),
      m_toolBars(std::move(toolBars))
{
    // The watch is a child of this object and lives as long as it; the direct call records the
    // starting geometry before any move or resize event arrives.
    m_window.installEventFilter(new GeometryWatch(*this, this));
    noteWindowGeometry();
    // A toolbar that floats remembers the dock it left.
    for (QToolBar *bar : std::as_const(m_toolBars)) {
        // Only the move into floating is recorded; docking again leaves the entry in place, and
        // captureToolbars reads it only for floating bars.
        connect(bar, &QToolBar::topLevelChanged, this, [this, bar](bool floating) {
            if (!floating)
                return;
            if (QMainWindow *owner = ownerOf(bar))
                m_lastDock.insert(bar, dockName(owner, owner->toolBarArea(bar)));
        });
    }
}

// The four outer docks in Areas order, then the inner dock; applyToolbars passes this list to
// readToolbar as the accepted dock names.
QStringList WindowLayout::dockNames()
{
    QStringList names;
    for (const AreaName &a : Areas)
        names.append(QString::fromLatin1(a.dock));
    names.append(InnerDockName);
    return names;
}

// Exact, case-sensitive match, unlike paneAreaByName; the inner dock always means the top area of
// m_inner.
std::optional<WindowLayout::Dock> WindowLayout::dockByName(const QString &name) const
{
    if (name == InnerDockName)
        return Dock {&m_inner, Qt::TopToolBarArea};
    for (const AreaName &a : Areas) {
        if (name == QLatin1String(a.dock))
            return Dock {&m_window, a.area};
    }
    return std::nullopt;
}

// Every toolbar of the inner window is named after the inner dock, whatever its area.
QString WindowLayout::dockName(QMainWindow *window, Qt::ToolBarArea area) const
{
    if (window == &m_inner)
        return InnerDockName;
    for (const AreaName &a : Areas) {
        if (a.area == area)
            return QString::fromLatin1(a.dock);
    }
    return {};
}

QMainWindow *WindowLayout::ownerOf(QToolBar *bar) const
{
    return qobject_cast<QMainWindow *>(bar->parentWidget());
}

void WindowLayout::noteWindowGeometry()
{
    // Maximised, minimised or full-screen geometry is skipped, so m_normal keeps the last normal
    // rectangle that captureDocking writes back.
    if (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    m_normal = QRect(m_window.pos(), m_window.size());
}

// Covers only managed, non-floating toolbars owned by window and standing in area.
QList<WindowLayout::Slot> WindowLayout::slotsOf(QMainWindow *window, Qt::ToolBarArea area) const
{
    QList<Slot> result;
    QList<QToolBar *> bars;
    for (QToolBar *bar : m_toolBars) {
        if (ownerOf(bar) == window && !bar->isFloating() && window->toolBarArea(bar) == area)
            bars.append(bar);
    }
    const bool horizontal = isHorizontal(area);
    // Rows are told apart by where they stand across the dock.
    QList<int> across;
    for (QToolBar *bar : bars)
        across.append(horizontal ? bar->geometry().y() : bar->geometry().x());
    // A dock's rows count from its outer edge: from the top of the window for the top
    // dock, from the bottom for the bottom dock.
    QList<int> rows = across;
    std::sort(rows.begin(), rows.end());
    // Example: top-dock bars at y 0, 30, 0 give the distinct values [0, 30] and rows 0, 1, 0; in
    // the bottom dock the values are reversed to [30, 0], so the bar at y 30, nearest the bottom
    // edge, is row 0.
    if (area == Qt::BottomToolBarArea || area == Qt::RightToolBarArea)
        std::reverse(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (qsizetype i = 0; i < bars.size(); ++i) {
        QToolBar *bar = bars.at(i);
        // pos is the offset along the dock: x for top and bottom, y for left and right.
        result.append({bar, int(rows.indexOf(across.at(i))),
            horizontal ? bar->geometry().x() : bar->geometry().y()});
    }
    return result;
}

void WindowLayout::rebuild(const Dock &dock, QList<Slot> places)
{
    // stable_sort keeps the incoming order of bars with equal row and pos.
    std::stable_sort(places.begin(), places.end(), [](const Slot &a, const Slot &b) {
        return a.row != b.row ? a.row < b.row : a.pos < b.pos;
    });
    // Taking a toolbar out of its dock hides it; it is shown again as it was.
    QHash<QToolBar *, bool> hidden;
    for (const Slot &s : std::as_const(places)) {
        // Visibility is read before removeToolBar, because removing the bar hides it.
        hidden.insert(s.bar, s.bar->isHidden());
        if (QMainWindow *owner = ownerOf(s.bar))
            owner->removeToolBar(s.bar);
    }
    // Toolbars of the dock that no file places (the bottom panel) keep their own row at
    // the dock's outer edge.
    bool others = false;
    // Unmanaged toolbars already in this dock stay in it; addToolBar places the managed ones after
    // them.
    for (QToolBar *bar : dock.window->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        if (!m_toolBars.contains(bar) && dock.window->toolBarArea(bar) == dock.area)
            others = true;
    }
    int row = -1;
    for (const Slot &s : std::as_const(places)) {
        // A break starts each new row; before the first row there is a break only when unmanaged
        // toolbars exist, so they keep a row of their own. Example: rows 0, 0, 1 and no others put
        // A and B on one line, then a break, then C.
        if (row != -1 ? s.row != row : others)
            dock.window->addToolBarBreak(dock.area);
        row = s.row;
        // Bars placed in the inner window may only be dragged within its top area; outer bars may
        // go to any side.
        s.bar->setAllowedAreas(dock.window == &m_inner ? Qt::TopToolBarArea : Qt::AllToolBarAreas);
        dock.window->addToolBar(dock.area, s.bar);
        s.bar->setVisible(!hidden.value(s.bar));
    }
}

void WindowLayout::floatToolBar(QToolBar *bar, const QPoint &at)
{
    // Both states are read before setWindowFlags, which hides the widget and turns it into a
    // top-level window.
    const bool visible = !bar->isHidden();
    const bool wasFloating = bar->isFloating();
    // What a toolbar dragged out of its dock becomes: a frameless tool window that its
    // window's layout passes over until it is docked again.
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bar->adjustSize();
    bar->move(onScreen(at, bar->size()));
    bar->setVisible(visible);
    // The signal fires only on the first float, so the constructor's handler records the dock the
    // bar came from.
    if (!wasFloating)
        emit bar->topLevelChanged(true);
}

void WindowLayout::applyToolbars(const IniDocument &doc)
{
    // Activating the layouts brings toolbar geometries up to date before slotsOf reads them.
    m_window.layout()->activate();
    m_inner.layout()->activate();
    const QStringList docks = dockNames();
    struct Placement
    {
        QToolBar *bar;
        Dock dock;
        int row;
        int pos;
    };
    QList<Placement> placements;
    for (QToolBar *bar : std::as_const(m_toolBars)) {
        const std::optional<ToolbarInstruction> instruction
            = windowlayout::readToolbar(doc, bar->objectName(), docks);
        // A toolbar with no instruction in the file is left exactly as it is.
        if (!instruction)
            continue;
        if (instruction->visible)
            bar->setVisible(*instruction->visible);
        switch (instruction->placement) {
        case ToolbarInstruction::Placement::Leave:
            break;
        case ToolbarInstruction::Placement::Float:
            floatToolBar(bar, {instruction->floatLeft, instruction->floatTop});
            break;
        case ToolbarInstruction::Placement::Dock: {
            // The dereference depends on readToolbar returning only names from docks, each of
            // which dockByName resolves.
            const Dock dock = *dockByName(instruction->dock);
            // Negative rows become 0; in the main window's top dock the file's row 1 (the first
            // toolbar row after the menu) becomes row 0, and row 0 stays 0.
            int row = std::max(0, instruction->dockRow);
            // The menu bar is the first row of the top dock.
            if (dock.window == &m_window && dock.area == Qt::TopToolBarArea)
                row = std::max(0, row - 1);
            placements.append({bar, dock, row, instruction->dockPos});
            break;
        }
        }
    }
    // Each dock that receives a toolbar is laid out again: the toolbars staying in it
    // keep their rows, the new ones join theirs.
    std::map<std::pair<QMainWindow *, int>, QList<Slot>> docksToBuild;
    for (const Placement &p : std::as_const(placements)) {
        const auto key = std::make_pair(p.dock.window, int(p.dock.area));
        // The first placement into a dock seeds its list with the bars already there, minus any
        // bar that has its own placement anywhere, even in this same dock, so that bar takes its
        // file position.
        if (docksToBuild.find(key) == docksToBuild.end()) {
            QList<Slot> staying;
            for (const Slot &s : slotsOf(p.dock.window, p.dock.area)) {
                const bool moving = std::any_of(placements.cbegin(), placements.cend(),
                    [&](const Placement &q) { return q.bar == s.bar; });
                if (!moving)
                    staying.append(s);
            }
            docksToBuild[key] = staying;
        }
        docksToBuild[key].append({p.bar, p.row, p.pos});
    }
    // Each dock is rebuilt once, with the staying and the incoming bars together.
    for (auto &[key, places] : docksToBuild)
        rebuild(Dock {key.first, Qt::ToolBarArea(key.second)}, places);
}

QList<ToolbarRecord> WindowLayout::captureToolbars() const
{
    m_window.layout()->activate();
    m_inner.layout()->activate();
    QList<ToolbarRecord> result;
    // The menu record has only a name and DockTop; row and position keep the record's defaults.
    ToolbarRecord menu;
    menu.name = MenuToolbarName;
    menu.dockedTo = QStringLiteral("DockTop");
    menu.lastDock = menu.dockedTo;
    result.append(menu);
    for (QToolBar *bar : m_toolBars) {
        ToolbarRecord r;
        r.name = bar->objectName();
        r.visible = !bar->isHidden();
        QMainWindow *owner = ownerOf(bar);
        // A toolbar whose parent is not a QMainWindow is written with name and visibility only.
        if (!owner) {
            result.append(r);
            continue;
        }
        const Qt::ToolBarArea area = owner->toolBarArea(bar);
        if (bar->isFloating()) {
            // "+" marks a floating toolbar in the file.
            r.dockedTo = QStringLiteral("+");
            // Without an entry from the float handler, the current owner's dock is written.
            r.lastDock = m_lastDock.value(bar, dockName(owner, area));
            r.floatLeft = bar->x();
            r.floatTop = bar->y();
            r.floatWidth = bar->width();
        } else {
            r.dockedTo = dockName(owner, area);
            r.lastDock = r.dockedTo;
            for (const Slot &s : slotsOf(owner, area)) {
                if (s.bar != bar)
                    continue;
                // One is added in the main window's top dock for the menu row, undoing the
                // subtraction in applyToolbars.
                r.dockRow = s.row + (owner == &m_window && area == Qt::TopToolBarArea ? 1 : 0);
                r.dockPos = s.pos;
            }
        }
        result.append(r);
    }
    return result;
}

bool WindowLayout::restoreWindowGeometry(const QList<DockedWindow> &windows)
{
    for (const DockedWindow &w : windows) {
        // Only the record named like the main window counts, and the first such record decides.
        if (w.name != m_window.objectName())
            continue;
        // A record without a sensible size (a damaged file) leaves the designed size.
        if (w.unDockWidth < 100 || w.unDockHeight < 100)
            return false;
        m_window.resize(w.unDockWidth, w.unDockHeight);
        m_window.move(w.unDockLeft, w.unDockTop);
        // m_normal is set from the record so captureDocking writes it back even if the window is
        // then maximised.
        m_normal = QRect(w.unDockLeft, w.unDockTop, w.unDockWidth, w.unDockHeight);
        // A window closed minimised comes back normal: starting as an icon only hides it.
        if (w.windowState == windowlayout::StateMaximized)
            m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
        return true;
    }
    return false;
}

bool WindowLayout::restorePanes(const QList<DockedWindow> &windows)
{
    // Every main-window record with saved state is tried; the last one decides the result.
    bool restored = false;
    for (const DockedWindow &w : windows) {
        if (w.name == m_window.objectName() && !w.dockClientData.isEmpty())
            restored = m_window.restoreState(w.dockClientData);
    }
    if (!restored) {
        // Without the arrangement the pane's own record still says where it stood.
        for (const DockedWindow &w : windows) {
            if (w.name != m_tree.objectName())
                continue;
            if (const std::optional<Qt::DockWidgetArea> area = paneAreaByName(w.parentName)) {
                m_tree.setFloating(false);
                m_window.addDockWidget(*area, &m_tree);
                restored = true;
            } else if (w.parentName.isEmpty() && w.unDockWidth > 0 && w.unDockHeight > 0) {
                m_tree.setFloating(true);
                m_tree.resize(w.unDockWidth, w.unDockHeight);
                m_tree.move(onScreen({w.unDockLeft, w.unDockTop}, m_tree.size()));
                restored = true;
            }
        }
    }
    // The tree pane has no close button; a file cannot take it out of reach either.
    m_tree.show();
    return restored;
}

QList<DockedWindow> WindowLayout::captureDocking() const
{
    // windowState keeps the record's default for a normal window.
    DockedWindow main;
    main.name = m_window.objectName();
    main.unDockLeft = m_normal.x();
    main.unDockTop = m_normal.y();
    main.unDockWidth = m_normal.width();
    main.unDockHeight = m_normal.height();
    main.borderStyle = windowlayout::BorderSizeable;
    if (m_window.isMaximized())
        main.windowState = windowlayout::StateMaximized;
    else if (m_window.isMinimized())
        main.windowState = windowlayout::StateMinimized;
    // This is the state blob that restorePanes hands to restoreState.
    main.dockClientData = m_window.saveState();

    DockedWindow tree;
    tree.name = m_tree.objectName();
    // Fixed sizes are written whatever the pane's real size is.
    tree.lrDockWidth = 160;
    tree.tbDockHeight = 120;
    tree.visible = !m_tree.isHidden();
    const QString lastPanel = panelName(m_window.dockWidgetArea(&m_tree));
    tree.lastDockSiteName = lastPanel;
    if (m_tree.isFloating()) {
        const QRect g = m_tree.geometry();
        tree.unDockLeft = g.x();
        tree.unDockTop = g.y();
        tree.unDockWidth = g.width();
        tree.unDockHeight = g.height();
        tree.borderStyle = windowlayout::BorderSizeToolWin;
        tree.formStyle = windowlayout::StyleStayOnTop;
    } else {
        tree.parentName = lastPanel;
        const QRect g = m_tree.geometry();
        tree.dockLeft = g.left();
        tree.dockTop = g.top();
        // Right and bottom are left + width and top + height, one past QRect::right() and
        // bottom().
        tree.dockRight = g.left() + g.width();
        tree.dockBottom = g.top() + g.height();
    }
    return {main, tree};
}

void WindowLayout::loadWindowGeometry(const QString &folder)
{
    // A missing or unreadable file leaves the window as it is.
    if (const std::optional<IniDocument> docking
        = windowlayout::loadFile(folder + QLatin1Char('/') + windowlayout::dockingFileName()))
        restoreWindowGeometry(windowlayout::readDocking(*docking));
}

void WindowLayout::load(const QString &folder)
{
    const std::optional<IniDocument> docking
        = windowlayout::loadFile(folder + QLatin1Char('/') + windowlayout::dockingFileName());
    bool restored = false;
    if (docking)
        restored = restorePanes(windowlayout::readDocking(*docking));
    if (!restored) {
        m_tree.show();
        // Example: a window 1000 px wide gives the tree pane 300 px.
        m_window.resizeDocks({&m_tree}, {m_window.width() * 3 / 10}, Qt::Horizontal);
    }
    if (const std::optional<IniDocument> toolbars
        = windowlayout::loadFile(folder + QLatin1Char('/') + windowlayout::toolbarFileName()))
        applyToolbars(*toolbars);
}

void WindowLayout::save(const QString &folder) const
{
    // Both files are always rewritten, the docking file first.
    windowlayout::saveDockingFile(
        folder + QLatin1Char('/') + windowlayout::dockingFileName(), captureDocking());
    windowlayout::saveToolbarFile(
        folder + QLatin1Char('/') + windowlayout::toolbarFileName(), captureToolbars());
}

} // namespace kelp::gui

// The main window's layout: docks and toolbars at first start, the layout files written at
// close and read at the next start, and how damaged or foreign files fall back.

#include "mainformfixture.h"

#include "core/settings/windowlayoutfiles.h"
#include "gui/mainstatusbar.h"
#include "gui/titlepanel.h"
#include "gui/tree/treeform.h"
#include "gui/windowlayout.h"

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

using namespace kelp::gui;

namespace {

QToolBar *formatBar(TMainForm &form)
{
    return form.findChild<QToolBar *>("FormatToolbar");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Where a toolbar stands: its window's dock, or "+" floating.
QString placeOf(TMainForm &form, QToolBar *bar)
{
    if (bar->isFloating())
        return "+";
    auto *owner = qobject_cast<QMainWindow *>(bar->parentWidget());
    if (owner == form.innerDock())
        return owner->toolBarArea(bar) == Qt::TopToolBarArea ? "TBXDockInner" : "inner?";
    switch (form.toolBarArea(bar)) {
    case Qt::TopToolBarArea:
        return "DockTop";
    case Qt::LeftToolBarArea:
        return "DockLeft";
    case Qt::RightToolBarArea:
        return "DockRight";
    case Qt::BottomToolBarArea:
        return "DockBottom";
    default:
        return "?";
    }
}

} // namespace

class WindowLayoutTest : public MainFormTest
{
protected:
    QString homeFile(const QString &name) const { return home() + "/" + name; }
};

TEST_F(WindowLayoutTest, FirstStartHasEveryDockAndPanelInItsPlace)
{
    TMainForm &form = startForm();
    ASSERT_TRUE(form.mainToolBar());
    ASSERT_TRUE(form.treeToolBar());
    ASSERT_TRUE(formatBar(form));
    const struct
    {
        QToolBar *bar;
        const char *name;
        const char *caption;
        const char *place;
    } bars[] = {
        {form.mainToolBar(), "MainToolbar", "標準", "DockTop"},
        {formatBar(form), "FormatToolbar", "書式", "TBXDockInner"},
        {form.treeToolBar(), "TreeToolbar", "ツリー", "DockLeft"},
    };
    for (const auto &b : bars) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.bar->objectName(), QString(b.name));
        EXPECT_EQ(b.bar->windowTitle(), QString(b.caption));
        EXPECT_EQ(placeOf(form, b.bar), QString(b.place));
        EXPECT_TRUE(b.bar->isVisible());
    }
    EXPECT_EQ(form.treeToolBar()->orientation(), Qt::Vertical);
    // The inner dock stands above the title panel and the page.
    const QPoint formatAt = formatBar(form)->mapTo(&form, QPoint(0, 0));
    const QPoint titleAt = form.titlePanel()->mapTo(&form, QPoint(0, 0));
    EXPECT_LT(formatAt.y(), titleAt.y());

    int widths[4];
    for (int i = 0; i < 4; ++i)
        widths[i]
            = form.mainStatusBar()->findChild<QLabel *>(QString("StatusPanel%1").arg(i))->width();
    EXPECT_EQ(widths[0], 280);
    EXPECT_GE(widths[1], 150); // widened only when the font needs it
    EXPECT_GE(widths[2], 188);
    EXPECT_EQ(widths[3], 50);

    // The view toggles, the toolbar ones in their own submenu, ticked as shown.
    QMenu *toolBars = form.findChild<QMenu *>("MenuToolBars");
    ASSERT_TRUE(toolBars);
    QStringList names;
    for (QAction *a : toolBars->actions())
        names << a->objectName();
    EXPECT_EQ(names,
        QStringList({"ActionShowMainToolBar", "ActionShowFormatToolBar", "ActionShowTreeToolBar"}));
    for (QAction *a : toolBars->actions())
        EXPECT_TRUE(a->isChecked()) << a->objectName().toStdString();
    // No layout file before the first close.
    EXPECT_FALSE(QFile::exists(homeFile("KelpwoodDocking.ini")));
    EXPECT_FALSE(QFile::exists(homeFile("KelpwoodToolbar.ini")));
}

TEST_F(WindowLayoutTest, ToolbarTogglesFollowWhatIsShown)
{
    TMainForm &form = startForm();
    run(form, "ActionShowTreeToolBar");
    EXPECT_FALSE(form.treeToolBar()->isVisible());
    form.idlePass();
    EXPECT_FALSE(form.action("ActionShowTreeToolBar")->isChecked());
    // Shown another way (the toolbar area's own menu), the tick follows at the next pass.
    form.treeToolBar()->show();
    form.idlePass();
    EXPECT_TRUE(form.action("ActionShowTreeToolBar")->isChecked());
    run(form, "ActionShowFormatToolBar");
    EXPECT_FALSE(formatBar(form)->isVisible());
}

TEST_F(WindowLayoutTest, TheLayoutLeftAtCloseComesBackAtTheNextStart)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(available.left() + 40, available.top() + 30,
        std::min(700, available.width() - 80), std::min(560, available.height() - 60));
    QPoint at; // where the window's frame stands
    {
        TMainForm &form = startForm();
        form.setGeometry(placed);
        at = form.pos();
        form.addDockWidget(Qt::RightDockWidgetArea, form.treeForm());
        WindowLayout::floatToolBar(formatBar(form), available.topLeft() + QPoint(120, 90));
        form.removeToolBar(form.treeToolBar());
        form.addToolBar(Qt::BottomToolBarArea, form.treeToolBar());
        form.treeToolBar()->show();
        run(form, "ActionShowMainToolBar");
        QCoreApplication::processEvents();
        EXPECT_TRUE(closeForm(form));
    }
    const auto toolbars = kelp::windowlayout::loadFile(homeFile("KelpwoodToolbar.ini"));
    ASSERT_TRUE(toolbars);
    EXPECT_EQ(toolbars->value("ToolbarFormatToolbar", "DockedTo"), QByteArray("+"));
    EXPECT_EQ(toolbars->value("ToolbarFormatToolbar", "LastDock"), QByteArray("TBXDockInner"));
    EXPECT_EQ(toolbars->value("ToolbarTreeToolbar", "DockedTo"), QByteArray("DockBottom"));
    EXPECT_EQ(toolbars->value("ToolbarMainToolbar", "Visible"), QByteArray("0"));
    EXPECT_EQ(toolbars->value("ToolbarMenuToolbar", "DockedTo"), QByteArray("DockTop"));
    for (const char *section :
        {"ToolbarMenuToolbar", "ToolbarMainToolbar", "ToolbarFormatToolbar", "ToolbarTreeToolbar"})
        EXPECT_EQ(toolbars->value(section, "Rev"), QByteArray("2000")) << section;
    const auto docking = kelp::windowlayout::loadFile(homeFile("KelpwoodDocking.ini"));
    ASSERT_TRUE(docking);
    const auto windows = kelp::windowlayout::readDocking(*docking);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows.at(0).name, QString("MainForm"));
    EXPECT_EQ(windows.at(0).unDockWidth, placed.width());
    EXPECT_FALSE(windows.at(0).dockClientData.isEmpty());
    EXPECT_EQ(windows.at(1).name, QString("TreeForm"));
    EXPECT_EQ(windows.at(1).parentName, QString("RightDockPanel"));
    EXPECT_EQ(windows.at(1).lrDockWidth, 160);

    TMainForm &next = startForm();
    EXPECT_EQ(next.size(), placed.size());
    EXPECT_EQ(next.pos(), at);
    EXPECT_EQ(next.dockWidgetArea(next.treeForm()), Qt::RightDockWidgetArea);
    EXPECT_FALSE(next.treeForm()->isFloating());
    EXPECT_EQ(placeOf(next, formatBar(next)), QString("+"));
    EXPECT_EQ(formatBar(next)->pos(), available.topLeft() + QPoint(120, 90));
    EXPECT_EQ(placeOf(next, next.treeToolBar()), QString("DockBottom"));
    EXPECT_EQ(next.treeToolBar()->orientation(), Qt::Horizontal);
    EXPECT_FALSE(next.mainToolBar()->isVisible());
    EXPECT_FALSE(next.action("ActionShowMainToolBar")->isChecked());
    EXPECT_TRUE(next.action("ActionShowFormatToolBar")->isChecked());
}

TEST_F(WindowLayoutTest, AMaximisedWindowComesBackMaximisedWithItsNormalSize)
{
    QRect normal;
    {
        TMainForm &form = startForm();
        normal = QRect(form.pos(), form.size());
        form.showMaximized();
        QCoreApplication::processEvents();
        EXPECT_TRUE(closeForm(form));
    }
    const auto docking = kelp::windowlayout::loadFile(homeFile("KelpwoodDocking.ini"));
    ASSERT_TRUE(docking);
    const auto windows = kelp::windowlayout::readDocking(*docking);
    ASSERT_FALSE(windows.isEmpty());
    EXPECT_EQ(windows.at(0).windowState, kelp::windowlayout::StateMaximized);
    EXPECT_EQ(windows.at(0).unDockWidth, normal.width());
    EXPECT_EQ(windows.at(0).unDockHeight, normal.height());
    TMainForm &next = startForm();
    EXPECT_TRUE(next.isMaximized());
    next.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(next.size(), normal.size());
}

TEST_F(WindowLayoutTest, ToolbarSectionsAreReadByTheirRules)
{
    // Foreign revision: ignored. Unknown dock: shown state applied, place kept. A dock name
    // in other letter case: docked there, moving to the main window's docks if need be.
    writeFile(homeFile("KelpwoodToolbar.ini"),
        "[ToolbarTreeToolbar]\r\nRev=1999\r\nVisible=0\r\nDockedTo=DockRight\r\n"
        "[ToolbarMainToolbar]\r\nRev=2000\r\nVisible=0\r\nDockedTo=DockNowhere\r\n"
        "[TOOLBARFORMATTOOLBAR]\r\nRev=2000\r\nVisible=1\r\nDockedTo=dockbottom\r\n"
        "DockRow=0\r\nDockPos=0\r\n"
        "[ToolbarMenuToolbar]\r\nRev=2000\r\nVisible=0\r\nDockedTo=DockBottom\r\n");
    TMainForm &form = startForm();
    EXPECT_EQ(placeOf(form, form.treeToolBar()), QString("DockLeft"));
    EXPECT_TRUE(form.treeToolBar()->isVisible());
    EXPECT_EQ(placeOf(form, form.mainToolBar()), QString("DockTop"));
    EXPECT_FALSE(form.mainToolBar()->isVisible());
    EXPECT_EQ(placeOf(form, formatBar(form)), QString("DockBottom"));
    EXPECT_TRUE(formatBar(form)->isVisible());
    // The menu bar stays where the menus can be reached.
    EXPECT_TRUE(form.menuBar()->isVisible());

    // Written back, the format toolbar says where it went; read again, it goes back to
    // the inner dock when the file says so.
    EXPECT_TRUE(closeForm(form));
    const auto toolbars = kelp::windowlayout::loadFile(homeFile("KelpwoodToolbar.ini"));
    ASSERT_TRUE(toolbars);
    EXPECT_EQ(toolbars->value("ToolbarFormatToolbar", "DockedTo"), QByteArray("DockBottom"));
    writeFile(homeFile("KelpwoodToolbar.ini"),
        "[ToolbarFormatToolbar]\r\nRev=2000\r\nDockedTo=TBXDockInner\r\n"
        "[ToolbarMainToolbar]\r\nRev=2000\r\nDockedTo=+\r\nFloatLeft=200\r\nFloatTop=150\r\n");
    TMainForm &next = startForm();
    EXPECT_EQ(placeOf(next, formatBar(next)), QString("TBXDockInner"));
    // Floated where the file says (still hidden: the file says nothing of that, and it
    // was hidden when the window closed).
    EXPECT_EQ(placeOf(next, next.mainToolBar()), QString("+"));
    EXPECT_EQ(next.mainToolBar()->pos(), QPoint(200, 150));
    EXPECT_FALSE(next.mainToolBar()->isVisible());
}

TEST_F(WindowLayoutTest, ToolbarsInOneDockKeepTheirRowsAndOrder)
{
    writeFile(homeFile("KelpwoodToolbar.ini"),
        "[ToolbarMainToolbar]\r\nRev=2000\r\nDockedTo=DockTop\r\nDockRow=2\r\nDockPos=0\r\n"
        "[ToolbarTreeToolbar]\r\nRev=2000\r\nDockedTo=DockTop\r\nDockRow=1\r\nDockPos=0\r\n");
    TMainForm &form = startForm();
    ASSERT_EQ(placeOf(form, form.mainToolBar()), QString("DockTop"));
    ASSERT_EQ(placeOf(form, form.treeToolBar()), QString("DockTop"));
    // Row 1 is the first below the menu bar.
    EXPECT_LT(form.treeToolBar()->y(), form.mainToolBar()->y());
    EXPECT_TRUE(closeForm(form));
    const auto toolbars = kelp::windowlayout::loadFile(homeFile("KelpwoodToolbar.ini"));
    ASSERT_TRUE(toolbars);
    EXPECT_EQ(toolbars->value("ToolbarTreeToolbar", "DockRow"), QByteArray("1"));
    EXPECT_EQ(toolbars->value("ToolbarMainToolbar", "DockRow"), QByteArray("2"));
}

TEST_F(WindowLayoutTest, ADamagedDockingFileFallsBackToTheDefaultLayout)
{
    // Unreadable numbers and an arrangement that is no arrangement: the designed size,
    // and the tree pane where its own record says.
    writeFile(homeFile("KelpwoodDocking.ini"),
        "[Forms]\r\nFormNames=MainForm;TreeForm;\r\n"
        "[MainForm]\r\nUnDockWidth=wide\r\nUnDockHeight=\r\nDockClientData=00FF00FF12\r\n"
        "[TreeForm]\r\nParentName=rightdockpanel\r\nVisible=FALSE\r\n");
    TMainForm &form = startForm();
    EXPECT_EQ(form.height(), std::min(704, form.height()));
    EXPECT_EQ(form.dockWidgetArea(form.treeForm()), Qt::RightDockWidgetArea);
    // The pane has no close button, so no file may hide it.
    EXPECT_TRUE(form.treeForm()->isVisible());

    // A file of nothing usable at all: the first-start arrangement.
    EXPECT_TRUE(closeForm(form));
    writeFile(homeFile("KelpwoodDocking.ini"), "\x01\x02garbage\r\n[[[\r\n=\r\n");
    TMainForm &next = startForm();
    EXPECT_EQ(next.dockWidgetArea(next.treeForm()), Qt::LeftDockWidgetArea);
    EXPECT_NEAR(next.treeForm()->width(), next.width() * 0.3, 12);

    // A place on a screen that is no longer there: the window comes back onto the screen.
    EXPECT_TRUE(closeForm(next));
    writeFile(homeFile("KelpwoodDocking.ini"),
        "[Forms]\r\nFormNames=MainForm;\r\n"
        "[MainForm]\r\nUnDockLeft=-4000\r\nUnDockTop=3000\r\nUnDockWidth=500\r\n"
        "UnDockHeight=400\r\n");
    TMainForm &moved = startForm();
    EXPECT_EQ(moved.height(), 400); // the width may not go below what the toolbars need
    EXPECT_TRUE(moved.screen()->availableGeometry().contains(moved.frameGeometry()));
}

TEST_F(WindowLayoutTest, AFloatingTreePaneStaysOnTopAndHasNoCloseButton)
{
    TMainForm &form = startForm();
    EXPECT_FALSE(form.treeForm()->features().testFlag(QDockWidget::DockWidgetClosable));
    form.treeForm()->setFloating(true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form.treeForm()->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }, 2000));
    EXPECT_TRUE(form.treeForm()->isVisible());
    EXPECT_TRUE(form.treeForm()->isFloating());
    const QRect floating = form.treeForm()->geometry();
    EXPECT_TRUE(closeForm(form));

    const auto docking = kelp::windowlayout::loadFile(homeFile("KelpwoodDocking.ini"));
    ASSERT_TRUE(docking);
    const auto windows = kelp::windowlayout::readDocking(*docking);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(windows.at(1).parentName.isEmpty());
    EXPECT_EQ(windows.at(1).formStyle, kelp::windowlayout::StyleStayOnTop);
    EXPECT_EQ(windows.at(1).unDockWidth, floating.width());

    TMainForm &next = startForm();
    EXPECT_TRUE(next.treeForm()->isFloating());
    EXPECT_TRUE(next.treeForm()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return next.treeForm()->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }, 2000));
    next.treeForm()->setFloating(false);
    EXPECT_FALSE(next.treeForm()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

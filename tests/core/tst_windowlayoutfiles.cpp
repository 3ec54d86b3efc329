/*
 * Tests the two window layout ini files. Toolbar records are written into [Toolbar<name>] sections
 * and read back as placement instructions, under rules that either ignore the whole section or
 * leave the toolbar where it is. Docking records are written as a [Forms] list plus one section
 * per window, and damaged values read back as missing. Saving replaces the docking file whole,
 * while the toolbar file keeps sections and keys it does not write.
 */
#include "testutil.h"

#include "core/settings/windowlayoutfiles.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kelp;
using namespace kelp::windowlayout;

namespace {

// These are the dock names readToolbar accepts. A DockedTo value is matched against them without
// letter case and returned in this spelling.
const QStringList Docks {"DockTop", "DockLeft", "DockRight", "DockBottom", "TBXDockInner"};

IniDocument ini(const char *text)
{
    // Parses a literal into an IniDocument for the read tests.
    return IniDocument::parse(QByteArray(text));
}

} // namespace

// Each toolbar is appended as its own section after the existing ones, with a blank line between.
// Rev=2000 comes first and all nine keys are written even at default values. floatWidth is stored
// under FloatRightX. DockedTo "+" means floating.
TEST(ToolbarLayoutFile, WritesEveryKeyOfEachToolbarWithRevFirst)
{
    ToolbarRecord floating;
    floating.name = "FormatToolbar";
    floating.dockedTo = "+";
    floating.lastDock = "TBXDockInner";
    floating.floatLeft = -20;
    floating.floatTop = 300;
    floating.floatWidth = 412;
    ToolbarRecord hidden;
    hidden.name = "TreeToolbar";
    hidden.visible = false;
    hidden.dockedTo = "DockLeft";
    hidden.lastDock = "DockLeft";
    hidden.dockRow = 1;
    hidden.dockPos = 37;
    IniDocument doc = ini("[Other]\r\nKeep=1\r\n");
    writeToolbars(doc, {floating, hidden});
    EXPECT_EQ(doc.toBytes(),
        QByteArray("[Other]\r\nKeep=1\r\n\r\n"
                   "[ToolbarFormatToolbar]\r\nRev=2000\r\nVisible=1\r\nDockedTo=+\r\n"
                   "LastDock=TBXDockInner\r\nDockRow=0\r\nDockPos=0\r\nFloatLeft=-20\r\n"
                   "FloatTop=300\r\nFloatRightX=412\r\n\r\n"
                   "[ToolbarTreeToolbar]\r\nRev=2000\r\nVisible=0\r\nDockedTo=DockLeft\r\n"
                   "LastDock=DockLeft\r\nDockRow=1\r\nDockPos=37\r\nFloatLeft=0\r\n"
                   "FloatTop=0\r\nFloatRightX=0\r\n\r\n"));

    // What was written reads back as the same placement.
    const auto back = readToolbar(doc, "TreeToolbar", Docks);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->visible, std::optional<bool>(false));
    EXPECT_EQ(back->placement, ToolbarInstruction::Placement::Dock);
    EXPECT_EQ(back->dock, "DockLeft");
    EXPECT_EQ(back->dockRow, 1);
    EXPECT_EQ(back->dockPos, 37);
    const auto floated = readToolbar(doc, "FormatToolbar", Docks);
    ASSERT_TRUE(floated);
    EXPECT_EQ(floated->placement, ToolbarInstruction::Placement::Float);
    EXPECT_EQ(floated->floatLeft, -20);
    EXPECT_EQ(floated->floatTop, 300);
}

TEST(ToolbarLayoutFile, ReadingFollowsTheFailureRules)
{
    using P = ToolbarInstruction::Placement;
    struct Row
    {
        const char *what;
        const char *section; // the lines of [ToolbarMainToolbar]
        // read is whether readToolbar returns anything at all. Placement Leave means the toolbar
        // is not moved.
        bool read; // the section counts at all
        std::optional<bool> visible;
        P placement;
        QString dock;
    };
    // Rev must be the number 2000, or the section is ignored. Once Rev is accepted, an empty,
    // unknown or missing DockedTo still yields a record but with placement Leave. A non-numeric
    // Visible leaves visibility unset.
    const Row rows[] = {
        {"another revision is ignored", "Rev=1999\r\nVisible=0\r\nDockedTo=DockLeft", false, {},
            P::Leave, {}},
        {"no revision is ignored", "Visible=0\r\nDockedTo=DockLeft", false, {}, P::Leave, {}},
        {"a revision that is no number", "Rev=abc\r\nDockedTo=DockLeft", false, {}, P::Leave, {}},
        {"empty DockedTo leaves it", "Rev=2000\r\nVisible=0\r\nDockedTo=", true, false, P::Leave,
            {}},
        {"unknown dock leaves it", "Rev=2000\r\nVisible=1\r\nDockedTo=DockMiddle", true, true,
            P::Leave, {}},
        {"missing DockedTo leaves it", "Rev=2000", true, {}, P::Leave, {}},
        {"dock names without letter case", "Rev=2000\r\nDockedTo=dockRIGHT", true, {}, P::Dock,
            "DockRight"},
        {"the inner dock", "Rev=2000\r\nDockedTo=tbxdockinner", true, {}, P::Dock, "TBXDockInner"},
        {"plus floats", "Rev=2000\r\nDockedTo=+\r\nFloatLeft=5\r\nFloatTop=6", true, {}, P::Float,
            {}},
        {"visible that is no number is left alone", "Rev=2000\r\nVisible=yes\r\nDockedTo=DockTop",
            true, {}, P::Dock, "DockTop"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const QByteArray text
            = QByteArray("[toolbarmaintoolbar]\r\n") + row.section + "\r\n[ToolbarTreeToolbar]\r\n";
        const IniDocument doc = IniDocument::parse(text);
        const auto got = readToolbar(doc, "MainToolbar", Docks);
        ASSERT_EQ(got.has_value(), row.read);
        if (!got)
            continue;
        EXPECT_EQ(got->visible, row.visible);
        EXPECT_EQ(got->placement, row.placement);
        EXPECT_EQ(got->dock, row.dock);
    }
    // Row and position of a docked toolbar; numbers that are no numbers read as 0.
    const auto docked = readToolbar(
        ini("[ToolbarMainToolbar]\r\nRev=2000\r\nDockedTo=DockBottom\r\nDockRow=x\r\nDockPos=40"),
        "MainToolbar", Docks);
    ASSERT_TRUE(docked);
    EXPECT_EQ(docked->dockRow, 0);
    EXPECT_EQ(docked->dockPos, 40);
    // Without a matching section, nothing is returned.
    EXPECT_FALSE(readToolbar(ini("[Other]\r\nRev=2000"), "MainToolbar", Docks));
}

TEST(DockingLayoutFile, WritesOnlyWhatDiffersFromTheReadersDefault)
{
    DockedWindow main;
    main.name = "MainForm";
    main.unDockLeft = 224;
    main.unDockTop = 153;
    main.unDockWidth = 833;
    main.unDockHeight = 704;
    main.borderStyle = BorderSizeable;
    main.windowState = StateMaximized;
    main.dockClientData = QByteArray("\x00\x01\xfe", 3);
    DockedWindow tree;
    tree.name = "TreeForm";
    tree.parentName = "LeftDockPanel";
    tree.dockTop = 40;
    tree.dockRight = 160;
    tree.dockBottom = 600;
    tree.lastDockSiteName = "LeftDockPanel";
    tree.unDockLeft = -5; // negative numbers are numbers too
    tree.lrDockWidth = 160;
    tree.tbDockHeight = 120;
    tree.visible = true;
    tree.topDocked = false;

    // FormNames lists every window followed by ";". ParentName, LastDockSiteName and
    // DockClientData are always written. Other keys are written only when they differ from the
    // reader's defaults, so tree.visible = true is left out while TopDocked=FALSE is written.
    // DockClientData is upper-case hex: bytes 00 01 FE become 0001FE. BorderSizeable and
    // StateMaximized are written as 2.
    const QByteArray bytes = dockingBytes({main, tree});
    EXPECT_EQ(bytes,
        QByteArray("[Forms]\r\nFormNames=MainForm;TreeForm;\r\n\r\n"
                   "[MainForm]\r\nParentName=\r\nLastDockSiteName=\r\nUnDockLeft=224\r\n"
                   "UnDockTop=153\r\nUnDockWidth=833\r\nUnDockHeight=704\r\nBorderStyle=2\r\n"
                   "WindowState=2\r\nDockClientData=0001FE\r\n\r\n"
                   "[TreeForm]\r\nParentName=LeftDockPanel\r\nDockTop=40\r\nDockRight=160\r\n"
                   "DockBottom=600\r\nLastDockSiteName=LeftDockPanel\r\nUnDockLeft=-5\r\n"
                   "LRDockWidth=160\r\nTBDockHeight=120\r\nTopDocked=FALSE\r\n"
                   "DockClientData=\r\n\r\n"));

    // Missing integers read as 0, missing booleans as true: the round trip is exact.
    const QList<DockedWindow> back = readDocking(IniDocument::parse(bytes));
    ASSERT_EQ(back.size(), 2);
    EXPECT_TRUE(back.at(0) == main);
    EXPECT_TRUE(back.at(1) == tree);
}

TEST(DockingLayoutFile, DamagedValuesReadAsMissing)
{
    // FormNames entries are trimmed and empty ones dropped, and the section name matches without
    // letter case. UnDockWidth "wide" reads as 0, Visible "maybe" keeps its default true,
    // CanDocked "no" reads as false, and the non-hex "0G12" gives empty client data.
    const QList<DockedWindow> got = readDocking(ini("[forms]\r\nFormNames= MainForm ;Ghost;;\r\n"
                                                    "[MAINFORM]\r\nUnDockWidth=wide\r\n"
                                                    "UnDockHeight=500\r\nVisible=maybe\r\n"
                                                    "CanDocked=no\r\nDockClientData=0G12\r\n"));
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got.at(0).name, "MainForm");
    EXPECT_EQ(got.at(0).unDockWidth, 0);
    EXPECT_EQ(got.at(0).unDockHeight, 500);
    EXPECT_TRUE(got.at(0).visible);
    EXPECT_FALSE(got.at(0).canDocked);
    EXPECT_TRUE(got.at(0).dockClientData.isEmpty());
    // A listed window without a section has every key missing.
    DockedWindow ghost;
    ghost.name = "Ghost";
    EXPECT_TRUE(got.at(1) == ghost);
    // Windows are found only through the [Forms] list, so a window section alone yields nothing.
    EXPECT_TRUE(readDocking(ini("[MainForm]\r\nUnDockWidth=5")).isEmpty());
}

TEST(DockingLayoutFile, SavingClearsTheWholeFileAndTheToolbarFileKeepsOtherSections)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString docking = dir.filePath(dockingFileName());
    const QString toolbars = dir.filePath(toolbarFileName());
    {
        QFile f(docking);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The stale section and key are there to show whether saving removes them.
        f.write("[Old]\r\nStale=1\r\n[MainForm]\r\nVSPaneWidth=9\r\n");
        QFile t(toolbars);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("[Mine]\r\nA=1\r\n[ToolbarMainToolbar]\r\nRev=2000\r\nExtra=7\r\n");
    }
    DockedWindow main;
    main.name = "MainForm";
    // The docking save drops [Old] and MainForm's VSPaneWidth, because the file is rewritten
    // whole.
    ASSERT_TRUE(saveDockingFile(docking, {main}));
    const auto reread = loadFile(docking);
    ASSERT_TRUE(reread);
    EXPECT_FALSE(reread->hasSection("Old"));
    EXPECT_FALSE(reread->value("MainForm", "VSPaneWidth"));

    ToolbarRecord bar;
    bar.name = "MainToolbar";
    bar.dockedTo = "DockTop";
    // The toolbar save updates DockedTo but keeps [Mine] and the unknown Extra key in its own
    // section.
    ASSERT_TRUE(saveToolbarFile(toolbars, {bar}));
    const auto tb = loadFile(toolbars);
    ASSERT_TRUE(tb);
    EXPECT_EQ(tb->value("Mine", "A"), QByteArray("1"));
    EXPECT_EQ(tb->value("ToolbarMainToolbar", "Extra"), QByteArray("7"));
    EXPECT_EQ(tb->value("ToolbarMainToolbar", "DockedTo"), QByteArray("DockTop"));

    // An empty optional stands for a file that could not be read.
    EXPECT_FALSE(loadFile(dir.filePath("missing.ini")));
    // A folder that cannot take the file: reported, nothing half written.
    EXPECT_FALSE(saveDockingFile(dir.filePath("no/such/folder/") + dockingFileName(), {main}));
}

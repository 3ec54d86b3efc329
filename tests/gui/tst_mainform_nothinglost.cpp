// The window's side of keeping work: hostile numbers in Kelpwood.ini must not hang the
// start, and the autosave timer writes a recovery file that a clean exit removes.

#include "mainformfixture.h"

#include "core/session/recovery.h"
#include "core/settings/inivalue.h"
#include "gui/editor/editorruler.h"
#include "gui/tree/treeform.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QTreeView>

using kelp::gui::TMainForm;

TEST_F(MainFormTest, HostileSettingsAreBroughtIntoRangeAtStart)
{
    QFile ini(home() + "/Kelpwood.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Tree]\r\nIndent=2147483647\r\n\r\n[Form]\r\nLeftMargin="
        + kelp::inivalue::formatRealHex(1e300) + "\r\nRightMargin=0000000000000080FF7F\r\n\r\n");
    ini.close();
    TMainForm &form = startForm();
    EXPECT_LE(form.treeForm()->treeView()->indentation(), 200);
    EXPECT_LE(form.editorForm()->ruler()->leftMargin(), 21.0);
    EXPECT_DOUBLE_EQ(form.editorForm()->ruler()->rightMargin(), 7.0); // infinite: the default
    // Drawing the tree's branches and the ruler with these values is what used to hang.
    form.model().addChild(form.model().firstNode());
    form.model().setExpanded(form.model().firstNode(), true);
    EXPECT_FALSE(form.grab().isNull());
}

TEST_F(MainFormTest, AutosaveWritesARecoveryFileThatACleanExitRemoves)
{
    QTemporaryDir state;
    const QByteArray previousState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    TMainForm &form = startForm();
    auto *timer = form.findChild<QTimer *>("AutosaveTimer");
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 3 * 60 * 1000);

    // A modified untitled document: the timer's autosave keeps it, and No at exit gives
    // the changes up, recovery file included.
    form.model().setCaption(form.model().firstNode(), QStringLiteral("changed"));
    timer->setInterval(1);
    QTRY_VERIFY(QFileInfo::exists(kelp::recovery::pathFor(QString())));
    timer->stop();
    prompter.answers.push_back(kelp::gui::Prompter::Answer::No);
    EXPECT_TRUE(closeForm(form));
    EXPECT_FALSE(QFileInfo::exists(kelp::recovery::pathFor(QString())));
    qputenv("XDG_STATE_HOME", previousState);
}

/*
 * Checks the snapshot windows an editor window opens of its page. Each one takes a numbered slot
 * that sets its name and place, and shows a picture of the editor as drawn. The count is capped at
 * SnapshotSlotCount, and the cap is reported with a message. Snapshots are opened through the
 * ActionDispNew command or openSnapshot() directly, found again as top-level TFormImage widgets,
 * and closed at the end of each test.
 */
#include "editortestutil.h"

#include "core/editor/snapshotslots.h"
#include "gui/editor/formimage.h"
#include "gui/prompter.h"

#include <QPushButton>
#include <QStyle>

#include <gtest/gtest.h>

using namespace kelp::gui;

namespace {

// Answers every message with Ok and records its text; both file prompts return an empty name.
class RecordingPrompter : public Prompter
{
public:
    QStringList messages;
    Answer message(QWidget *, const QString &text, Buttons, Icon, const QString &) override
    {
        messages << text;
        return Answer::Ok;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
};

// Sorted object names of the top-level snapshot windows, skipping unnamed ones.
QStringList snapshotNames()
{
    QStringList names;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TFormImage *>(w) && !w->objectName().isEmpty())
            names << w->objectName();
    }
    names.sort();
    return names;
}

} // namespace

TEST(EditorSnapshot, ClosedSlotIsReusedAtItsOwnPlace)
{
    EditorWindow w;
    w.window->move(40, 30);
    // The provider's text becomes each snapshot's window title.
    w.actions->setPageTitleProvider([] { return QString::fromUtf8("海の森"); });
    w.editor()->clearPage();
    QTest::keyClicks(w.editor(), "snapshot page");

    QList<TFormImage *> opened;
    for (int i = 0; i < 4; ++i) {
        w.run("ActionDispNew");
        opened << qobject_cast<TFormImage *>(QApplication::activeWindow());
    }
    EXPECT_EQ(snapshotNames(), QStringList({"FMTMP0", "FMTMP1", "FMTMP2", "FMTMP3"}));

    TFormImage *second = w.window->findChild<TFormImage *>("FMTMP1");
    ASSERT_NE(second, nullptr);
    const QPoint slot1 = second->pos();
    // Slot 1's place comes from snapshotWindowPosition with the main window's frame and the
    // style's title bar height.
    const int caption = second->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_EQ(slot1, kelp::editor::snapshotWindowPosition(1, w.window->frameGeometry(), caption));
    EXPECT_EQ(second->windowTitle(), QString::fromUtf8("海の森"));
    EXPECT_EQ(second->size(), w.editor()->size());
    EXPECT_EQ(second->image().size(), w.editor()->size());

    // The window's own button closes it; its slot is free at once.
    QTest::mouseClick(second->findChild<QPushButton *>("CloseButton"), Qt::LeftButton);
    EXPECT_EQ(snapshotNames(), QStringList({"FMTMP0", "FMTMP2", "FMTMP3"}));
    // The lowest free slot, 1, is taken again at the same position.
    TFormImage *again = w.actions->openSnapshot();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->objectName(), QString("FMTMP1"));
    EXPECT_EQ(again->pos(), slot1);
    // Once the closed window is deleted, the names hold exactly one window for slot 1.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(snapshotNames(), QStringList({"FMTMP0", "FMTMP1", "FMTMP2", "FMTMP3"}));
    for (QWidget *f : w.window->findChildren<TFormImage *>())
        f->close();
}

TEST(EditorSnapshot, PictureShowsThePageAsOnScreen)
{
    EditorWindow w;
    w.editor()->clearPage();
    // A zero caret width keeps the caret out of both pictures, so they can compare equal.
    w.editor()->setCursorWidth(0);
    QTest::keyClicks(w.editor(), "picture");
    QCoreApplication::processEvents();
    TFormImage *f = w.actions->openSnapshot();
    ASSERT_NE(f, nullptr);
    const QImage shown = w.editor()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(f->image().convertToFormat(QImage::Format_RGB32), shown);
    f->close();
}

TEST(EditorSnapshot, LimitOpensNothingAndSaysTheEnforcedNumber)
{
    RecordingPrompter prompter;
    Prompter::install(&prompter);
    EditorWindow w;
    int opened = 0;
    // The 50 bound only keeps the loop finite; openSnapshot returns null once every slot is taken.
    while (w.actions->openSnapshot() && opened < 50)
        ++opened;
    EXPECT_EQ(opened, kelp::editor::SnapshotSlotCount);
    ASSERT_EQ(prompter.messages.size(), 1);
    // The message gives the number actually opened, which equals SnapshotSlotCount.
    EXPECT_EQ(prompter.messages.first(),
        QStringLiteral("*W:Form作成は") + QString::number(opened) + QStringLiteral("個までです"));
    EXPECT_EQ(snapshotNames().size(), opened);
    // The menu command at the cap again only shows the message and opens no window.
    w.run("ActionDispNew");
    EXPECT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(snapshotNames().size(), opened);
    for (QWidget *f : w.window->findChildren<TFormImage *>())
        f->close();
    // Uninstalls the recorder before it goes out of scope.
    Prompter::install(nullptr);
}

// The insert menu in the window: a picture from a file through the open dialog, a table
// from the table dialog into the selection, and what a bad picture file or a cancel does.

#include "mainformfixture.h"

#include "core/page/embeddedobject.h"
#include "core/rtf/rtfwriter.h"
#include "gui/editor/insertactions.h"
#include "gui/editor/inserttabledlg.h"
#include "gui/editor/pictureresizer.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextTable>

using kelp::commands::Command;
using kelp::gui::TInsertTableDlg;
using kelp::gui::TMainForm;

namespace {

// Scans every position up to characterCount and returns the first table a cursor there is inside,
// or null when the page holds none.
QTextTable *firstTable(QTextDocument *doc)
{
    QTextCursor probe(doc);
    for (int p = 0; p < doc->characterCount(); ++p) {
        probe.setPosition(p);
        if (QTextTable *t = probe.currentTable())
            return t;
    }
    return nullptr;
}

// Counts each position where objectAt finds an object, so embedded files are counted along with
// pictures, as the embedded-file test relies on.
int pictureCount(const QTextDocument &doc)
{
    int n = 0;
    for (int p = 0; p < doc.characterCount(); ++p)
        n += kelp::richtext::objectAt(doc, p).found ? 1 : 0;
    return n;
}

} // namespace

TEST_F(MainFormTest, InsertMenuStandsBetweenFormatAndTools)
{
    TMainForm &form = startForm();
    QMenu *insert = form.findChild<QMenu *>("MenuInsert");
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->title(), QString("挿入(&I)"));
    const QList<QAction *> items = insert->actions();
    EXPECT_TRUE(items.contains(form.action(Command::InsertPicture)));
    EXPECT_TRUE(items.contains(form.action(Command::InsertObject)));
    EXPECT_TRUE(items.contains(form.action(Command::InsertTable)));
    EXPECT_EQ(form.action(Command::InsertTable)->text(), QString("表(&T)..."));
}

TEST_F(MainFormTest, TableDialogStartsAtOneByOneMediumAndTheTableReplacesTheSelection)
{
    TMainForm &form = startForm();
    {
        // The dialog lives in its own block so it is destroyed before the editor is used; its
        // defaults are 1 × 1 with Medium width, and its limits are 100 rows and 10 columns.
        TInsertTableDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), QString("表の挿入"));
        EXPECT_EQ(dialog.rows(), 1);
        EXPECT_EQ(dialog.columns(), 1);
        EXPECT_EQ(dialog.tableWidth(), kelp::richtext::TableWidth::Medium);
        EXPECT_EQ(dialog.rowBox()->maximum(), 100);
        EXPECT_EQ(dialog.columnBox()->maximum(), 10);
        EXPECT_EQ(dialog.rowBox()->toolTip(), QString("最大行数 100"));
        const QLabel *notice = dialog.findChild<QLabel *>("LabelNotice");
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->text().startsWith(QString("表の挿入機能はテスト的なものです。<br>")));
    }
    kelp::gui::TKelpRichEdit *editor = form.editorForm()->editor();
    // Positions 5 to 9 select "DROP", which the accepted table must replace.
    editor->setPlainText(QStringLiteral("keep DROP keep"));
    QTextCursor c = editor->textCursor();
    c.setPosition(5);
    c.setPosition(9, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);

    // Cancel inserts nothing.
    form.insertActions()->runTableDialog = [](TInsertTableDlg &) { return int(QDialog::Rejected); };
    form.action(Command::InsertTable)->trigger();
    EXPECT_EQ(editor->toPlainText(), QString("keep DROP keep"));

    form.insertActions()->runTableDialog = [](TInsertTableDlg &dialog) {
        dialog.rowBox()->setValue(2);
        dialog.columnBox()->setValue(3);
        // The radio button is picked by its index among the dialog's children; only the row and
        // column counts are checked afterwards.
        dialog.findChildren<QRadioButton *>().at(2)->setChecked(true);
        return int(QDialog::Accepted);
    };
    form.action(Command::InsertTable)->trigger();
    EXPECT_FALSE(editor->toPlainText().contains(QStringLiteral("DROP")));
    QTextTable *table = firstTable(editor->document());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
}

TEST_F(MainFormTest, InsertPictureTakesAPngOrJpegAndReportsABadFile)
{
    // The open dialog's answers come from the queued paths, one per trigger, and any message lands
    // in prompter.messages.
    ScriptedPrompter prompter;
    kelp::gui::Prompter::install(&prompter);
    TMainForm &form = startForm();
    kelp::gui::TKelpRichEdit *editor = form.editorForm()->editor();
    editor->setPlainText(QStringLiteral("ab"));

    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 10, 40));
    // The same 12 × 8 image is saved once as PNG and once as JPEG and inserted each time, giving
    // two pictures and no message.
    for (const char *format : {"png", "jpg"}) {
        const QString path = home() + "/pic." + format;
        ASSERT_TRUE(image.save(path, format));
        prompter.openPaths.push_back(path);
        form.action(Command::InsertPicture)->trigger();
    }
    EXPECT_EQ(pictureCount(*editor->document()), 2);
    EXPECT_TRUE(prompter.messages.isEmpty());

    // Cancel, and a file that is no picture: nothing inserted, the reason shown.
    prompter.openPaths.push_back(QString());
    form.action(Command::InsertPicture)->trigger();
    // A file named .png whose contents do not load as a picture gives exactly one message, which
    // names the file, and the picture count stays at 2.
    QFile bad(home() + "/bad.png");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\x89PNG\r\n\x1a\n truncated");
    bad.close();
    prompter.openPaths.push_back(bad.fileName());
    form.action(Command::InsertPicture)->trigger();
    EXPECT_EQ(pictureCount(*editor->document()), 2);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("bad.png")));
    kelp::gui::Prompter::install(nullptr);
}

namespace {

// The changing button is always Left. It is held for press and move, so a move drags, and none is
// held on release, as Qt reports a release. The global position is mapped from the viewport point.
void sendMouse(QWidget *to, QEvent::Type type, const QPoint &pos, Qt::KeyboardModifiers mods = {})
{
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), to->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons, mods);
    QApplication::sendEvent(to, &e);
}

// Cuts the text from "{\pict" to the first "}", drops the header up to the first CRLF and removes
// the line breaks. What remains is the picture's hex data, so two RTF writes can be compared on
// the picture bytes alone.
QByteArray pictureHex(const QByteArray &rtf)
{
    const qsizetype start = rtf.indexOf("{\\pict");
    const QByteArray group = rtf.mid(start, rtf.indexOf('}', start) - start);
    return group.mid(group.indexOf("\r\n")).replace("\r\n", "");
}

} // namespace

TEST_F(MainFormTest, DraggingAPictureHandleChangesOnlyItsShownSize)
{
    ScriptedPrompter prompter;
    kelp::gui::Prompter::install(&prompter);
    TMainForm &form = startForm();
    kelp::gui::TKelpRichEdit *editor = form.editorForm()->editor();
    editor->clear();
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(20, 90, 160));
    // At this resolution one pixel is 15 twips: 40 × 20 pixels are written as goal sizes 600 ×
    // 300.
    image.setDotsPerMeterX(3780); // 96 dpi: shown at its pixels
    image.setDotsPerMeterY(3780);
    ASSERT_TRUE(image.save(home() + "/wide.png"));
    prompter.openPaths.push_back(home() + "/wide.png");
    form.action(Command::InsertPicture)->trigger();
    const QByteArray before = kelp::richtext::writeRtf(*editor->document());
    ASSERT_TRUE(before.contains("\\picwgoal600\\pichgoal300")) << before.toStdString();

    kelp::gui::PictureResizer *resizer = form.insertActions()->pictureResizer();
    QWidget *viewport = editor->viewport();
    editor->moveCursor(QTextCursor::End);
    // With the caret at the end, no picture is selected, which reads as -1.
    EXPECT_EQ(resizer->selectedPicture(), -1);
    // The picture sits at position 0, and the caret is placed just after it.
    const int at = 0;
    {
        QTextCursor c(editor->document());
        c.setPosition(at + 1);
        editor->setTextCursor(c);
    }
    // Find the picture on screen from the caret rectangle in front of it.
    const QRect caret = editor->cursorRect(QTextCursor(editor->document()));
    const QPoint inside(caret.left() + 10, caret.bottom() - 5);
    sendMouse(viewport, QEvent::MouseButtonPress, inside);
    sendMouse(viewport, QEvent::MouseButtonRelease, inside);
    ASSERT_EQ(resizer->selectedPicture(), at);
    const QRect shown = resizer->pictureRect();
    EXPECT_EQ(shown.size(), QSize(40, 20));
    // The picture shows at its 40 × 20 pixels and gets 8 handles; index 2 is the bottom-right
    // corner and index 5 the right edge.
    ASSERT_EQ(resizer->handleRects().size(), 8);

    // Bottom right corner: 20 wider, 10 taller.
    QPoint grip = resizer->handleRects()[2].center();
    sendMouse(viewport, QEvent::MouseButtonPress, grip);
    sendMouse(viewport, QEvent::MouseMove, grip + QPoint(20, 10));
    // Nothing changes in the page until the button is released.
    EXPECT_EQ(kelp::richtext::writeRtf(*editor->document()), before);
    sendMouse(viewport, QEvent::MouseButtonRelease, grip + QPoint(20, 10));
    const QByteArray after = kelp::richtext::writeRtf(*editor->document());
    // 60 × 30 pixels at 15 twips each give 900 × 450, while the picture's hex data stays the same:
    // only its shown size changed.
    EXPECT_TRUE(after.contains("\\picwgoal900\\pichgoal450")) << after.toStdString();
    EXPECT_EQ(pictureHex(after), pictureHex(before));
    EXPECT_FALSE(after.contains("pngblip"));

    // The right edge with Shift keeps the proportions: 60 x 30 becomes 80 x 40.
    grip = resizer->handleRects()[5].center();
    sendMouse(viewport, QEvent::MouseButtonPress, grip);
    // With Shift, the 20-pixel widening takes 60 to 80, the height follows the 2:1 ratio to 40,
    // and the 3-pixel vertical move is ignored.
    sendMouse(viewport, QEvent::MouseMove, grip + QPoint(20, 3), Qt::ShiftModifier);
    sendMouse(viewport, QEvent::MouseButtonRelease, grip + QPoint(20, 3), Qt::ShiftModifier);
    EXPECT_EQ(resizer->pictureRect().size(), QSize(80, 40));
    // One undo step per drag.
    editor->undo();
    // A single undo goes back to 60 × 30, so the whole drag was recorded as one step.
    EXPECT_EQ(resizer->pictureRect().size(), QSize(60, 30));
    kelp::gui::Prompter::install(nullptr);
}

TEST_F(MainFormTest, AnEmbeddedFileOpensFromATemporaryCopyOnDoubleClick)
{
    ScriptedPrompter prompter;
    kelp::gui::Prompter::install(&prompter);
    TMainForm &form = startForm();
    kelp::gui::TKelpRichEdit *editor = form.editorForm()->editor();
    editor->clear();
    // The explicit length of 13 keeps the NUL byte and the bytes after it, which a plain char
    // pointer constructor would cut off.
    const QByteArray contents("memo\r\n\x01\x02\x00 end", 13);
    QFile source(home() + "/memo.txt");
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(contents);
    source.close();

    // Cancel at the icon question inserts nothing.
    prompter.openPaths.push_back(source.fileName());
    // Cancel at the icon question ends the insert, so no object is counted.
    prompter.answers.push_back(kelp::gui::Prompter::Answer::Cancel);
    form.action(Command::InsertObject)->trigger();
    EXPECT_EQ(pictureCount(*editor->document()), 0);

    prompter.openPaths.push_back(source.fileName());
    // Yes inserts the file as an object that carries a picture, found at position 0.
    prompter.answers.push_back(kelp::gui::Prompter::Answer::Yes);
    form.action(Command::InsertObject)->trigger();
    ASSERT_EQ(pictureCount(*editor->document()), 1);
    const kelp::richtext::EmbeddedObject object = kelp::richtext::objectAt(*editor->document(), 0);
    EXPECT_TRUE(object.isObject);
    EXPECT_FALSE(object.picture.isNull());

    QStringList opened;
    QByteArray openedBytes;
    // The openFile hook stands in for launching a viewer: it records the path it is given and
    // reads that file's bytes at that moment.
    form.insertActions()->openFile = [&](const QString &path) {
        opened << path;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        openedBytes = f.readAll();
        return true;
    };
    kelp::gui::PictureResizer *resizer = form.insertActions()->pictureResizer();
    const QRect caret = editor->cursorRect(QTextCursor(editor->document()));
    const QPoint inside(caret.left() + 10, caret.bottom() - 5);
    // A double click inside the object selects it and opens a copy with the same file name in
    // another folder, byte for byte equal to the source.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(inside),
        editor->viewport()->mapToGlobal(QPointF(inside)), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(editor->viewport(), &click);
    EXPECT_EQ(resizer->selectedPicture(), 0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/memo.txt")));
    EXPECT_NE(opened[0], source.fileName());
    EXPECT_EQ(openedBytes, contents);
    kelp::gui::Prompter::install(nullptr);
}

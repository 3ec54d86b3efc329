// The page and document export commands as the user meets them: the File menu's export
// entries, the two save dialogs with their types, the type rather than the typed
// extension deciding the format, the extension following the type, the name and type kept
// between uses, the page stored first, errors shown.

#include "mainformfixture.h"

#include "core/model/documentmodel.h"
#include "core/system/cp932.h"
#include "gui/bottompanel.h"
#include "gui/exportactions.h"
#include "gui/mainstatusbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <functional>

using kelp::gui::TMainForm;

namespace {

// Returns the whole file, or empty bytes when it cannot be opened, so a missing file reads as
// empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class ExportDialogsTest : public MainFormTest
{
protected:
    // Runs a command whose save dialog the user answers: the type at `type` (from 0) is
    // picked in the type box as the user picks it, `name` typed and Return pressed. An
    // empty name cancels. `look` sees the dialog as it opened.
    void exportWith(TMainForm &form, const char *command, int type, const QString &name,
        const std::function<void(QFileDialog *)> &look = {})
    {
        bool seen = false;
        // run() blocks in the save dialog's own event loop, and a zero timer fires inside that
        // loop, once the dialog is the active modal widget.
        QTimer::singleShot(0, &form, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // ASSERT_TRUE here only leaves the lambda; `seen` then stays false and the check after
            // run() reports it.
            ASSERT_TRUE(dialog);
            seen = true;
            if (look)
                look(dialog);
            auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
            auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
            ASSERT_TRUE(types && edit);
            if (name.isEmpty()) {
                dialog->reject();
                return;
            }
            // A negative type keeps whatever type the dialog opened with; otherwise each arrow key
            // moves the box one entry, up or down by the difference.
            if (type >= 0 && types->currentIndex() != type) {
                types->setFocus();
                const int steps = type - types->currentIndex();
                for (int i = 0; i < qAbs(steps); ++i)
                    QTest::keyClick(types, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
            }
            edit->setFocus();
            edit->setText(name);
            // Return accepts the dialog with the typed name.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        run(form, command);
        EXPECT_TRUE(seen) << "no dialog";
        EXPECT_FALSE(QApplication::activeModalWidget()) << "the dialog stayed open";
    }

    // Types into the page of the focused node.
    void typeIntoPage(TMainForm &form, const QString &text)
    {
        editor(form).setFocus();
        // Moving to the end makes the typed text follow whatever the page already holds.
        editor(form).moveCursor(QTextCursor::End);
        typeText(&editor(form), text);
    }
};

QStringList entries(const QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

TEST_F(ExportDialogsTest, TheFileMenuOffersBothExportsInItsSubmenu)
{
    TMainForm &form = startForm();
    QMenu *file = form.menuBar()->findChild<QMenu *>("MenuFile");
    ASSERT_TRUE(file);
    QMenu *exports = form.menuBar()->findChild<QMenu *>("MenuExport");
    ASSERT_TRUE(exports);
    EXPECT_EQ(
        entries(exports), (QStringList {"ページエクスポート(&P)...", "文書エクスポート(&D)..."}));
    EXPECT_TRUE(entries(file).contains(QStringLiteral("エクスポート(&E)")));

    QFileDialog *page = form.exportActions()->pageDialog();
    QFileDialog *doc = form.exportActions()->documentDialog();
    EXPECT_EQ(page->windowTitle(), QStringLiteral("ページエクスポート"));
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("文書エクスポート"));
    EXPECT_EQ(page->acceptMode(), QFileDialog::AcceptSave);
    // Overwrite confirmation stays on, and txt is the extension added at first.
    EXPECT_FALSE(page->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(page->defaultSuffix(), QStringLiteral("txt"));
    QStringList shown;
    // An empty name cancels, so this use only reads the entries of the type box.
    exportWith(form, "ActionExportDoc", -1, QString(), [&](QFileDialog *dialog) {
        auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
    });
    EXPECT_EQ(shown,
        (QStringList {"テキストファイル(*.txt)", "階層化テキストファイル(*.txt)",
            "リッチテキストファイル(*.rtf)", "HTMLファイル(*.htm;*.html)", "OPML(*.opml)"}));
}

TEST_F(ExportDialogsTest, TheTypeDecidesTheFormatAndTheExtensionFollowsIt)
{
    TMainForm &form = startForm();
    typeIntoPage(form, "memo");
    // RTF into a name typed with ".txt".
    const QString memoTxt = file("memo.txt");
    // Page type 1 writes RTF although the name ends in .txt: the picked type, not the typed
    // extension, chooses the format.
    exportWith(form, "ActionExportPage", 1, memoTxt);
    EXPECT_TRUE(readFile(memoTxt).startsWith("{\\rtf1")) << readFile(memoTxt).constData();
    EXPECT_TRUE(readFile(memoTxt).contains("memo"));

    // A name without extension takes the type's.
    QString suffixSeen;
    // The dialog reopens with rtf, from the type picked last time, as its default suffix; picking
    // type 0 before typing "plain" then gives plain.txt.
    exportWith(form, "ActionExportPage", 0, file("plain"),
        [&](QFileDialog *dialog) { suffixSeen = dialog->defaultSuffix(); });
    EXPECT_EQ(suffixSeen, QStringLiteral("rtf")) << "the type picked last time";
    EXPECT_EQ(readFile(file("plain.txt")), QByteArray("memo"));

    // Document type 4 adds .opml, and type 1 writes the node title and the page text in cp932 with
    // CRLF line ends.
    exportWith(form, "ActionExportDoc", 4, file("tree"));
    EXPECT_TRUE(readFile(file("tree.opml")).startsWith("<?xml"));
    exportWith(form, "ActionExportDoc", 1, file("outline"));
    EXPECT_EQ(readFile(file("outline.txt")),
        kelp::cp932::fromUnicode(QStringLiteral(".新規ノード\r\nmemo\r\n")));
}

TEST_F(ExportDialogsTest, TheNameAndTypeAreKeptBetweenUses)
{
    TMainForm &form = startForm();
    // Type 2 of the document dialog is RTF.
    exportWith(form, "ActionExportDoc", 2, file("whole.rtf"));
    ASSERT_TRUE(readFile(file("whole.rtf")).startsWith("{\\rtf1"));
    int typeShown = -1;
    QString nameShown;
    QString suffixShown;
    // Reopening and cancelling reads back what the dialog shows: the last type, name and suffix.
    exportWith(form, "ActionExportDoc", -1, QString(), [&](QFileDialog *dialog) {
        typeShown = dialog->findChild<QComboBox *>("fileTypeCombo")->currentIndex();
        nameShown = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        suffixShown = dialog->defaultSuffix();
    });
    EXPECT_EQ(typeShown, 2);
    EXPECT_EQ(nameShown, QStringLiteral("whole.rtf"));
    EXPECT_EQ(suffixShown, QStringLiteral("rtf"));
    // The page dialog keeps its own.
    exportWith(form, "ActionExportPage", -1, QString(), [&](QFileDialog *dialog) {
        typeShown = dialog->findChild<QComboBox *>("fileTypeCombo")->currentIndex();
    });
    // The page dialog, unused in this test, still shows its first type.
    EXPECT_EQ(typeShown, 0);
}

TEST_F(ExportDialogsTest, ThePageIsStoredFirstButNotWhenTheDialogIsCancelled)
{
    TMainForm &form = startForm();
    typeIntoPage(form, "typed");
    // Cancelling does not store the typed page into the focused node.
    exportWith(form, "ActionExportDoc", -1, QString());
    EXPECT_TRUE(form.model().focusedNode()->data().content.isEmpty());

    exportWith(form, "ActionExportDoc", 0, file("flat.txt"));
    // An accepted export stores the page into the node before writing, so the file holds the typed
    // text.
    EXPECT_FALSE(form.model().focusedNode()->data().content.isEmpty());
    EXPECT_EQ(readFile(file("flat.txt")),
        kelp::cp932::fromUnicode(QStringLiteral("■新規ノード\r\ntyped\r\n\r\n")));
    // A successful export leaves the first status panel empty.
    EXPECT_TRUE(form.mainStatusBar()->panelText(0).isEmpty());
}

TEST_F(ExportDialogsTest, TheBottomPanelsBoxesShapeTheDocumentRtf)
{
    TMainForm &form = startForm();
    typeIntoPage(form, "kept //= private");
    // A second node gives the document two pages.
    form.model().addChild(nullptr);
    exportWith(form, "ActionExportDoc", 2, file("cut.rtf"));
    const QByteArray cut = readFile(file("cut.rtf"));
    // With the bottom panel's boxes as they start, the page is cut before "//=", so "private" is
    // left out, and one \pagebb is written for the two nodes.
    EXPECT_TRUE(cut.contains("kept \\par"));
    EXPECT_FALSE(cut.contains("private"));
    EXPECT_EQ(cut.count("\\pagebb"), 1);

    // With both boxes off the page is written whole and no \pagebb appears.
    form.bottomPanel()->selLengthBox()->setChecked(false);
    form.bottomPanel()->newPageBox()->setChecked(false);
    exportWith(form, "ActionExportDoc", 2, file("whole.rtf"));
    const QByteArray whole = readFile(file("whole.rtf"));
    EXPECT_TRUE(whole.contains("private"));
    EXPECT_EQ(whole.count("\\pagebb"), 0);
}

TEST_F(ExportDialogsTest, FailuresAreShownAndLeaveNoFile)
{
    TMainForm &form = startForm();
    // A folder that does not exist.
    const QString missing = file("missing/out.txt");
    // The folder exists while the dialog accepts the name, and the callback removes it before the
    // write.
    QDir().mkpath(file("missing"));
    exportWith(form, "ActionExportDoc", 0, missing,
        [&](QFileDialog *) { QDir(file("missing")).removeRecursively(); });
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.constFirst().contains(QStringLiteral("書き込めません")))
        << prompter.messages.constFirst().toStdString();
    EXPECT_FALSE(QFile::exists(missing));

    // A type whose export is not available says so.
    exportWith(form, "ActionExportPage", 2, file("page.htm"));
    // Page type 2 is the HTML type, which the page export does not have; the message names HTML
    // and no file is made.
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_TRUE(prompter.messages.last().contains(QStringLiteral("HTML")));
    EXPECT_FALSE(QFile::exists(file("page.htm")));
}

TEST_F(ExportDialogsTest, AnExistingFileIsReplacedOnlyAfterTheUserSaysSo)
{
    TMainForm &form = startForm();
    typeIntoPage(form, "new");
    const QString target = file("exists.txt");
    ASSERT_TRUE(writeFile(target, "old"));
    // The dialog asks; "No" leaves the dialog open, and the user cancels it.
    QTimer::singleShot(0, &form, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        QTimer::singleShot(0, dialog, [dialog] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box) << "no overwrite question";
            box->button(QMessageBox::No)->click();
            QTimer::singleShot(0, dialog, &QDialog::reject);
        });
        auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        edit->setText(target);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    run(form, "ActionExportPage");
    // The old content stays, since the overwrite was refused and the dialog cancelled.
    EXPECT_EQ(readFile(target), QByteArray("old"));
}

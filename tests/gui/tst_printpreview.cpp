// The print preview as the user meets it: page and document print open it with the text
// laid out, its controls follow the scale mode, the status panels count pages and rows,
// Page Up and Page Down move the top row, and its size is kept in Kelpwood.ini.
// With KELP_SCREENSHOT_DIR set, the window is saved there in each scale mode.

#include "mainformfixture.h"

#include "core/settings/settingsview.h"
#include "gui/print/pagepreview.h"
#include "gui/print/printcommands.h"
#include "gui/print/printerlist.h"
#include "gui/print/printpreviewform.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <functional>

using kelp::gui::PagePreview;
using kelp::gui::TMainForm;
using kelp::gui::TPrintPreviewForm;
using kelp::settings::Key;

namespace {

QStringList panelTexts(const TPrintPreviewForm &form)
{
    QStringList texts;
    for (const QLabel *label : form.findChild<QStatusBar *>()->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// Fills the editor's page with numbered paragraphs, as typed.
void fillPage(kelp::gui::TKelpRichEdit &editor, int paragraphs)
{
    // The cursor starts in the empty document and a block is inserted before every paragraph but
    // the first, so n paragraphs make exactly n blocks with no empty one at the end; for 3 that
    // gives 段落1, 段落2 and 段落3 on blocks of their own.
    QTextCursor c(editor.document());
    for (int i = 1; i <= paragraphs; ++i) {
        if (i > 1)
            c.insertBlock();
        c.insertText(QStringLiteral("段落%1 印刷プレビューの本文です。").arg(i));
    }
    // The modified flag is set outright, so the page counts as changed whatever the cursor inserts
    // did to it.
    editor.document()->setModified(true);
}

// Runs a print command; look() sees the preview once it is shown, then it is closed.
void withPreview(
    TMainForm &form, const char *command, const std::function<void(TPrintPreviewForm &)> &look)
{
    // seen is set only inside the preview's callback, so the check after trigger proves the
    // preview was both shown and looked at.
    bool seen = false;
    // previewReady is caught only for this one command; the connection is dropped before
    // returning, because the lambdas hold references to this function's locals.
    const QMetaObject::Connection c = QObject::connect(form.printCommands(),
        &kelp::gui::PrintCommands::previewReady, [&](TPrintPreviewForm *preview) {
            // look runs from a zero-delay timer rather than inside the signal, so it runs once the
            // preview's event loop is going; with the preview as context, the timer is dropped if
            // the preview is gone first.
            QTimer::singleShot(0, preview, [&, preview] {
                seen = true;
                // The pages after the first are laid out once the first is on screen.
                for (int i = 0; i < 250 && !preview->renderer().isComplete(); ++i)
                    QTest::qWait(20);
                EXPECT_TRUE(preview->renderer().isComplete());
                look(*preview);
                // Rejecting the preview ends its loop, so trigger below can return and the test
                // goes on.
                preview->reject();
            });
        });
    form.idlePass();
    QAction *a = form.action(QString::fromLatin1(command));
    ASSERT_TRUE(a && a->isEnabled()) << command;
    a->trigger();
    // The check on seen depends on trigger returning only after the preview has been closed.
    QObject::disconnect(c);
    EXPECT_TRUE(seen) << command << ": no preview was shown";
}

void screenshot(QWidget &window, const QString &name)
{
    const QString dir = qEnvironmentVariable("KELP_SCREENSHOT_DIR");
    // Screenshots are taken only when the variable names a folder; each file is the given name
    // with .png appended.
    if (!dir.isEmpty())
        window.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST_F(MainFormTest, PagePrintPreviewControlsFollowTheScaleMode)
{
    TMainForm &form = startForm();
    // 150 paragraphs are enough text to give the at least three pages asserted below.
    fillPage(editor(form), 150);

    withPreview(form, "ActionPagePrint", [&](TPrintPreviewForm &preview) {
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("印刷プレビュー"));
        auto *scale = preview.findChild<QComboBox *>(QStringLiteral("ScaleComboBox"));
        auto *zoom = preview.findChild<QSpinBox *>(QStringLiteral("ZoomSpinEdit"));
        auto *cols = preview.findChild<QSpinBox *>(QStringLiteral("ColsSpinEdit"));
        auto *rows = preview.findChild<QSpinBox *>(QStringLiteral("RowsSpinEdit"));
        PagePreview *view = preview.previewControl();
        ASSERT_TRUE(scale && zoom && cols && rows && view);
        for (const char *name : {"ButtonPrint", "ButtonSetting", "ButtonClose"})
            EXPECT_TRUE(preview.findChild<QWidget *>(QString::fromLatin1(name))) << name;

        // The count is read after withPreview has waited for the layout to complete, so it covers
        // every page.
        const int pages = preview.renderer().pageCount();
        ASSERT_GE(pages, 3);
        // The editor's page as it stands: no title line, the default footer numbered.
        EXPECT_TRUE(preview.previewEdit().begin().text().startsWith(QStringLiteral("段落1 ")));
        // Footer indexes start at 0, so footer(1) is the second page and its number reads 2.
        EXPECT_EQ(preview.renderer().footer(1), QStringLiteral("Page 2"));
        // Five scale modes, indexed 0 to 4, are walked in order in the loop below.
        EXPECT_EQ(scale->count(), 5);
        EXPECT_EQ(scale->currentText(), QStringLiteral("ページ全体"));
        // The first panel shows the page count; the second shows columns, rows and the top row
        // counted from 1, so topRow 0 reads 1 段目.
        EXPECT_EQ(panelTexts(preview),
            (QStringList {
                QStringLiteral("%1 ページ").arg(pages), QStringLiteral("列: 1,　段: 1,　1 段目")}));

        // Which boxes take input in each mode, and what the view shows.
        struct Mode
        {
            // The combo box index, also expected back from the view as its scale mode.
            int index;
            // zoomOn says whether the zoom box takes input; gridOn says the same for the column
            // and row boxes together.
            bool zoomOn, gridOn;
        };
        int wholePageZoom = 0;
        // Modes 0 and 1 disable all three boxes, 2 enables all three, 3 enables only zoom, and 4
        // enables only columns and rows.
        for (const Mode m : {Mode {0, false, false}, Mode {1, false, false}, Mode {2, true, true},
                 Mode {3, true, false}, Mode {4, false, true}}) {
            scale->setCurrentIndex(m.index);
            // setCurrentIndex does not emit activated, which Qt sends only on user choice, so it
            // is emitted by hand to run the preview's handler.
            emit scale->activated(m.index);
            EXPECT_EQ(view->scaleMode(), m.index);
            EXPECT_EQ(zoom->isEnabled(), m.zoomOn) << "mode " << m.index;
            EXPECT_EQ(cols->isEnabled(), m.gridOn) << "mode " << m.index;
            EXPECT_EQ(rows->isEnabled(), m.gridOn) << "mode " << m.index;
            // Even while disabled, the zoom box shows the zoom the view works out for the mode.
            EXPECT_EQ(zoom->value(), view->zoom()) << "mode " << m.index;
            // Mode 0 comes first in the table, so wholePageZoom is set before mode 1 is compared
            // against it.
            if (m.index == 0)
                wholePageZoom = view->zoom();
            if (m.index == 1) {
                EXPECT_GT(view->zoom(), wholePageZoom) << "the width fits, the height does not";
            }
            screenshot(preview, QStringLiteral("preview-mode%1").arg(m.index));
        }

        // Given columns and rows, the zoom follows; given a zoom, the columns follow.
        scale->setCurrentIndex(4);
        emit scale->activated(4);
        // The zoom for a 1 × 1 grid is the baseline; fitting 2 × 2 pages into the same view must
        // lower it.
        const int oneByOne = view->zoom();
        cols->setValue(2);
        rows->setValue(2);
        EXPECT_LT(view->zoom(), oneByOne);
        EXPECT_EQ(panelTexts(preview).value(1), QStringLiteral("列: 2,　段: 2,　1 段目"));
        screenshot(preview, QStringLiteral("preview-mode4-2x2"));
        scale->setCurrentIndex(3);
        emit scale->activated(3);
        // In mode 3 the zoom drives the grid: at 10 more than two columns fit, and the columns box
        // is updated to match.
        zoom->setValue(10);
        EXPECT_GT(view->columns(), 2);
        EXPECT_EQ(cols->value(), view->columns());
        screenshot(preview, QStringLiteral("preview-mode3-zoom10"));

        // Page Down and Page Up move the top row by one, wherever the focus is.
        scale->setCurrentIndex(0);
        emit scale->activated(0);
        // Focus is put on the zoom box, and keys are sent to the view and to the scale box, to
        // show that paging works from any of them.
        zoom->setFocus();
        QTest::keyClick(view, Qt::Key_PageDown);
        QTest::keyClick(scale, Qt::Key_PageDown);
        // Two Page Downs from row 0 give top row 2, which the panel shows counted from 1 as 3 段目.
        EXPECT_EQ(view->topRow(), 2);
        EXPECT_EQ(panelTexts(preview).value(1), QStringLiteral("列: 1,　段: 1,　3 段目"));
        QTest::keyClick(view, Qt::Key_PageUp);
        EXPECT_EQ(panelTexts(preview).value(1), QStringLiteral("列: 1,　段: 1,　2 段目"));
        // Paging pages + 3 times goes past the end; the top row stops at the last page, pages - 1,
        // with one page per row in mode 0.
        for (int i = 0; i < pages + 3; ++i)
            QTest::keyClick(view, Qt::Key_PageDown);
        EXPECT_EQ(view->topRow(), pages - 1);
    });
}

TEST_F(MainFormTest, DocumentPrintTakesUnsavedEditsWithTitles)
{
    TMainForm &form = startForm();
    editor(form).setFocus();
    // The text is typed and not saved, so the document print must take it from the editor and not
    // from a file.
    typeText(&editor(form), QStringLiteral("未保存の編集"));

    withPreview(form, "ActionDocPrint", [&](TPrintPreviewForm &preview) {
        const QString text = preview.previewEdit().toPlainText();
        // The document print puts the title line first, and here it starts with %s, the text in
        // the Title1 box.
        EXPECT_TRUE(text.startsWith(QStringLiteral("%s"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("未保存の編集"))) << text.toStdString();
        EXPECT_EQ(preview.renderer().pageCount(), 1);
        EXPECT_EQ(panelTexts(preview).value(0), QStringLiteral("1 ページ"));
    });
    // Printing is no edit.
    EXPECT_EQ(pageText(form), QStringLiteral("未保存の編集"));
}

TEST_F(MainFormTest, AnEmptyPageMakesNoPage)
{
    TMainForm &form = startForm();
    // With nothing typed, the page print gives zero pages, yet the row panel still reads top row
    // 1.
    withPreview(form, "ActionPagePrint", [&](TPrintPreviewForm &preview) {
        EXPECT_EQ(preview.renderer().pageCount(), 0);
        EXPECT_EQ(panelTexts(preview).value(0), QStringLiteral("0 ページ"));
        EXPECT_EQ(panelTexts(preview).value(1), QStringLiteral("列: 1,　段: 1,　1 段目"));
    });
}

TEST_F(MainFormTest, PreviewSizeIsKeptAndAMaximizedCloseKeepsTheLastNormalSize)
{
    startForm();
    // The preview keeps its size in the same ini file under the fixture's home folder.
    const QString ini = home() + "/Kelpwood.ini";
    {
        // The size is written when the preview is destroyed, so each block ends its preview's life
        // before the file is read.
        TPrintPreviewForm preview;
        preview.resize(700, 500);
    }
    {
        const kelp::SettingsView view(ini);
        EXPECT_EQ(view.readInt(Key::PreviewForm_Width, QSize(2000, 1000)), 700);
        EXPECT_EQ(view.readInt(Key::PreviewForm_Height, QSize(2000, 1000)), 500);
        EXPECT_FALSE(view.readBool(Key::PreviewForm_Maximized));
    }
    {
        // A new preview opens at the stored normal size.
        TPrintPreviewForm preview;
        EXPECT_EQ(preview.size(), QSize(700, 500));
        preview.showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        ASSERT_TRUE(preview.isMaximized());
    }
    // Closing while maximized sets Maximized to TRUE, and the width stays at the last normal 700
    // rather than the maximized size.
    const kelp::SettingsView view(ini);
    EXPECT_TRUE(view.readBool(Key::PreviewForm_Maximized));
    EXPECT_EQ(view.readInt(Key::PreviewForm_Width, QSize(2000, 1000)), 700);
    {
        TPrintPreviewForm preview;
        // The third preview reads Maximized and opens in the maximized state.
        EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    }
}

TEST(PrinterList, SortedWithLetterCaseIgnored)
{
    QStringList names = {"laser", "KelpPDF", "Office", "alpha", "Laser"};
    kelp::gui::sortPrinterNames(names);
    // Sorting ignores letter case, and "Laser" comes out before "laser" although the input had
    // them the other way round.
    EXPECT_EQ(names, (QStringList {"alpha", "KelpPDF", "Laser", "laser", "Office"}));
    // The system printer list must already come back in the same sorted order.
    QStringList system = kelp::gui::printerNames();
    QStringList sorted = system;
    kelp::gui::sortPrinterNames(sorted);
    EXPECT_EQ(system, sorted);
}

// A machine without a printer still previews, on A4 at 600 dpi, and prints to a PDF file.
TEST_F(MainFormTest, WithoutAPrinterThePagesAreA4AndGoToAPdfFile)
{
    // A print system that cannot be reached lists no printer.
    struct NoCups
    {
        // Default member initialisers run before the constructor body, so the old CUPS_SERVER
        // value is saved before it is overridden.
        const bool had = qEnvironmentVariableIsSet("CUPS_SERVER");
        const QByteArray server = qgetenv("CUPS_SERVER");
        NoCups() { qputenv("CUPS_SERVER", "/nonexistent/kelp-no-cups.sock"); }
        // The destructor puts the variable back as it was, or removes it if it was not set, so
        // later tests see the real print system.
        ~NoCups()
        {
            if (had)
                qputenv("CUPS_SERVER", server);
            else
                qunsetenv("CUPS_SERVER");
        }
    } noCups;
    // The test is skipped when printers are still listed with the server pointed at a socket that
    // does not exist.
    if (!kelp::gui::printerNames().isEmpty())
        GTEST_SKIP() << "the printer list does not follow CUPS_SERVER here";
    TMainForm &form = startForm();
    fillPage(editor(form), 100);
    withPreview(form, "ActionPagePrint", [&](TPrintPreviewForm &preview) {
        EXPECT_TRUE(preview.printsToFile());
        // Without a printer, the layout device has 600 dpi and the paper of the a4 device.
        const kelp::print::PrintDevice &device = preview.renderer().device();
        EXPECT_EQ(device.dpiX, 600);
        EXPECT_EQ(device.paper, kelp::print::PrintDevice::a4().paper);
        ASSERT_GE(preview.renderer().pageCount(), 2);

        // The temporary folder and the PDF in it are removed when the lambda returns.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("out.pdf");
        preview.printer().setOutputFileName(pdf);
        ASSERT_TRUE(preview.renderer().print(preview.printer(),
            kelp::print::printOrder(1, preview.renderer().pageCount(), 1, true)));
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        // Page objects are counted as "/Type /Page" followed by a newline, a carriage return or a
        // space, so the page-tree entry "/Type /Pages" is not counted.
        EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r")
                + bytes.count("/Type /Page "),
            preview.renderer().pageCount());
    });
}

/*
 * Registers the three print commands and keeps the page setup chosen through printerSetup. For
 * each print command it builds a preview dialog on the stack and copies the stored page setup and
 * the applied print settings into it. It then fills the dialog's text document with the editor
 * page or the assembled document, runs the layout's form-feed conversion, lays out the first page
 * and runs the dialog modally. The form is destroyed when the command returns, so each preview
 * starts from a new text and layout.
 */
#include "gui/print/printcommands.h"

#include "core/export/documentassembly.h"
#include "core/model/documentmodel.h"
#include "core/page/pagecontent.h"
#include "core/print/printlayout.h"
#include "core/session/pagebinding.h"
#include "gui/actionregistry.h"
#include "gui/bottompanel.h"
#include "gui/busycursor.h"
#include "gui/editor/editorform.h"
#include "gui/editor/kelprichedit.h"
#include "gui/mainform.h"
#include "gui/print/printerlist.h"
#include "gui/print/printpreviewform.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace kelp::gui {

using kelp::commands::Command;

namespace {

// The editor's font with its default character attributes: what text without a font of
// its own prints in.
QFont editorFont(const TKelpRichEdit &editor)
{
    // The editor's default character format wins, and whatever it leaves unset is taken from the
    // document's default font.
    return editor.defaultCharFormat().font().resolve(editor.document()->defaultFont());
}

} // namespace

PrintCommands::PrintCommands(TMainForm &window, ActionRegistry &registry)
    : QObject(&window), m_window(window), m_registry(registry)
{
    for (const Command c : {Command::PagePrint, Command::DocPrint, Command::PrinterSetup}) {
        QAction *a = registry.add(c);
        // Adding the action to the window as well puts its shortcut on the window.
        window.addAction(a);
    }
    connect(
        registry.action(Command::PagePrint), &QAction::triggered, this, &PrintCommands::pagePrint);
    connect(
        registry.action(Command::DocPrint), &QAction::triggered, this, &PrintCommands::docPrint);
    connect(registry.action(Command::PrinterSetup), &QAction::triggered, this,
        &PrintCommands::printerSetup);
}

void PrintCommands::fillPrintMenu(QMenu *menu) const
{
    menu->addAction(m_registry.action(Command::PagePrint));
    menu->addAction(m_registry.action(Command::DocPrint));
    menu->addAction(m_registry.action(Command::PrinterSetup));
}

void PrintCommands::printerSetup()
{
    // The printer the previews start with, as they choose it.
    QPrinter printer(QPrinter::HighResolution);
    const QStringList names = printerNames();
    // The same choice the preview form's constructor makes: A4 PDF output with no printer,
    // otherwise the system default, or else the first name in the list.
    if (names.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
    } else {
        const QString preset = defaultPrinterName();
        printer.setPrinterName(preset.isEmpty() ? names.constFirst() : preset);
    }
    // A setup accepted earlier opens the dialog, so earlier choices carry over.
    if (m_pageLayout)
        printer.setPageLayout(*m_pageLayout);
    QPageSetupDialog dialog(&printer, &m_window);
    // Only an accepted dialog is kept; cancelling leaves the earlier layout, or none.
    if (dialog.exec() == QDialog::Accepted)
        m_pageLayout = printer.pageLayout();
}

void PrintCommands::pagePrint()
{
    TPrintPreviewForm form(&m_window);
    // The stored setup goes on the printer before setupPreview, so the first layout is made for
    // that paper.
    if (m_pageLayout)
        form.printer().setPageLayout(*m_pageLayout);
    form.setPrintValues(m_window.appliedSettings().print);
    const TKelpRichEdit &editor = *m_window.editorForm()->editor();
    QTextDocument &text = form.previewEdit();
    {
        BusyCursor busy;
        text.setDefaultFont(editorFont(editor));
        // The editor page's RTF is loaded with the editor's font as the document default, so text
        // with no font of its own prints as it shows in the editor.
        kelp::richtext::loadPageBytes(text, editor.pageRtf());
        kelp::print::PrintLayout::convertFormFeeds(text);
    }
    form.setupPreview();
    showPreview(form);
}

void PrintCommands::docPrint()
{
    // The page being edited prints with its latest edits.
    m_window.binding().storeFocusedPage();
    TPrintPreviewForm form(&m_window);
    if (m_pageLayout)
        form.printer().setPageLayout(*m_pageLayout);
    form.setPrintValues(m_window.appliedSettings().print);
    QTextDocument &text = form.previewEdit();
    text.setDefaultFont(editorFont(*m_window.editorForm()->editor()));
    const BottomPanel &panel = *m_window.bottomPanel();
    const kelp::AssemblyOptions options
        = kelp::AssemblyOptions::fromSettings(m_window.appliedSettings(),
            panel.newPageBox()->isChecked(), panel.selLengthBox()->isChecked());

    const kelp::DocumentModel &model = m_window.model();
    // The maximum is the node count capped at INT_MAX, because QProgressDialog takes an int.
    QProgressDialog progress(QStringLiteral("印刷する文書を組み立てています..."),
        QStringLiteral("キャンセル"), 0, int(std::min<qint64>(model.nodeCount(), INT_MAX)),
        &m_window);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only when assembly takes longer than 400 ms.
    progress.setMinimumDuration(400);
    bool assembled = false;
    {
        BusyCursor busy;
        // The callback moves the bar and returns false once Cancel was pressed; a false result
        // from assembleDocument ends the command without a preview.
        assembled = kelp::assembleDocument(model, options, text, [&](qint64 done, qint64) {
            progress.setValue(int(std::min<qint64>(done, progress.maximum())));
            return !progress.wasCanceled();
        });
        // The form-feed conversion runs only on a complete assembly.
        if (assembled)
            kelp::print::PrintLayout::convertFormFeeds(text);
    }
    // Hides the progress dialog before the preview opens.
    progress.reset();
    if (!assembled)
        return; // cancelled: no preview
    form.setupPreview();
    showPreview(form);
}

void PrintCommands::showPreview(TPrintPreviewForm &form)
{

    // Emitted before exec, so a listener can inspect the form and close it; exec returns only once
    // the dialog is closed.
    emit previewReady(&form);
    form.exec();
}

} // namespace kelp::gui

#include "gui/print/printcommands.h"

#include "core/page/pagecontent.h"
#include "core/print/printlayout.h"
#include "gui/actionregistry.h"
#include "gui/busycursor.h"
#include "gui/editor/editorform.h"
#include "gui/editor/kelprichedit.h"
#include "gui/mainform.h"
#include "gui/print/printpreviewform.h"

#include <QAction>
#include <QMenu>
#include <QTextDocument>

namespace kelp::gui {

using kelp::commands::Command;

namespace {

// The editor's font with its default character attributes: what text without a font of
// its own prints in.
QFont editorFont(const TKelpRichEdit &editor)
{
    return editor.defaultCharFormat().font().resolve(editor.document()->defaultFont());
}

} // namespace

PrintCommands::PrintCommands(TMainForm &window, ActionRegistry &registry)
    : QObject(&window), m_window(window), m_registry(registry)
{
    for (const Command c : {Command::PagePrint, Command::DocPrint}) {
        QAction *a = registry.add(c);
        window.addAction(a);
    }
    connect(
        registry.action(Command::PagePrint), &QAction::triggered, this, &PrintCommands::pagePrint);
    connect(
        registry.action(Command::DocPrint), &QAction::triggered, this, &PrintCommands::docPrint);
}

void PrintCommands::fillPrintMenu(QMenu *menu) const
{
    menu->addAction(m_registry.action(Command::PagePrint));
    menu->addAction(m_registry.action(Command::DocPrint));
}

void PrintCommands::pagePrint()
{
    TPrintPreviewForm form(&m_window);
    form.setPrintValues(m_window.appliedSettings().print);
    const TKelpRichEdit &editor = *m_window.editorForm()->editor();
    QTextDocument &text = form.previewEdit();
    {
        BusyCursor busy;
        text.setDefaultFont(editorFont(editor));
        kelp::richtext::loadPageBytes(text, editor.pageRtf());
        kelp::print::PrintLayout::convertFormFeeds(text);
    }
    form.setupPreview();
    showPreview(form);
}

void PrintCommands::docPrint()
{
    // Filled in by the document assembly.
}

void PrintCommands::showPreview(TPrintPreviewForm &form)
{
    emit previewReady(&form);
    form.exec();
}

} // namespace kelp::gui

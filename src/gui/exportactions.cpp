/*
 * Connects the page and document export commands to two save dialogs built once and reused. A
 * command goes through choose for a path and type index, has the binding store the focused page
 * into the model, then runs the export under a busy cursor with the settings, title and progress
 * callback from context; report clears the status bar and shows an error box on failure. The type
 * index is the position of the dialog's selected filter in the list exportNameFilters builds from
 * the same type table, so the dialog's filters and the table must stay in the same order.
 */
#include "gui/exportactions.h"

#include "core/model/documentmodel.h"
#include "core/session/documentsession.h"
#include "core/session/pagebinding.h"
#include "gui/actionregistry.h"
#include "gui/bottompanel.h"
#include "gui/busycursor.h"
#include "gui/editor/editorform.h"
#include "gui/editor/kelprichedit.h"
#include "gui/mainform.h"
#include "gui/mainstatusbar.h"
#include "gui/prompter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace kelp::gui {

using commands::Command;

namespace {

// The dialog names its filter as shown, without the patterns hidden behind the name.
int shownTypeIndex(const QStringList &filters, const QString &shown)
{
    // With filter details hidden the dialog may report the bare name, so a filter matches either
    // whole or by the name followed by " (": "Text" matches "Text (*.txt)"; -1 when none matches.
    for (int i = 0; i < filters.size(); ++i) {
        if (filters[i] == shown || filters[i].startsWith(shown + QStringLiteral(" (")))
            return i;
    }
    return -1;
}

} // namespace

ExportActions::ExportActions(TMainForm &form, ActionRegistry &registry)
    : QObject(&form),
      m_form(form),
      m_page(registry.add(Command::ExportPage)),
      m_document(registry.add(Command::ExportDoc))
{
    // Added to the window so their shortcuts work even when no menu shows them.
    form.addAction(m_page);
    form.addAction(m_document);
    m_pageDialog = makeDialog(QStringLiteral("ページエクスポート"), pageExportTypes());
    m_pageDialog->setObjectName(QStringLiteral("ExportPageDialog"));
    m_documentDialog = makeDialog(QStringLiteral("文書エクスポート"), documentExportTypes());
    m_documentDialog->setObjectName(QStringLiteral("ExportDocDialog"));
    connect(m_page, &QAction::triggered, this, &ExportActions::exportPage);
    connect(m_document, &QAction::triggered, this, &ExportActions::exportDocument);
}

void ExportActions::fillExportMenu(QMenu *menu) const
{
    menu->addAction(m_page);
    menu->addAction(m_document);
}

QFileDialog *ExportActions::makeDialog(
    const QString &title, const std::vector<kelp::ExportType> &types)
{
    auto *dialog = new QFileDialog(&m_form, title);
    // Qt's own dialog: the same on every desktop, and one the tests can drive.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QStringList filters = exportNameFilters(types);
    dialog->setNameFilters(filters);
    // The first type is preselected and its suffix set, so a name typed without extension gets
    // that type's extension before any filter is picked.
    dialog->selectNameFilter(filters.constFirst());
    dialog->setDefaultSuffix(types.front().suffix);
    // The tables live as long as the program.
    const std::vector<kelp::ExportType> *table = &types;
    // The lambda keeps a pointer to the table, not a copy, and resets the default suffix whenever
    // another filter is picked.
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, filters, table]() {
        const int index = shownTypeIndex(filters, dialog->selectedNameFilter());
        if (index >= 0)
            dialog->setDefaultSuffix((*table)[size_t(index)].suffix);
    });
    return dialog;
}

QString ExportActions::choose(
    QFileDialog *dialog, const std::vector<kelp::ExportType> &types, int *type)
{
    // The name chosen last time is offered again, in the folder it was in.
    const QStringList last = dialog->selectedFiles();
    // The previous choice stays in the dialog between runs; a folder is not offered as the file
    // name.
    if (!last.isEmpty() && !QFileInfo(last.constFirst()).isDir())
        dialog->selectFile(last.constFirst());
    // A cancel or an empty choice returns an empty path and leaves *type as it was.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    *type = shownTypeIndex(exportNameFilters(types), dialog->selectedNameFilter());
    return dialog->selectedFiles().constFirst();
}

kelp::ExportContext ExportActions::context()
{
    kelp::ExportContext c;
    const BottomPanel *panel = m_form.bottomPanel();
    // The bottom panel's two check boxes are read at the moment of export, together with the
    // applied settings.
    c.assembly = kelp::AssemblyOptions::fromSettings(m_form.appliedSettings(),
        panel->newPageBox()->isChecked(), panel->selLengthBox()->isChecked());
    c.documentPath = m_form.session().currentPath();
    // An unnamed document gets a fixed title; otherwise completeBaseName drops only the last
    // suffix, so "a.b.kelp" gives "a.b".
    c.documentTitle = c.documentPath.isEmpty() ? QStringLiteral("Kelpwood")
                                               : QFileInfo(c.documentPath).completeBaseName();
    // The status bar follows a long export; the window is repainted now and then, user
    // input waits until the export ends.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    MainStatusBar *bar = m_form.mainStatusBar();
    // The timer is shared because the callback is copied along with the context and outlives this
    // function.
    c.progress = [bar, timer](qint64 done, qint64 total) {
        // Updates at most every 200 ms, plus the final call where done equals total, so the last
        // count is always shown.
        if (timer->elapsed() >= 200 || done == total) {
            timer->restart();
            bar->setPanelText(0, progressText(done, total));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        return true;
    };
    return c;
}

QString ExportActions::progressText(qint64 done, qint64 total)
{
    return QStringLiteral("エクスポート中 (%1 / %2)").arg(done).arg(total);
}

void ExportActions::report(const kelp::ExportResult &result)
{
    m_form.mainStatusBar()->setPanelText(0, QString());
    // Only a failure shows a box; any other status ends silently with the panel cleared.
    if (result.status == kelp::ExportResult::Status::Failed)
        Prompter::instance().message(&m_form, result.error, Prompter::Buttons::Ok,
            Prompter::Icon::Error, m_form.applicationTitle());
}

void ExportActions::exportPage()
{
    int type = -1;
    const QString path = choose(m_pageDialog, kelp::pageExportTypes(), &type);
    if (path.isEmpty())
        return;
    // The editor's latest typing goes into the model first, so a document export sees it; the page
    // export reads the editor's document itself.
    m_form.binding().storeFocusedPage();
    kelp::ExportResult result;
    {
        // The busy cursor's scope ends before report, so any error box appears with the normal
        // cursor.
        const BusyCursor busy;
        result = kelp::runPageExport(
            type, *m_form.editorForm()->editor()->document(), path, context());
    }
    report(result);
}

void ExportActions::exportDocument()
{
    int type = -1;
    const QString path = choose(m_documentDialog, kelp::documentExportTypes(), &type);
    if (path.isEmpty())
        return;
    m_form.binding().storeFocusedPage();
    kelp::ExportResult result;
    {
        const BusyCursor busy;
        result = kelp::runDocumentExport(type, m_form.model(), path, context());
    }
    report(result);
}

} // namespace kelp::gui

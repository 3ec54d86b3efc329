#include "gui/editor/insertactions.h"

#include "core/page/tabletext.h"
#include "gui/actionregistry.h"
#include "gui/editor/editorform.h"
#include "gui/editor/inserttabledlg.h"
#include "gui/editor/kelprichedit.h"
#include "gui/editor/pictureresizer.h"
#include "gui/prompter.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextCursor>

namespace kelp::gui {

using commands::Command;

InsertActions::InsertActions(TEditorForm &form, QWidget *window, ActionRegistry &registry)
    : QObject(window), m_form(form), m_window(window), m_registry(registry)
{
    runTableDialog = [](TInsertTableDlg &dialog) { return dialog.exec(); };
    m_resizer = new PictureResizer(form.editor());
    QAction *picture = registry.add(Command::InsertPicture);
    connect(picture, &QAction::triggered, this, &InsertActions::insertPicture);
    QAction *table = registry.add(Command::InsertTable);
    connect(table, &QAction::triggered, this, &InsertActions::insertTable);
    if (window) {
        window->addAction(picture);
        window->addAction(table);
    }
}

void InsertActions::fillInsertMenu(QMenu *menu)
{
    for (const Command c : {Command::InsertLink, Command::InsertPicture, Command::InsertObject,
             Command::InsertTable}) {
        if (QAction *a = m_registry.action(c))
            menu->addAction(a);
    }
}

void InsertActions::loadPlugins(const QString &folder)
{
    m_plugins.load(folder);
}

void InsertActions::insertPicture()
{
    TKelpRichEdit *editor = m_form.editor();
    if (editor->isReadOnly())
        return;
    const QString path = Prompter::instance().openFileName(
        m_window, QString(), QString(), richtext::pictureFilter(m_plugins.formats()));
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const richtext::LoadedPicture loaded = richtext::loadPicture(path, &m_plugins);
    if (!loaded.image.isNull()) {
        QTextCursor cursor = editor->textCursor();
        richtext::insertPicture(cursor, loaded.image);
        editor->setTextCursor(cursor);
        editor->ensureCursorVisible();
    }
    QApplication::restoreOverrideCursor();
    if (loaded.image.isNull())
        Prompter::instance().message(
            m_window, loaded.error, Prompter::Buttons::Ok, Prompter::Icon::Error);
}

void InsertActions::insertTable()
{
    TKelpRichEdit *editor = m_form.editor();
    if (editor->isReadOnly())
        return;
    TInsertTableDlg dialog(m_window);
    if (runTableDialog(dialog) != QDialog::Accepted)
        return;
    QTextCursor cursor = editor->textCursor();
    richtext::insertTable(cursor, dialog.rows(), dialog.columns(), dialog.tableWidth());
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
}

} // namespace kelp::gui

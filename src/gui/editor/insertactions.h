#pragma once

#include "core/page/pictureinsert.h"

#include <QObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace kelp::gui {

class ActionRegistry;
class TEditorForm;
class PictureResizer;
class TInsertTableDlg;

// The insert commands of the editor pane: a picture from a file, a table from the table
// dialog. The image plug-ins of the program's "plugin" folder are loaded once, here.
class InsertActions : public QObject
{
    Q_OBJECT

public:
    InsertActions(TEditorForm &form, QWidget *window, ActionRegistry &registry);

    // "挿入(&I)": the link command when there is one, picture, object, table.
    void fillInsertMenu(QMenu *menu);

    const kelp::richtext::PicturePlugins &plugins() const { return m_plugins; }
    void loadPlugins(const QString &folder);

    PictureResizer *pictureResizer() const { return m_resizer; }

    void insertPicture();
    void insertObject();
    void insertTable();
    // Opens the file embedded in the object at that position with the desktop's
    // application for it, from a temporary copy.
    void openObject(int position);

    // Hands a file to the desktop; tests record it instead.
    std::function<bool(const QString &path)> openFile;

    // Runs on the table dialog before it is shown modally; tests answer it here.
    std::function<int(TInsertTableDlg &)> runTableDialog;

private:
    TEditorForm &m_form;
    QWidget *m_window;
    ActionRegistry &m_registry;
    kelp::richtext::PicturePlugins m_plugins;
    PictureResizer *m_resizer = nullptr;
    // Copies of opened objects live until the program ends: the application showing
    // them may read them late.
    std::unique_ptr<QTemporaryDir> m_openedCopies;
};

} // namespace kelp::gui

#pragma once

#include "core/export/exportformats.h"

#include <QObject>
#include <QString>

class QAction;
class QFileDialog;
class QMenu;

namespace kelp::gui {

class ActionRegistry;
class TMainForm;

// The page export and document export commands with their two save dialogs. The dialogs
// are made once with the window and keep the last name, folder and file type between
// uses; the type picked in them, never the extension typed, decides the format, and
// picking a type gives a name typed without extension that type's extension.
class ExportActions : public QObject
{
    Q_OBJECT

public:
    ExportActions(TMainForm &form, ActionRegistry &registry);

    QAction *exportPageAction() const { return m_page; }
    QAction *exportDocumentAction() const { return m_document; }
    // "エクスポート(&E)" of the File menu.
    void fillExportMenu(QMenu *menu) const;

    QFileDialog *pageDialog() const { return m_pageDialog; }
    QFileDialog *documentDialog() const { return m_documentDialog; }

    // The commands: ask for the file, store the editor's page into its node, export. A
    // cancel in the dialog ends the command without storing anything.
    void exportPage();
    void exportDocument();

    // The status bar text while a document export runs: "エクスポート中 (done / total)".
    static QString progressText(qint64 done, qint64 total);

private:
    QFileDialog *makeDialog(const QString &title, const std::vector<kelp::ExportType> &types);
    // The chosen path and type index (from 0), or an empty path when cancelled.
    QString choose(QFileDialog *dialog, const std::vector<kelp::ExportType> &types, int *type);
    kelp::ExportContext context();
    void report(const kelp::ExportResult &result);

    TMainForm &m_form;
    QAction *m_page;
    QAction *m_document;
    QFileDialog *m_pageDialog;
    QFileDialog *m_documentDialog;
};

} // namespace kelp::gui

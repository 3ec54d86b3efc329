#pragma once

#include "core/export/documentassembly.h"
#include "core/export/exportfile.h"
#include "core/export/exportprogress.h"

#include <QString>
#include <QStringList>

#include <vector>

class QTextDocument;

namespace kelp {

class DocumentModel;

// What an export may need beyond its page or document and its path.
struct ExportContext
{
    AssemblyOptions assembly; // the document RTF
    QString documentTitle; // the title of OPML (and HTML) files
    QString documentPath; // the open document's file, empty when it has none
    ExportProgress progress; // may be empty
};

using PageExportFunction = ExportResult (*)(
    const QTextDocument &page, const QString &path, const ExportContext &context);
using DocumentExportFunction = ExportResult (*)(
    const DocumentModel &model, const QString &path, const ExportContext &context);

// One file type of an export dialog: what the dialog shows, the extension a name typed
// without one gets, the name kelptool's --format takes, and the export it runs (none
// while the format is not built: the dispatch says so).
struct ExportType
{
    QString typeName; // "テキストファイル(*.txt)"
    QString patterns; // "*.txt", or "*.htm;*.html"
    QString suffix; // "txt"
    QString toolName; // "text"
    PageExportFunction page = nullptr; // in the page table
    DocumentExportFunction document = nullptr; // in the document table
};

// The types of the page export dialog and of the document export dialog, in the order
// the dialogs list them. The type chosen, never the extension typed, decides the format.
const std::vector<ExportType> &pageExportTypes();
const std::vector<ExportType> &documentExportTypes();

// The dialogs' filter in its stored form "name|patterns|name|patterns...".
QString exportFilterString(const std::vector<ExportType> &types);
// The name filters a QFileDialog takes: each type name with its patterns in the form the
// dialog matches files by ("HTMLファイル(*.htm;*.html) (*.htm *.html)"); shown without
// the second part when details are hidden.
QStringList exportNameFilters(const std::vector<ExportType> &types);

// The index of a type by its --format name in a table, -1 when there is none.
int exportTypeIndex(const std::vector<ExportType> &types, const QString &toolName);

// Run the export of the type at index (from 0) of the table.
ExportResult runPageExport(
    int typeIndex, const QTextDocument &page, const QString &path, const ExportContext &context);
ExportResult runDocumentExport(
    int typeIndex, const DocumentModel &model, const QString &path, const ExportContext &context);

} // namespace kelp

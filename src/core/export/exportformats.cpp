/*
 * Builds two static tables of export types, one for a single page and one for a whole document,
 * and runs an export by its index in a table. Each entry pairs the dialog's name and patterns, the
 * default suffix and the --format name with a function. The small adapters below pass on only the
 * ExportContext fields their format takes. The filter helpers render a table in the dialogs' two
 * filter forms, and exportTypeIndex maps a --format name to the same index that runPageExport and
 * runDocumentExport take, so every caller shares one order.
 */
#include "core/export/exportformats.h"

#include "core/export/opmlexport.h"
#include "core/export/rtfexport.h"
#include "core/export/textexport.h"

namespace kelp {
namespace {

// Page exports take nothing from the context.
ExportResult pageText(const QTextDocument &page, const QString &path, const ExportContext &)
{
    return exportPageText(page, path);
}

ExportResult pageRtf(const QTextDocument &page, const QString &path, const ExportContext &)
{
    return exportPageRtf(page, path);
}

// Document exports forward the progress callback so a long export can be cancelled; only RTF also
// takes the assembly options, and only OPML the title.
ExportResult documentText(const DocumentModel &model, const QString &path, const ExportContext &c)
{
    return exportDocumentText(model, path, c.progress);
}

ExportResult outlineText(const DocumentModel &model, const QString &path, const ExportContext &c)
{
    return exportOutlineText(model, path, c.progress);
}

ExportResult documentRtf(const DocumentModel &model, const QString &path, const ExportContext &c)
{
    return exportDocumentRtf(model, path, c.assembly, c.progress);
}

ExportResult opml(const DocumentModel &model, const QString &path, const ExportContext &c)
{
    return exportOpml(model, path, c.documentTitle, c.progress);
}

// Shared by both tables, so the page and document dialogs show the same name for the same format.
const QString TextType = QStringLiteral("テキストファイル(*.txt)");
const QString RtfType = QStringLiteral("リッチテキストファイル(*.rtf)");
const QString HtmlType = QStringLiteral("HTMLファイル(*.htm;*.html)");

} // namespace

const std::vector<ExportType> &pageExportTypes()
{
    // Built on the first call; the function-local static is initialized once, in a thread-safe
    // way, and every later call returns the same vector. The HTML entry has no page function, so
    // runPageExport reports it as not available.
    static const std::vector<ExportType> types = {
        {TextType, QStringLiteral("*.txt"), QStringLiteral("txt"), QStringLiteral("text"),
            pageText},
        {RtfType, QStringLiteral("*.rtf"), QStringLiteral("rtf"), QStringLiteral("rtf"), pageRtf},
        {HtmlType, QStringLiteral("*.htm;*.html"), QStringLiteral("htm"), QStringLiteral("html"),
            nullptr},
    };
    return types;
}

const std::vector<ExportType> &documentExportTypes()
{
    // The first two entries share the "*.txt" pattern and "txt" suffix, so only the index, or the
    // tool name "text" or "outline", tells plain text from outline text.
    static const std::vector<ExportType> types = {
        {TextType, QStringLiteral("*.txt"), QStringLiteral("txt"), QStringLiteral("text"), nullptr,
            documentText},
        {QStringLiteral("階層化テキストファイル(*.txt)"), QStringLiteral("*.txt"),
            QStringLiteral("txt"), QStringLiteral("outline"), nullptr, outlineText},
        {RtfType, QStringLiteral("*.rtf"), QStringLiteral("rtf"), QStringLiteral("rtf"), nullptr,
            documentRtf},
        // The site: the file chosen names the site's folder.
        {HtmlType, QStringLiteral("*.htm;*.html"), QStringLiteral("htm"), QStringLiteral("site"),
            nullptr, nullptr},
        {QStringLiteral("OPML(*.opml)"), QStringLiteral("*.opml"), QStringLiteral("opml"),
            QStringLiteral("opml"), nullptr, opml},
    };
    return types;
}

QString exportFilterString(const std::vector<ExportType> &types)
{
    QStringList parts;
    for (const ExportType &t : types)
        parts << t.typeName << t.patterns;
    // Example: the page table gives six parts joined by bars,
    // name|*.txt|name|*.rtf|name|*.htm;*.html.
    return parts.join(QLatin1Char('|'));
}

QStringList exportNameFilters(const std::vector<ExportType> &types)
{
    QStringList filters;
    for (const ExportType &t : types) {
        QString patterns = t.patterns;
        // The stored form separates patterns with semicolons, while the dialog form uses spaces:
        // "*.htm;*.html" becomes "*.htm *.html".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << t.typeName + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

int exportTypeIndex(const std::vector<ExportType> &types, const QString &toolName)
{
    // Linear search that returns the first match, so a repeated tool name would resolve to the
    // earlier entry.
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].toolName == toolName)
            return int(i);
    return -1;
}

ExportResult runPageExport(
    int typeIndex, const QTextDocument &page, const QString &path, const ExportContext &context)
{
    const std::vector<ExportType> &types = pageExportTypes();
    // An out-of-range index is named by its 1-based number: index 5 in the three-entry page table
    // names "6", and the -1 from exportTypeIndex names "0".
    if (typeIndex < 0 || size_t(typeIndex) >= types.size())
        return ExportResult::failed(exportNotAvailable(QString::number(typeIndex + 1)));
    const ExportType &type = types[size_t(typeIndex)];
    // An entry without a function fails with its type name instead of being called.
    if (!type.page)
        return ExportResult::failed(exportNotAvailable(type.typeName));
    return type.page(page, path, context);
}

ExportResult runDocumentExport(
    int typeIndex, const DocumentModel &model, const QString &path, const ExportContext &context)
{
    const std::vector<ExportType> &types = documentExportTypes();
    if (typeIndex < 0 || size_t(typeIndex) >= types.size())
        return ExportResult::failed(exportNotAvailable(QString::number(typeIndex + 1)));
    const ExportType &type = types[size_t(typeIndex)];
    if (!type.document)
        return ExportResult::failed(exportNotAvailable(type.typeName));
    return type.document(model, path, context);
}

} // namespace kelp

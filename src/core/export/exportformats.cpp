#include "core/export/exportformats.h"

#include "core/export/opmlexport.h"
#include "core/export/pagehtml.h"
#include "core/export/rtfexport.h"
#include "core/export/siteexport.h"
#include "core/export/sitetemplates.h"
#include "core/export/textexport.h"

namespace kelp {
namespace {

ExportResult pageText(const QTextDocument &page, const QString &path, const ExportContext &)
{
    return exportPageText(page, path);
}

ExportResult pageRtf(const QTextDocument &page, const QString &path, const ExportContext &)
{
    return exportPageRtf(page, path);
}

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

// The page as it stands is converted: the conversion reads lines and formats, not a
// layout, so the editor's word wrap does not matter and no working copy is needed.
ExportResult pageHtml(const QTextDocument &page, const QString &path, const ExportContext &c)
{
    QString error;
    bool ok = false;
    if (c.model) {
        const html::NodeNumbers numbers(*c.model);
        ok = html::writePageHtml(page, c.pageTitle, path, numbers.lookup(), &error);
    } else {
        ok = html::writePageHtml(page, c.pageTitle, path, {}, &error);
    }
    return ok ? ExportResult() : ExportResult::failed(error);
}

ExportResult site(const DocumentModel &model, const QString &path, const ExportContext &c)
{
    html::SiteExportOptions options;
    options.templateFolder
        = c.templateFolder.isEmpty() ? html::siteTemplateFolder() : c.templateFolder;
    options.defaultFont = c.pageFont;
    options.progress = c.progress;
    const html::SiteExportResult r = html::exportSite(model, path, options);
    if (r.ok)
        return ExportResult();
    return r.cancelled ? ExportResult::cancelled() : ExportResult::failed(r.error);
}

ExportResult opml(const DocumentModel &model, const QString &path, const ExportContext &c)
{
    return exportOpml(model, path, c.documentTitle, c.progress);
}

const QString TextType = QStringLiteral("テキストファイル(*.txt)");
const QString RtfType = QStringLiteral("リッチテキストファイル(*.rtf)");
const QString HtmlType = QStringLiteral("HTMLファイル(*.htm;*.html)");

} // namespace

const std::vector<ExportType> &pageExportTypes()
{
    static const std::vector<ExportType> types = {
        {TextType, QStringLiteral("*.txt"), QStringLiteral("txt"), QStringLiteral("text"),
            pageText},
        {RtfType, QStringLiteral("*.rtf"), QStringLiteral("rtf"), QStringLiteral("rtf"), pageRtf},
        {HtmlType, QStringLiteral("*.htm;*.html"), QStringLiteral("htm"), QStringLiteral("html"),
            pageHtml},
    };
    return types;
}

const std::vector<ExportType> &documentExportTypes()
{
    static const std::vector<ExportType> types = {
        {TextType, QStringLiteral("*.txt"), QStringLiteral("txt"), QStringLiteral("text"), nullptr,
            documentText},
        {QStringLiteral("階層化テキストファイル(*.txt)"), QStringLiteral("*.txt"),
            QStringLiteral("txt"), QStringLiteral("outline"), nullptr, outlineText},
        {RtfType, QStringLiteral("*.rtf"), QStringLiteral("rtf"), QStringLiteral("rtf"), nullptr,
            documentRtf},
        // The site: the file chosen names the site's folder.
        {HtmlType, QStringLiteral("*.htm;*.html"), QStringLiteral("htm"), QStringLiteral("site"),
            nullptr, site},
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
    return parts.join(QLatin1Char('|'));
}

QStringList exportNameFilters(const std::vector<ExportType> &types)
{
    QStringList filters;
    for (const ExportType &t : types) {
        QString patterns = t.patterns;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << t.typeName + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

int exportTypeIndex(const std::vector<ExportType> &types, const QString &toolName)
{
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].toolName == toolName)
            return int(i);
    return -1;
}

ExportResult runPageExport(
    int typeIndex, const QTextDocument &page, const QString &path, const ExportContext &context)
{
    const std::vector<ExportType> &types = pageExportTypes();
    if (typeIndex < 0 || size_t(typeIndex) >= types.size())
        return ExportResult::failed(exportNotAvailable(QString::number(typeIndex + 1)));
    const ExportType &type = types[size_t(typeIndex)];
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

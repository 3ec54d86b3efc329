/*
 * Exports either a whole document or the page of one node, in a format chosen by name. setupExport
 * declares the options on a CommandLine, and runExport reads them back. Whether --node is given
 * decides whether the page table or the document table is searched for --format. The title,
 * chapter-shift, page-break and cut options fill the AssemblyOptions of an ExportContext. After
 * the document is opened, a page export loads the node's stored lines into a QTextDocument for
 * runPageExport; otherwise runDocumentExport takes the whole model.
 */
#include "core/export/exportformats.h"
#include "core/model/documentmodel.h"
#include "core/page/pagecontent.h"
#include "tool/commandline.h"
#include "tool/commands.h"
#include "tool/documentload.h"

#include <QFileInfo>
#include <QTextDocument>

#include <limits>

namespace kelptool {

namespace {

// The names --format takes: the page exports with --node, the document exports without.
// Both come from the tables the export dialogs list, so a format added there is offered
// here at once.
QStringList toolNames(const std::vector<kelp::ExportType> &types)
{
    // Collects each type's toolName in table order; the names are what exportTypeIndex later
    // matches --format against.
    QStringList names;
    for (const kelp::ExportType &t : types)
        names << t.toolName;
    return names;
}

QString formatHelp()
{
    // Built once when setupExport runs, so the help lists both tables' names joined by "|".
    return QStringLiteral("The format: with --node %1; without it %2.")
        .arg(toolNames(kelp::pageExportTypes()).join(QLatin1Char('|')),
            toolNames(kelp::documentExportTypes()).join(QLatin1Char('|')));
}

} // namespace

void setupExport(CommandLine &line)
{
    line.addOption(
        {QStringLiteral("format"), formatHelp(), QStringLiteral("F")}, CommandLine::Required);
    line.addOption({QStringLiteral("node"),
        QStringLiteral("Export the page of one node: 1 for the first in document order."),
        QStringLiteral("N")});
    // defaults is read only so the help can show the default chapter shift. Title1's default of
    // "%s" is given as the option's own default value, so value("title1") returns it when the flag
    // is absent.
    const kelp::AssemblyOptions defaults;
    line.addOption({QStringLiteral("title1"),
        QStringLiteral("First title line of every node in the document RTF (default \"%1\").")
            .arg(QStringLiteral("%s")),
        QStringLiteral("TEXT"), QStringLiteral("%s")});
    line.addOption({QStringLiteral("title2"),
        QStringLiteral("When not empty, every node gets a line with its chapter number and "
                       "caption (default empty)."),
        QStringLiteral("TEXT")});
    line.addOption({QStringLiteral("title3"), QStringLiteral("Third title line (default empty)."),
        QStringLiteral("TEXT")});
    line.addOption({QStringLiteral("chapter-shift"),
        QStringLiteral("Shifts the chapter numbers of nodes whose parent has none (default %1).")
            .arg(defaults.chapterNumberAdjust),
        QStringLiteral("N")});
    line.addOption({QStringLiteral("no-page-break"),
        QStringLiteral("Do not start every node but the first on a new page.")});
    line.addOption({QStringLiteral("no-cut"),
        QStringLiteral("Keep the text after \"//=\" in the page paragraphs.")});
    line.addArgument(QStringLiteral("DOC"), QStringLiteral("The document to read."));
    line.addArgument(QStringLiteral("OUT"),
        QStringLiteral("The file to write (for the site, its name names the site's folder)."));
}

int runExport(const CommandLine &line)
{
    const QStringList rest = line.arguments();
    const QString &docPath = rest[0];
    const QString &outPath = rest[1];
    const QString format = line.value(QStringLiteral("format"));
    const bool onePage = line.isSet(QStringLiteral("node"));
    const std::vector<kelp::ExportType> &types
        = onePage ? kelp::pageExportTypes() : kelp::documentExportTypes();
    // A negative index means the name is not in the table that --node selected.
    const int typeIndex = kelp::exportTypeIndex(types, format);
    if (typeIndex < 0) {
        // Looks the name up in the other table, so the message can say which flag to change. For
        // example, a document format given together with --node gets "drop --node", and a page
        // format given without it gets "give --node N".
        const bool otherMode
            = kelp::exportTypeIndex(
                  onePage ? kelp::documentExportTypes() : kelp::pageExportTypes(), format)
            >= 0;
        if (otherMode)
            return line.usageError(onePage
                    ? QStringLiteral("--format %1 exports the whole document: drop --node")
                          .arg(format)
                    : QStringLiteral("--format %1 exports one page: give --node N").arg(format));
        return line.usageError(QStringLiteral("unknown format: ") + format);
    }
    // number stays 0 unless --node is set. parseNumber turns down 0, negatives and anything that
    // is not a whole number.
    qint64 number = 0;
    if (onePage
        && !parseNumber(
            line.value(QStringLiteral("node")), 1, std::numeric_limits<qint64>::max(), &number))
        return line.usageError(QStringLiteral("--node needs a node number from 1"));

    kelp::ExportContext context;
    kelp::AssemblyOptions &o = context.assembly;
    o.chapterTitle1 = line.value(QStringLiteral("title1"));
    o.chapterTitle2 = line.value(QStringLiteral("title2"));
    o.chapterTitle3 = line.value(QStringLiteral("title3"));
    // Without --chapter-shift, the AssemblyOptions default is kept. A given value must lie within
    // the int range, so the cast below keeps every digit.
    if (line.isSet(QStringLiteral("chapter-shift"))) {
        qint64 shift = 0;
        if (!parseNumber(line.value(QStringLiteral("chapter-shift")),
                std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &shift))
            return line.usageError(QStringLiteral("--chapter-shift needs a whole number"));
        o.chapterNumberAdjust = int(shift);
    }
    // Both flags are negative, so page breaks and cutting at "//=" stay on unless switched off.
    o.pageBreakPerNode = !line.isSet(QStringLiteral("no-page-break"));
    o.cutAtMarker = !line.isSet(QStringLiteral("no-cut"));
    // The path is made absolute. The title is the file name up to its last dot, so "notes.kpa"
    // gives "notes".
    context.documentPath = QFileInfo(docPath).absoluteFilePath();
    context.documentTitle = QFileInfo(docPath).completeBaseName();

    ToolPrompts prompts;
    kelp::DocumentModel model;
    if (const int rc = openDocument(model, docPath, prompts); rc != Success)
        return rc;

    kelp::ExportResult result;
    if (onePage) {
        const kelp::TreeNode *node = nullptr;
        // findNode returns its own exit code when the number is past the last node.
        if (const int rc = findNode(model, docPath, number, &node); rc != Success)
            return rc;
        // The page as the editor would hold it.
        QTextDocument page;
        // The page is only read and exported, so no undo history is kept for it.
        page.setUndoRedoEnabled(false);
        page.setDefaultFont(context.pageFont); // the editor's default font
        // The node's stored lines are joined with CR LF into one byte string before loading.
        kelp::richtext::loadPageBytes(page, node->data().content.join("\r\n"));
        // For a page export, both titles become the node's caption, replacing the file's base name
        // set above.
        context.documentTitle = model.caption(node);
        context.pageTitle = model.caption(node);
        context.model = &model;
        result = kelp::runPageExport(typeIndex, page, outPath, context);
    } else {
        result = kelp::runDocumentExport(typeIndex, model, outPath, context);
    }
    if (!result.ok())
        return failure(result.error);
    return Success;
}

} // namespace kelptool

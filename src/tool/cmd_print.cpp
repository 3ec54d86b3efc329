/*
 * Prints a document, or one node's page, to a PDF. setupPrint declares options named by shared
 * string constants. runPrint first validates the numbers, then builds PageSettings from the print
 * values that AppliedSettings reads from the settings file, and overrides each value given on the
 * command line. After the document is opened, either one node's page is loaded or the whole
 * document is assembled into a single QTextDocument. The model is then cleared, form feeds are
 * converted, and writePdf writes the file and returns the page count.
 */
#include "core/export/documentassembly.h"
#include "core/model/documentmodel.h"
#include "core/page/pagecontent.h"
#include "core/print/pdfoutput.h"
#include "core/settings/appliedsettings.h"
#include "core/settings/settingsview.h"
#include "core/system/fontsubstitutions.h"
#include "tool/commandline.h"
#include "tool/commands.h"
#include "tool/documentload.h"

#include <QFileInfo>
#include <QTextDocument>

#include <limits>

namespace kelptool {

namespace {

// Option names used both by setupPrint and by runPrint, so the declaration and every lookup use
// the same string.
const QString kPdf = QStringLiteral("pdf");
const QString kNode = QStringLiteral("node");
const QString kSettings = QStringLiteral("settings");
const QString kMargin = QStringLiteral("margin");
const QString kHeader = QStringLiteral("header");
const QString kFooter = QStringLiteral("footer");
const QString kAdjust = QStringLiteral("page-adjust");
const QString kNoPageBreaks = QStringLiteral("no-page-breaks");
const QString kNoCut = QStringLiteral("no-cut");

} // namespace

void setupPrint(CommandLine &line)
{
    line.addOption(
        {kPdf, QStringLiteral("The PDF file to write (replaced when all pages are written)."),
            QStringLiteral("OUT")},
        CommandLine::Required);
    line.addOption({kNode,
        QStringLiteral("Print only the page of node N (1 for the first in document order), as "
                       "page print does: no titles, chapter numbers or cuts."),
        QStringLiteral("N")});
    line.addOption({kSettings,
        QStringLiteral("The settings file whose print values to use (default: Kelpwood.ini in "
                       "the program folder)."),
        QStringLiteral("INI")});
    line.addOption({kMargin, QStringLiteral("All four margins, in inches."), QStringLiteral("IN")});
    line.addOption(
        {kHeader, QStringLiteral("The header line (%P% page number)."), QStringLiteral("TEXT")});
    line.addOption({kFooter, QStringLiteral("The footer line (%P% page number, %PT% page count)."),
        QStringLiteral("TEXT")});
    line.addOption(
        {kAdjust, QStringLiteral("Subtracted from every page number."), QStringLiteral("N")});
    line.addOption({kNoPageBreaks,
        QStringLiteral(
            "Whole document: no page break before each node (ノードごとに改ページ off).")});
    line.addOption({kNoCut,
        QStringLiteral("Whole document: keep the text after \"//=\" (//=以降印字しない off).")});
    line.addArgument(QStringLiteral("DOC"), QStringLiteral("The document to print."));
}

int runPrint(const CommandLine &line)
{
    // DOC is a required argument, so after a successful parse the list has a first element.
    const QString docPath = line.arguments().constFirst();
    const QString out = line.value(kPdf);

    qint64 number = 0;
    // number stays 0 without --node, and a value of 0 selects whole-document printing below.
    if (line.isSet(kNode)
        && !parseNumber(line.value(kNode), 1, std::numeric_limits<qint64>::max(), &number))
        return line.usageError(QStringLiteral("--node must be a node number from 1"));
    qint64 adjust = 0;
    // The adjust is limited to half the int range on either side, so the int cast below keeps its
    // value.
    if (line.isSet(kAdjust)
        && !parseNumber(line.value(kAdjust), std::numeric_limits<int>::min() / 2,
            std::numeric_limits<int>::max() / 2, &adjust))
        return line.usageError(QStringLiteral("--page-adjust must be a whole number"));
    double margin = 0;
    if (line.isSet(kMargin)) {
        bool ok = false;
        margin = line.value(kMargin).toDouble(&ok);
        // A value that does not parse as a number, or lies outside 0 to 100 inclusive, is a usage
        // error.
        if (!ok || margin < 0 || margin > 100)
            return line.usageError(QStringLiteral("--margin must be a number of inches from 0"));
    }

    // The print values as the program applies them, "%F%" standing for the document.
    const kelp::SettingsView view
        = line.isSet(kSettings) ? kelp::SettingsView(line.value(kSettings)) : kelp::SettingsView();
    const QString fullPath = QFileInfo(docPath).absoluteFilePath();
    const kelp::AppliedSettings applied = kelp::AppliedSettings::read(view, fullPath);
    // Each command-line value replaces only the field it names; the other fields keep the settings
    // file's values.
    kelp::print::PageSettings settings = kelp::print::PageSettings::from(applied.print);
    if (line.isSet(kMargin))
        settings.margins = {margin, margin, margin, margin};
    if (line.isSet(kHeader))
        settings.headerText = kelp::replaceFileMacro(line.value(kHeader), fullPath);
    if (line.isSet(kFooter))
        settings.footerText = kelp::replaceFileMacro(line.value(kFooter), fullPath);
    if (line.isSet(kAdjust))
        settings.pageNumberAdjust = int(adjust);

    ToolPrompts prompts;
    kelp::DocumentModel model;
    if (const int rc = openDocument(model, docPath, prompts); rc != Success)
        return rc;

    kelp::installFontSubstitutions();
    QTextDocument text;
    if (number > 0) {
        const kelp::TreeNode *node = nullptr;
        if (const int rc = findNode(model, docPath, number, &node); rc != Success)
            return rc;
        // The bytes are copied out before model.clear(), because the node belongs to the model.
        QByteArray bytes = node->data().content.toPageBytes();
        model.clear();
        kelp::richtext::loadPageBytes(text, bytes);
    } else {
        // As document printing does at program start: a page break before every node and
        // the pages cut at "//=", unless told otherwise.
        const kelp::AssemblyOptions options = kelp::AssemblyOptions::fromSettings(
            applied, !line.isSet(kNoPageBreaks), !line.isSet(kNoCut));
        kelp::assembleDocument(model, options, text);
        model.clear();
    }
    // Runs in both branches, on the page or the assembled document alike.
    kelp::print::PrintLayout::convertFormFeeds(text);

    const kelp::print::PdfResult result = kelp::print::writePdf(text, settings, out);
    if (!result.ok)
        return failure(result.error);
    // The success line names the PDF and the page count that writePdf reported.
    printOut(QStringLiteral("%1: %2 pages\n").arg(out).arg(result.pages));
    return Success;
}

} // namespace kelptool

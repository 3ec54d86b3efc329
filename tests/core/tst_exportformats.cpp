/*
 * Tests the export type tables shown in the save dialogs and the dispatch of an export by type
 * index. exportFilterString joins each type as a label and pattern pair separated by "|".
 * exportNameFilters gives the same types in Qt's "label (patterns)" form. exportTypeIndex finds a
 * type by its key and gives -1 when the key is absent. runPageExport and runDocumentExport choose
 * the format from the index alone, whatever the file name says.
 */
#include "exportfixture.h"

#include "core/export/exportformats.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"

#include <QTemporaryDir>

using namespace kelp;

TEST(ExportFormats, TheDialogsListTheirTypesWithFiltersAndExtensions)
{
    EXPECT_EQ(exportFilterString(pageExportTypes()),
        QStringLiteral("テキストファイル(*.txt)|*.txt|リッチテキストファイル(*.rtf)|*.rtf|"
                       "HTMLファイル(*.htm;*.html)|*.htm;*.html"));
    EXPECT_EQ(exportFilterString(documentExportTypes()),
        QStringLiteral("テキストファイル(*.txt)|*.txt|階層化テキストファイル(*.txt)|*.txt|"
                       "リッチテキストファイル(*.rtf)|*.rtf|HTMLファイル(*.htm;*.html)|*.htm;*."
                       "html|OPML(*.opml)|*.opml"));
    QStringList suffixes;
    for (const ExportType &t : documentExportTypes())
        suffixes << t.suffix;
    EXPECT_EQ(suffixes, (QStringList {"txt", "txt", "rtf", "htm", "opml"}));
    // The ";"-separated patterns of the HTML type become a space-separated list in the Qt name
    // filter.
    EXPECT_EQ(exportNameFilters(pageExportTypes()).last(),
        QStringLiteral("HTMLファイル(*.htm;*.html) (*.htm *.html)"));
    // The "outline" type sits at index 1 of the document list and is absent from the page list, so
    // the lookup there gives -1.
    EXPECT_EQ(exportTypeIndex(documentExportTypes(), QStringLiteral("outline")), 1);
    EXPECT_EQ(exportTypeIndex(pageExportTypes(), QStringLiteral("outline")), -1);
}

TEST(ExportFormats, TheTypeChosenNotTheExtensionDecidesTheFormat)
{
    QTemporaryDir dir;
    QTextDocument page;
    richtext::readRtf(page, kelptest::rtfPage({"memo"}));
    const QString memo = dir.filePath(QStringLiteral("memo.txt"));
    // The second page type is RTF.
    ASSERT_TRUE(runPageExport(1, page, memo, ExportContext()).ok());
    EXPECT_EQ(kelptest::readAll(memo), richtext::writeRtf(page));
    ASSERT_TRUE(runPageExport(0, page, memo, ExportContext()).ok());
    EXPECT_EQ(kelptest::readAll(memo), QByteArray("memo"));

    DocumentModel model;
    kelptest::buildSmallTree(model);
    const QString out = dir.filePath(QStringLiteral("doc.rtf"));
    const struct
    {
        int type;
        const char *starts;
    } cases[] = {{0, "\x81\xa1\x41\r\n"}, {1, ".A\r\n"}, {2, "{\\rtf1"}, {4, "<?xml"}};
    for (const auto &k : cases) {
        ASSERT_TRUE(runDocumentExport(k.type, model, out, ExportContext()).ok()) << k.type;
        EXPECT_TRUE(kelptest::readAll(out).startsWith(k.starts)) << k.type;
    }
}

TEST(ExportFormats, ATypeNotBuiltOrUnknownSaysSoAndWritesNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.htm"));
    QTextDocument page;
    DocumentModel model;
    // Types 2 and 3 may succeed, in which case they are skipped, but any failure must carry a
    // message. Index 9 and index -1 lie outside the tables.
    for (const ExportResult &r : {runPageExport(2, page, out, ExportContext()),
             runDocumentExport(3, model, out, ExportContext()),
             runDocumentExport(9, model, out, ExportContext()),
             runPageExport(-1, page, out, ExportContext())}) {
        if (r.ok())
            continue; // a later build has the format
        EXPECT_EQ(r.status, ExportResult::Status::Failed);
        EXPECT_FALSE(r.error.isEmpty());
    }
    // Index 9 must always fail, and no run here may leave the output file behind.
    EXPECT_EQ(
        runDocumentExport(9, model, out, ExportContext()).status, ExportResult::Status::Failed);
    EXPECT_FALSE(QFile::exists(out));
}

/*
 * Exports a three-node document to RTF and has a headless LibreOffice convert it into UTF-8 text
 * inside a temporary folder. The text is then normalised and compared line by line. The expected
 * lines include the title "%s" written literally and the numbered captions. They include page one
 * without its "//=" note and the second page's Latin, bold and code-page text. They end with the
 * plain-text third page.
 */
#include "exportfixture.h"

#include "core/export/rtfexport.h"
#include "core/page/pagecontent.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

using namespace kelp;
using kelptest::addNode;
using kelptest::rtfPage;

// LibreOffice, a reader we did not write, finds every line of the document RTF: titles,
// Japanese text in several faces, page links, the pages after the page breaks, and not the
// notes after "//=".
TEST(ExportLibreOffice, ReadsAllTheTextOfTheDocumentRtf)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The test is skipped, not failed, when no soffice executable is on the PATH.
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/setup.sh installs it "
                        "with KELP_OFFICE_DEPS=1";
    DocumentModel model;
    TreeNode *a = addNode(model, nullptr, "第一章",
        rtfPage({"日本語の本文 //= 内緒のメモ", "<nlink>リンク先</nlink>を見る", ""}));
    // This page is written as Windows writes one: code page 932 escapes in the font table and
    // text, a colour table, and a centred paragraph.
    addNode(model, a, "節",
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
        "Arial;}{\\f1\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be"
        "\\'92\\'a9;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n\\viewkind4"
        "\\uc1\\pard\\f0\\fs24 Latin \\b bold\\b0  \\cf1\\f1\\'96\\'be\\'92\\'a9"
        "\\cf0\\par\r\n\\pard\\qc\\f0 centred\\par\r\n}\r\n");
    addNode(model, nullptr, "plain", "plain text page");
    AssemblyOptions o;
    o.chapterTitle1 = QStringLiteral("%s");
    o.chapterTitle2 = QStringLiteral("x");

    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("doc.rtf"));
    ASSERT_TRUE(exportDocumentRtf(model, rtf, o).ok());
    QProcess office;
    office.setWorkingDirectory(dir.path());
    // -env:UserInstallation places the LibreOffice user profile in the temporary folder, so the
    // run neither uses nor locks the user's own profile.
    office.start(soffice,
        {QStringLiteral("-env:UserInstallation=")
                + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
            QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(),
            rtf});
    // The conversion is given up to two minutes. A hang fails the test instead of blocking the
    // run.
    ASSERT_TRUE(office.waitForFinished(120000)) << "LibreOffice did not finish";
    const QByteArray out = kelptest::readAll(dir.filePath(QStringLiteral("doc.txt")));
    ASSERT_FALSE(out.isEmpty()) << office.readAllStandardError().toStdString();
    QString text = QString::fromUtf8(out);
    // LibreOffice may start the UTF-8 text with a byte order mark and end lines with CR LF. The
    // mark is dropped, line ends become LF and trailing empty lines are removed, so only the
    // content is compared.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    EXPECT_EQ(lines,
        (QStringList {"%s", "1:第一章", "", "日本語の本文 ", "<nlink>リンク先</nlink>を見る", "",
            "", "%s", "1-1:節", "", "Latin bold 明朝", "centred", "", "%s", "2:plain", "",
            "plain text page"}));
}

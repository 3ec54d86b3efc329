// Prints through the real print system: a QPrinter on the cups-pdf queue that
// scripts/start-cups.sh adds, and the PDF that cups-pdf writes, read back with poppler.

#include "core/print/pdfoutput.h"
#include "core/print/printlayout.h"
#include "core/system/fontsubstitutions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

#include <gtest/gtest.h>

namespace {

const QString kQueue = QStringLiteral("KelpPDF");

QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// cups-pdf writes into the job owner's ~/PDF, or its folder for anonymous jobs.
QString findOutput(const QString &title)
{
    const QStringList folders = {QDir::homePath() + QStringLiteral("/PDF"),
        QStringLiteral("/var/spool/cups-pdf/ANONYMOUS"),
        QStringLiteral("/var/spool/cups-pdf/") + qEnvironmentVariable("USER")};
    for (const QString &folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList(
            {title + QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        if (!files.isEmpty())
            return files.constFirst().absoluteFilePath();
    }
    return QString();
}

// The rectangle that holds every dark pixel.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// How much ink each band of 6 pixel columns of the box holds, in the rows of the first
// text line (the top 30 rows of the box). Bands, because Ghostscript draws the glyphs
// again a little bolder.
QList<double> columnInk(const QImage &image, const QRect &box)
{
    constexpr int band = 6;
    QList<double> ink(box.width() / band + 1, 0.0);
    for (int x = 0; x < box.width(); ++x) {
        for (int y = box.top(); y < std::min(box.top() + 30, box.bottom() + 1); ++y)
            ink[x / band] += 255 - qGray(image.pixel(box.left() + x, y));
    }
    return ink;
}

double correlation(const QList<double> &a, const QList<double> &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    if (n < 2)
        return 0;
    double ma = 0, mb = 0;
    for (qsizetype i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (qsizetype i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// One page of a PDF as a grey image at 100 dpi (poppler's pdftoppm).
QImage raster(const QString &pdf, int page, const QString &prefix)
{
    const QString number = QString::number(page);
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), QStringLiteral("-f"),
            number, QStringLiteral("-l"), number, QStringLiteral("-singlefile"),
            QStringLiteral("-png"), pdf, prefix});
    QImage image(prefix + QStringLiteral(".png"));
    QFile::remove(prefix + QStringLiteral(".png"));
    return image;
}

} // namespace

TEST(CupsPrint, TwoPagesReachTheQueueWithTheirJapaneseText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "CUPS or poppler-utils missing (KELP_PRINT_DEPS=1 scripts/setup.sh)";
    if (!run(QStringLiteral("lpstat"), {QStringLiteral("-r")})
             .contains(QLatin1String("is running")))
        GTEST_SKIP() << "the CUPS scheduler is not running (scripts/start-cups.sh)";
    if (!QPrinterInfo::availablePrinterNames().contains(kQueue))
        GTEST_SKIP() << "no queue " << kQueue.toStdString() << " (scripts/start-cups.sh)";

    kelp::installFontSubstitutions();
    QTextDocument text;
    text.setDefaultFont(QFont(QStringLiteral("ＭＳ 明朝"), 12));
    QTextCursor c(&text);
    c.insertText(QStringLiteral("一枚目の本文です。"));
    c.insertBlock();
    c.insertText(QString(QChar(0x0C)));
    c.insertBlock();
    c.insertText(QStringLiteral("二枚目の本文です。"));
    kelp::print::PrintLayout::convertFormFeeds(text);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    const QString title = QStringLiteral("kelpcups%1").arg(QDateTime::currentMSecsSinceEpoch());
    printer.setDocName(title);
    printer.setResolution(600);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));

    kelp::print::PageSettings settings;
    settings.footerText = QStringLiteral("頁 %P% / %PT%");
    kelp::print::PrintLayout layout(text);
    ASSERT_TRUE(layout.setup(kelp::print::PrintDevice::of(printer), &printer, settings));
    ASSERT_EQ(layout.pageCount(), 2);
    ASSERT_TRUE(layout.print(printer, kelp::print::printOrder(1, 2, 1, true)));

    QString pdf;
    QElapsedTimer waited;
    waited.start();
    while (pdf.isEmpty() && waited.elapsed() < 60000) {
        QTest::qWait(250);
        pdf = findOutput(title);
    }
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote no file for job " << title.toStdString();
    // cups-pdf may still be writing it.
    QTest::qWait(500);

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))))
        << info.toStdString();
    // cups-pdf distils the job through PostScript and Ghostscript, which keeps the glyphs
    // but not their Unicode values, so the Japanese text is checked by its looks: each page
    // as printed against the same page written straight to PDF.
    QTemporaryDir dir;
    const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
    const kelp::print::PdfResult written
        = kelp::print::writePdf(text, settings, direct, kelp::print::PrintDevice::of(printer));
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    for (int page = 1; page <= 2; ++page) {
        const QImage expected = raster(direct, page, dir.filePath(QStringLiteral("e")));
        const QImage printed = raster(pdf, page, dir.filePath(QStringLiteral("p")));
        ASSERT_FALSE(expected.isNull());
        ASSERT_EQ(printed.size(), expected.size()) << "page " << page;
        // The print path may shift the page by a pixel or two and draws the glyphs again
        // (Ghostscript), so the pages are compared by their ink: the same box, and the ink
        // of each line of text (pixel rows) and of each column strongly correlated. A glyph
        // that went missing or came out as another one breaks the column profile.
        const QRect e = inkBox(expected);
        const QRect p = inkBox(printed);
        EXPECT_LE(std::abs(e.width() - p.width()), 3) << "page " << page;
        EXPECT_LE(std::abs(e.height() - p.height()), 3) << "page " << page;
        EXPECT_LE((e.topLeft() - p.topLeft()).manhattanLength(), 12) << "page " << page;
        EXPECT_GT(correlation(columnInk(expected, e), columnInk(printed, p)), 0.85)
            << "page " << page;
    }
    // And the printed pages are not the same page twice.
    EXPECT_NE(raster(pdf, 1, dir.filePath(QStringLiteral("a"))),
        raster(pdf, 2, dir.filePath(QStringLiteral("b"))));
    if (!::testing::Test::HasFailure())
        QFile::remove(pdf);
}

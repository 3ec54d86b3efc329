/*
 * Writes a text document as a PDF through a QSaveFile, so the target file changes only on a
 * successful commit. The PDF page is sized in points from the device's pixel paper. The print
 * layout is set up on the writer and prints every page once, in order, with the caller's progress
 * able to stop it. Each failure or cancel discards the partial file and returns early.
 */
#include "core/print/pdfoutput.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace kelp::print {

PdfResult writePdf(QTextDocument &text, const PageSettings &settings, const QString &path,
    const PrintDevice &device, const std::function<bool(int done, int total)> &progress)
{
    PdfResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("%1 に書き込めません: %2").arg(path, file.errorString());
        return result;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(device.dpiY);
        writer.setCreator(QStringLiteral("Kelpwood"));
        writer.setTitle(QFileInfo(path).completeBaseName());
        // Pixels become points at 72 per inch: 4958 px at 600 dpi gives 4958 × 72 / 600 ≈ 594.96
        // pt.
        const QPageSize paper(QSizeF(device.paper.width() * 72.0 / device.dpiX,
                                  device.paper.height() * 72.0 / device.dpiY),
            QPageSize::Point, QString(), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(
            paper, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point, QMarginsF()));
        useWholePaper(writer);

        PrintLayout layout(text);
        // The writer goes at the end of this block: the text must not keep it as its
        // layout device.
        struct Release
        {
            QTextDocument &text;
            ~Release() { text.documentLayout()->setPaintDevice(nullptr); }
        } release {text};
        if (!layout.setup(device, &writer, settings)) {
            result.error = layout.error();
            file.cancelWriting();
            return result;
        }
        if (layout.pageCount() == 0) {
            result.error = QStringLiteral("印刷するページがありません（本文が空です）。");
            file.cancelWriting();
            return result;
        }
        bool stopped = false;
        // Remembers whether the caller stopped the run, so a false result from print is reported
        // as a cancel with no error text.
        const auto watch = [&](int done, int total) {
            stopped = progress && !progress(done, total);
            return !stopped;
        };
        if (!layout.print(writer, printOrder(1, layout.pageCount(), 1, true), watch)) {
            result.cancelled = stopped;
            if (!stopped)
                result.error = QStringLiteral("%1 に PDF を書けませんでした。").arg(path);
            file.cancelWriting();
            return result;
        }
        result.pages = layout.pageCount();
    }
    // Committed only after the writer's block has closed; a failed commit leaves ok false and
    // reports the file error.
    if (!file.commit()) {
        result.error = QStringLiteral("%1 に書き込めません: %2").arg(path, file.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace kelp::print

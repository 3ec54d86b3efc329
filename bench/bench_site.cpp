// HTML site export of the 10,000-node, 100 MB generated document, beside a baseline
// measured in the same run: loading every page into a scratch document, which the export
// must do too. Time and peak memory (VmHWM, reset before each step) are printed, never
// asserted.
//   bench_site [NODES] [PAGE_BYTES] [FOLDER]      (default 10000 10000, a temporary folder)
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include "core/export/pagehtml.h"
#include "core/export/siteexport.h"
#include "core/export/sitetemplates.h"
#include "core/model/documentmodel.h"
#include "tool/generator.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// CPU seconds of the whole process (all threads): on a busy machine the wall time says
// more about the neighbours than about the export.
double cpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Peak resident memory since the last reset, in MB.
double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    kelptool::GeneratorOptions options;
    options.nodes = argc > 1 ? std::atoi(argv[1]) : 10000;
    options.pageBytes = argc > 2 ? std::atoll(argv[2]) : 10000;
    options.depth = 6;
    kelp::DocumentModel model;
    kelptool::generateDocument(model, options);
    qint64 bytes = 0;
    for (const kelp::TreeNode *n = model.firstNode(); n; n = model.nextNode(n))
        bytes += n->data().content.byteSize() + 2 * n->data().content.size();
    const QFont font(QStringLiteral("ＭＳ ゴシック"), 10);
    resetPeak();
    std::printf("document: %d nodes, %.1f MB of pages, %.0f MB resident\n", model.nodeCount(),
        bytes / 1048576.0, peakMb());

    resetPeak();
    QElapsedTimer t;
    t.start();
    double cpu = cpuSeconds();
    qint64 characters = 0;
    for (const kelp::TreeNode *n = model.firstNode(); n; n = model.nextNode(n)) {
        QTextDocument doc;
        kelp::html::loadWorkingCopy(doc, n->data().content.toPageBytes(), font);
        characters += doc.characterCount();
    }
    std::printf("baseline, load every page:  %6.2f s (%6.2f s CPU), peak %4.0f MB (%lld "
                "characters)\n",
        seconds(t), cpuSeconds() - cpu, peakMb(), static_cast<long long>(characters));

    QTemporaryDir temporary;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporary.path();
    QDir().mkpath(folder);
    kelp::html::installSiteTemplates(folder);
    kelp::html::SiteExportOptions site;
    site.templateFolder = folder;
    site.defaultFont = font;
    qint64 reports = 0;
    site.progress = [&](qint64, qint64) {
        ++reports;
        return true;
    };
    resetPeak();
    t.restart();
    cpu = cpuSeconds();
    const kelp::html::SiteExportResult r
        = kelp::html::exportSite(model, folder + QStringLiteral("/site.htm"), site);
    const double exportSeconds = seconds(t);
    const double exportCpu = cpuSeconds() - cpu;
    qint64 written = 0;
    const QFileInfoList files = QDir(r.siteFolder).entryInfoList(QDir::Files);
    for (const QFileInfo &f : files)
        written += f.size();
    std::printf("site export:                %6.2f s (%6.2f s CPU), peak %4.0f MB (%d pages, %lld "
                "files, %.1f MB written, %lld progress reports)%s%s\n",
        exportSeconds, exportCpu, peakMb(), r.pages, static_cast<long long>(files.size()),
        written / 1048576.0, static_cast<long long>(reports),
        r.ok ? "" : " FAILED: ", r.ok ? "" : r.error.toLocal8Bit().constData());
    return r.ok ? 0 : 1;
}

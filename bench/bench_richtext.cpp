// The rich text engine on real pages: reading RTF into QTextDocument, writing it back,
// plain-text extraction, in MB/s of RTF; and a 1 MB page loaded and written, in ms.
// Inputs: the files named in KELP_BENCH_RTF (separated by ':'), else the largest file of
// the shared corpus; and always generated pages of 10 MB and 1 MB (the document
// generator's rich edit style). Figures are printed, never asserted.
#include "core/model/documentmodel.h"
#include "core/page/linklookup.h"
#include "core/page/pagecontent.h"
#include "core/page/textfind.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"
#include "tool/generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct Input
{
    std::string name;
    QByteArray rtf;
};

QByteArray generatedPage(qint64 bytes)
{
    kelp::DocumentModel model;
    kelptool::GeneratorOptions options;
    options.nodes = 1;
    options.pageBytes = bytes;
    options.seed = 11;
    kelptool::generateDocument(model, options);
    QByteArray page;
    for (const QByteArray &line : model.firstNode()->data().content)
        page.append(line).append("\r\n");
    return page;
}

QString largestCorpusFile()
{
    const QDir dir(QStringLiteral(KELP_SHARED_CORPUS "/rtf"));
    const QFileInfoList files
        = dir.entryInfoList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Size);
    return files.isEmpty() ? QString() : files.first().filePath();
}

std::vector<Input> inputs()
{
    std::vector<Input> list;
    QStringList paths
        = qEnvironmentVariable("KELP_BENCH_RTF").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (paths.isEmpty() && !largestCorpusFile().isEmpty())
        paths.append(largestCorpusFile());
    for (const QString &path : paths) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            list.push_back({QFileInfo(path).fileName().toStdString(), f.readAll()});
    }
    list.push_back({"generated-10MB", generatedPage(10 * 1024 * 1024)});
    return list;
}

void setRate(benchmark::State &state, qint64 bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = double(bytes) / (1024 * 1024);
}

void read(benchmark::State &state, const QByteArray &rtf)
{
    for (auto _ : state) {
        QTextDocument doc;
        kelp::richtext::readRtf(doc, rtf);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    setRate(state, rtf.size());
}

// Rated by the RTF that is written.
void write(benchmark::State &state, const QByteArray &rtf)
{
    QTextDocument doc;
    kelp::richtext::readRtf(doc, rtf);
    qint64 written = 0;
    for (auto _ : state) {
        const QByteArray out = kelp::richtext::writeRtf(doc);
        written = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    setRate(state, written);
}

// Bytes to text, as `unrtf --text` and `pandoc -t plain` do it; rated by the RTF read.
void extract(benchmark::State &state, const QByteArray &rtf)
{
    for (auto _ : state) {
        QTextDocument doc;
        kelp::richtext::readRtf(doc, rtf);
        const QByteArray text = kelp::richtext::plainTextCp932(doc);
        benchmark::DoNotOptimize(text.data());
    }
    setRate(state, rtf.size());
}

// Plain text of a page already loaded (the text exports of a shown page).
void plainOnly(benchmark::State &state, const QByteArray &rtf)
{
    QTextDocument doc;
    kelp::richtext::readRtf(doc, rtf);
    for (auto _ : state) {
        const QByteArray text = kelp::richtext::plainTextCp932(doc);
        benchmark::DoNotOptimize(text.data());
    }
    setRate(state, rtf.size());
}

// A search that finds nothing walks the whole page: the worst case of find.
void findMissing(benchmark::State &state, const QByteArray &rtf)
{
    QTextDocument doc;
    kelp::richtext::readRtf(doc, rtf);
    const QString what = QStringLiteral("見つからない語");
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelp::richtext::findText(doc, what, 0, -1, {true, false, false}));
        benchmark::DoNotOptimize(kelp::richtext::findText(
            doc, what, doc.characterCount() - 1, -1, {false, false, true}));
    }
    state.counters["chars"] = doc.characterCount();
}

// The link lookup that runs on every mouse move, at the end of the page.
void linkAtEnd(benchmark::State &state, const QByteArray &rtf)
{
    QTextDocument doc;
    kelp::richtext::readRtf(doc, rtf);
    for (auto _ : state)
        benchmark::DoNotOptimize(kelp::richtext::linkAt(doc, doc.characterCount() - 2).found);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    static const std::vector<Input> files = inputs();
    for (const Input &in : files) {
        const QByteArray *rtf = &in.rtf;
        benchmark::RegisterBenchmark(("read/" + in.name).c_str(), [rtf](benchmark::State &s) {
            read(s, *rtf);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("write/" + in.name).c_str(), [rtf](benchmark::State &s) {
            write(s, *rtf);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("extract/" + in.name).c_str(), [rtf](benchmark::State &s) {
            extract(s, *rtf);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("plaintext/" + in.name).c_str(), [rtf](benchmark::State &s) {
            plainOnly(s, *rtf);
        })->Unit(benchmark::kMillisecond);
    }
    static const QByteArray page10MB = files.back().rtf;
    benchmark::RegisterBenchmark("find-missing-word-10MB", [](benchmark::State &s) {
        findMissing(s, page10MB);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("link-lookup-10MB", [](benchmark::State &s) {
        linkAtEnd(s, page10MB);
    })->Unit(benchmark::kMicrosecond);
    // The editor's budget: a 1 MB page loaded and written back, each under 100 ms.
    static const QByteArray page1MB = generatedPage(1024 * 1024);
    benchmark::RegisterBenchmark("load-1MB-page", [](benchmark::State &s) {
        read(s, page1MB);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("write-1MB-page", [](benchmark::State &s) {
        write(s, page1MB);
    })->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

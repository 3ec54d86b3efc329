// Writing a large generated page as RTF: the time a save of a big page spends in the
// writer. Figures are printed, never asserted.
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfoList>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A page of about `bytes` CP932 bytes of text: Japanese paragraphs with some Latin words,
// bold and coloured runs and a change of face now and then, as a long diary page has.
std::unique_ptr<QTextDocument> generatedPage(qsizetype bytes)
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor c(doc.get());
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("ＭＳ ゴシック")});
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red = plain;
    red.setForeground(QColor(200, 0, 0));
    QTextCharFormat latin;
    latin.setFontFamilies({QStringLiteral("Arial")});
    latin.setFontPointSize(11);
    const QString japanese
        = QStringLiteral("今日は朝から雨が降っていたので、図書館で資料を読んだ。");
    const QString english = QStringLiteral(" Outline notes {v2} \\ draft ");
    qsizetype written = 0;
    int n = 0;
    c.beginEditBlock();
    while (written < bytes) {
        c.insertText(japanese, plain);
        c.insertText(english, (n % 5 == 0) ? latin : plain);
        c.insertText(japanese.left(8), (n % 3 == 0) ? bold : (n % 7 == 0 ? red : plain));
        c.insertBlock();
        written += japanese.size() * 2 + english.size() + 16 + 2;
        ++n;
    }
    c.endEditBlock();
    return doc;
}

void writePage(benchmark::State &state)
{
    const auto doc = generatedPage(state.range(0) << 20);
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray rtf = kelp::richtext::writeRtf(*doc);
        size = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(state.range(0) << 20));
    state.counters["rtf_MB"] = double(size) / (1 << 20);
}
BENCHMARK(writePage)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The largest file of the shared corpus of foreign RTF, read once and written again.
void writeLargestCorpusFile(benchmark::State &state)
{
    const QDir dir(QStringLiteral(KELP_SHARED_CORPUS "/rtf"));
    const QFileInfoList files
        = dir.entryInfoList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Size);
    if (files.isEmpty()) {
        state.SkipWithError("no corpus");
        return;
    }
    QFile file(files.constFirst().absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("corpus file unreadable");
        return;
    }
    const QByteArray bytes = file.readAll();
    QTextDocument doc;
    kelp::richtext::readRtf(doc, bytes);
    for (auto _ : state) {
        const QByteArray rtf = kelp::richtext::writeRtf(doc);
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.SetLabel(files.constFirst().fileName().toStdString());
}
BENCHMARK(writeLargestCorpusFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

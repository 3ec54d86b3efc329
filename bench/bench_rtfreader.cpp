// RTF reader throughput: the largest file of the shared corpus and generated pages in the
// style of the Windows rich edit control (CP932 text as \'xx pairs, a format change every
// few words, one paragraph per line), 1 MB and 10 MB. Figures in MB/s of RTF read into a
// QTextDocument, rows per second for tables of growing length, and cells per second for
// wide tables and one very long row beside the same number of short paragraphs read in the
// same run (the baseline: a cell should cost about what a paragraph does); nothing is
// asserted.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include "core/rtf/rtfreader.h"
#include "core/system/cp932.h"

namespace {

QByteArray generatedPage(qsizetype size)
{
    QByteArray page
        = "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl"
          "{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}"
          "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
          "\\viewkind4\\uc1\\pard\\lang1041\\f0\\fs20 ";
    const QByteArray japanese
        = kelp::cp932::fromUnicode(QStringLiteral("日本語のテキストと漢字かな交じり文、句読点。"));
    QByteArray escaped;
    for (const char c : japanese)
        escaped += "\\'" + QByteArray::number(static_cast<unsigned char>(c), 16);
    int line = 0;
    while (page.size() < size) {
        page += escaped + " plain words {\\b bold} \\cf1 red\\cf0  " + escaped;
        if (++line % 3 == 0)
            page += "\\f1 Latin text in Arial\\f0 ";
        page += "\\par\r\n";
    }
    return page + "}\r\n";
}

// A table of `rows` rows of three cells, each row defined anew as word processors write it.
// With `merged`, each row's first two cells are one.
QByteArray tablePage(int rows, bool merged = false)
{
    QByteArray page = "{\\rtf1\\ansi ";
    for (int i = 0; i < rows; ++i) {
        page += merged ? "\\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\cellx6000"
                       : "\\trowd\\trgaph108\\cellx2000\\cellx4000\\cellx6000";
        page += "\\intbl row " + QByteArray::number(i) + "\\cell b\\cell {\\b c}\\cell\\row\r\n";
    }
    return page + "}\r\n";
}

// `rows` rows of `columns` cells each, every cell holding a few characters.
QByteArray cellsPage(int rows, int columns)
{
    QByteArray page = "{\\rtf1\\ansi ";
    for (int r = 0; r < rows; ++r) {
        page += "\\trowd\\trgaph108";
        for (int c = 0; c < columns; ++c)
            page += "\\cellx" + QByteArray::number((c + 1) * 100);
        page += "\r\n";
        for (int c = 0; c < columns; ++c)
            page += "\\intbl c" + QByteArray::number(c) + "\\cell";
        page += "\\row\r\n";
    }
    return page + "\\pard after\\par}\r\n";
}

// The baseline: as many paragraphs as `cellsPage` has cells, with the same text.
QByteArray paragraphsPage(int count)
{
    QByteArray page = "{\\rtf1\\ansi ";
    for (int i = 0; i < count; ++i)
        page += "c" + QByteArray::number(i % 64) + "\\par\r\n";
    return page + "}\r\n";
}

void readPage(benchmark::State &state, const QByteArray &page)
{
    for (auto _ : state) {
        QTextDocument doc;
        kelp::richtext::readRtf(doc, page);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}

void BM_ReadLargestCorpusFile(benchmark::State &state)
{
    QFile f(QStringLiteral(
        KELP_SHARED_CORPUS "/rtf/striprtf__BVWGT_20241227_W258_2227269_1_00_01.rtf"));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("corpus file not found");
        return;
    }
    readPage(state, f.readAll());
}

void BM_ReadGenerated1MB(benchmark::State &state)
{
    readPage(state, generatedPage(1 << 20));
}

void BM_ReadGenerated10MB(benchmark::State &state)
{
    readPage(state, generatedPage(10 << 20));
}

// Rows read per second stay the same as tables grow when reading is linear.
void BM_ReadTableRows(benchmark::State &state)
{
    readPage(state, tablePage(int(state.range(0))));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadMergedTableRows(benchmark::State &state)
{
    readPage(state, tablePage(int(state.range(0)), true));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Items are cells (paragraphs for the baseline): cells per second stay near paragraphs per
// second, and stay the same as the table grows.
void BM_ReadParagraphsBaseline(benchmark::State &state)
{
    readPage(state, paragraphsPage(int(state.range(0))));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadTable64Columns(benchmark::State &state)
{
    const int rows = int(state.range(0)) / 64;
    readPage(state, cellsPage(rows, 64));
    state.SetItemsProcessed(state.iterations() * rows * 64);
}

void BM_ReadOneLongRow(benchmark::State &state)
{
    readPage(state, cellsPage(1, int(state.range(0))));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ReadLargestCorpusFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGenerated1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGenerated10MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadTableRows)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_ReadMergedTableRows)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_ReadParagraphsBaseline)->Arg(64000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadTable64Columns)
    ->Arg(16000)
    ->Arg(64000)
    ->Arg(256000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ReadOneLongRow)->Arg(8000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

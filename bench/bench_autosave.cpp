// What an autosave of the 100 MB generated document (10,000 nodes) costs the window: the
// snapshot taken on the window's thread, beside the baseline of writing the whole
// document there (what a save does, and what an autosave without a snapshot would do).
// The writing of the snapshot itself runs on its own thread. Figures are printed, never
// asserted.
#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"
#include "core/session/recovery.h"
#include "tool/generator.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

kelp::DocumentModel &document()
{
    static kelp::DocumentModel model;
    if (!model.firstNode()) {
        kelptool::GeneratorOptions options;
        options.nodes = 10000;
        options.pageBytes = 10000;
        kelptool::generateDocument(model, options);
        model.setFocusedNode(model.firstNode());
    }
    return model;
}

void SnapshotOnTheWindowThread(benchmark::State &state)
{
    kelp::DocumentModel &model = document();
    for (auto _ : state) {
        auto copy = kelp::recovery::snapshot(model);
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        copy.reset(); // freed after the write, on the window's thread too
        state.ResumeTiming();
    }
}
BENCHMARK(SnapshotOnTheWindowThread)->Unit(benchmark::kMillisecond);

void FreeingTheSnapshot(benchmark::State &state)
{
    kelp::DocumentModel &model = document();
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = kelp::recovery::snapshot(model);
        state.ResumeTiming();
        copy.reset();
    }
}
BENCHMARK(FreeingTheSnapshot)->Unit(benchmark::kMillisecond);

void BaselineWholeWriteOnTheWindowThread(benchmark::State &state)
{
    kelp::DocumentModel &model = document();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.kpa"));
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(kelp::writeDocument(model, path, &error));
    }
}
BENCHMARK(BaselineWholeWriteOnTheWindowThread)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

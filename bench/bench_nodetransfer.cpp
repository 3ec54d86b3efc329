// Node transfer and merge on generated documents: copy and paste of a subtree of 5,000
// nodes with 50 MB of pages (node stream written, put on the clipboard, read back into
// new nodes), and the merge of 1,000 pages into one. Each sits beside a baseline of the
// same run: a plain copy of the stream's bytes, and one read and write of a page as
// large as the merged one. Figures are printed, never asserted.
#include "core/kpa/nodestream.h"
#include "core/kpa/nodetransfer.h"
#include "core/model/documentmodel.h"
#include "core/page/pagecontent.h"
#include "core/rtf/rtfwriter.h"
#include "core/session/mergesplit.h"
#include "tool/generator.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace kelp;

// One top-level node holding the whole generated document below it.
void generateSubtree(DocumentModel &model, int nodes, qint64 pageBytes)
{
    kelptool::GeneratorOptions options;
    options.nodes = nodes;
    options.pageBytes = pageBytes;
    options.seed = 5;
    kelptool::generateDocument(model, options);
    TreeNode *root = model.insertNode(model.firstNode(), AttachMode::InsertBefore);
    while (model.topLevelCount() > 1)
        model.moveNode(model.topLevelNode(1), root, MoveMode::LastChild);
}

qint64 streamBytes(DocumentModel &model)
{
    return nodestream::write(model, {model.firstNode()}).size();
}

void copySubtree(benchmark::State &state)
{
    DocumentModel model;
    generateSubtree(model, 5000, 10000);
    NodeTransfer transfer(model);
    model.selectOnly(model.firstNode());
    for (auto _ : state)
        transfer.copy();
    state.counters["nodes"] = model.nodeCount();
    state.counters["MB"] = double(streamBytes(model)) / 1e6;
}

void pasteSubtree(benchmark::State &state)
{
    DocumentModel source;
    generateSubtree(source, 5000, 10000);
    NodeTransfer from(source);
    source.selectOnly(source.firstNode());
    from.copy();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<DocumentModel>();
        NodeTransfer transfer(*target);
        target->setFocusedNode(target->addChild(nullptr));
        target->selectOnly(target->firstNode());
        transfer.copy(); // paste is offered while a copy of this tree is pending
        source.selectOnly(source.firstNode());
        from.copy();
        state.ResumeTiming();
        const NodeTransfer::Result r = transfer.paste();
        benchmark::DoNotOptimize(r.nodesAdded);
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
}

void baselineByteCopy(benchmark::State &state)
{
    DocumentModel model;
    generateSubtree(model, 5000, 10000);
    const QByteArray stream = nodestream::write(model, {model.firstNode()});
    QByteArray copy(stream.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(copy.data(), stream.constData(), size_t(stream.size()));
        benchmark::DoNotOptimize(copy.data());
    }
}

void mergeThousand(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DocumentModel model;
        kelptool::GeneratorOptions options;
        options.nodes = 1000;
        options.pageBytes = 2000;
        options.depth = 1;
        options.seed = 9;
        kelptool::generateDocument(model, options);
        QList<const kelp::PageLines *> pages;
        for (const TreeNode *n : model.documentOrder())
            pages.append(&n->data().content);
        state.ResumeTiming();
        const QList<QByteArray> merged = mergesplit::joinPages(pages);
        benchmark::DoNotOptimize(merged.size());
    }
}

void baselineOneLargePage(benchmark::State &state)
{
    DocumentModel model;
    kelptool::GeneratorOptions options;
    options.nodes = 1;
    options.pageBytes = 2000 * 1000;
    options.seed = 9;
    kelptool::generateDocument(model, options);
    QByteArray page;
    for (const QByteArray &line : model.firstNode()->data().content)
        page.append(line).append("\r\n");
    for (auto _ : state) {
        QTextDocument doc;
        richtext::loadPageBytes(doc, page);
        benchmark::DoNotOptimize(richtext::writeRtf(doc).size());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("copy-5000-nodes-50MB", copySubtree)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("paste-5000-nodes-50MB", pasteSubtree)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("baseline-memcpy-of-the-stream", baselineByteCopy)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("merge-1000-pages", mergeThousand)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("baseline-read-write-one-2MB-page", baselineOneLargePage)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

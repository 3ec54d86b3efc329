// Whole-document find on the 10,000-node, 100 MB generated document: the plain walk that
// loads every page into a scratch document beside the fast find that scans the stored
// pages first, for a text in no page and one in the last node only; then replace all of a
// word in a 1 MB page beside a plain search of the same page. Figures are printed, never
// asserted.
//   bench_find [NODES] [PAGE_BYTES]      (default 10000 10000)
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include "core/model/documentmodel.h"
#include "core/page/documentfind.h"
#include "core/page/pagecontent.h"
#include "core/page/textreplace.h"
#include "tool/generator.h"

#include <cstdio>

namespace {

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

struct Timed
{
    double seconds = 0;
    kelp::DocumentFind::Hit hit;
};

Timed timeFind(const kelp::DocumentModel &model, const QString &what, kelp::DocumentFind::Mode mode,
    kelp::PageTextCache *cache = nullptr)
{
    kelp::DocumentFind find(model, cache);
    QElapsedTimer t;
    t.start();
    Timed out;
    out.hit = find.find(model.firstNode(), what, {}, {}, mode);
    out.seconds = seconds(t);
    return out;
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
    std::printf("document: %d nodes, %.1f MB of pages\n", model.nodeCount(), bytes / 1048576.0);

    // The last node gets a word of its own.
    QList<kelp::TreeNode *> order = model.documentOrder();
    kelp::TreeNode *last = order.constLast();
    QList<QByteArray> lastPage = last->data().content;
    lastPage.insert(lastPage.size() - 1, QByteArrayLiteral("\\par zebraquagga\\par"));
    last->data().content = lastPage;

    const QString texts[] = {QStringLiteral("in no page at all"), QStringLiteral("zebraquagga")};
    const char *labels[] = {"miss over the whole document", "hit in the last node only"};
    // The fast find three ways: scanning every page without a cache; the window's first
    // search, which fills the cache of scanned texts; a later search served from it.
    for (int i = 0; i < 2; ++i) {
        const Timed walk = timeFind(model, texts[i], kelp::DocumentFind::Mode::LoadEvery);
        const Timed scan = timeFind(model, texts[i], kelp::DocumentFind::Mode::Scan);
        kelp::PageTextCache cache;
        const Timed first = timeFind(model, texts[i], kelp::DocumentFind::Mode::Scan, &cache);
        const Timed again = timeFind(model, texts[i], kelp::DocumentFind::Mode::Scan, &cache);
        const bool same = walk.hit.node == scan.hit.node && walk.hit.position == scan.hit.position
            && walk.hit.node == again.hit.node && walk.hit.position == again.hit.position;
        std::printf("%s:\n  walk (load every page) %7.2f s\n  fast, scan only        %7.3f s "
                    "(%.1fx)\n  fast, filling cache    %7.3f s\n  fast, cached texts     "
                    "%7.3f s (%.1fx)\n  same hit: %s\n",
            labels[i], walk.seconds, scan.seconds, walk.seconds / qMax(scan.seconds, 1e-9),
            first.seconds, again.seconds, walk.seconds / qMax(again.seconds, 1e-9),
            same ? "yes" : "NO");
    }

    // Replace all in a 1 MB page (UTF-16 in the editor, half a million characters): every
    // "plain" of short lines, against one search of the page for a missing word.
    QTextDocument doc;
    QTextCursor fill(&doc);
    const QString line = QStringLiteral("plain text and plain words, 日本語のテキスト\n");
    QString text;
    while (text.size() < (1 << 20) / 2)
        text += line;
    fill.insertText(text);
    QElapsedTimer t;
    t.start();
    const auto none = kelp::DocumentFind::findAll(doc, u"zebraquagga", {});
    const double searchSeconds = seconds(t);
    QTextCursor cursor(&doc);
    t.restart();
    const int n = kelp::richtext::replaceAll(cursor, u"plain", u"simple", {true, false, false});
    const double replaceSeconds = seconds(t);
    std::printf("replace all in a %.1f MB page (%d characters): %d replacements in %.3f s | one "
                "search of the page %.3f s (%lld hits)\n",
        doc.characterCount() * 2 / 1048576.0, doc.characterCount(), n, replaceSeconds,
        searchSeconds, static_cast<long long>(none.size()));
    return 0;
}

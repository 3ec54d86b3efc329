// Moving the focus between two nodes with large pages through the real main window:
// storing the page being left (when it changed) and showing the next one. Also typing one
// character into such a page. Prints medians in milliseconds; asserts nothing.
//   bench_gui_pageswitch DOCUMENT [ROUNDS]   (the document's first two nodes are used)

#include "core/model/documentmodel.h"
#include "core/page/pagecontent.h"
#include "core/session/documentsession.h"
#include "gui/editor/editorform.h"
#include "gui/editor/kelprichedit.h"
#include "gui/mainform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void typeOneCharacter(QWidget *editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("KELPWOOD_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_gui_pageswitch DOCUMENT [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 10;

    kelp::gui::TMainForm form({QString::fromLocal8Bit(argv[1])});
    form.show();
    QCoreApplication::processEvents();
    kelp::DocumentModel &model = form.model();
    const QList<kelp::TreeNode *> nodes = model.documentOrder();
    if (nodes.size() < 2) {
        std::fprintf(stderr, "the document needs two nodes\n");
        return 2;
    }
    kelp::TreeNode *a = nodes[0];
    kelp::TreeNode *b = nodes[1];
    auto *editor = form.editorForm()->editor();

    std::vector<double> handlers;
    // Each switch is timed up to the moment the new page is laid out and painted.
    auto timedSwitch = [&](kelp::TreeNode *to) {
        QElapsedTimer t;
        t.start();
        model.setFocusedNode(to);
        handlers.push_back(double(t.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
        return double(t.nsecsElapsed()) / 1e6;
    };

    std::vector<double> unchanged, changed, typing;
    model.setFocusedNode(a);
    QCoreApplication::processEvents();
    for (int i = 0; i < rounds; ++i) {
        unchanged.push_back(timedSwitch(i % 2 ? a : b));
    }
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        typeOneCharacter(editor);
        QCoreApplication::processEvents();
        typing.push_back(double(t.nsecsElapsed()) / 1e6);
        changed.push_back(timedSwitch(model.focusedNode() == a ? b : a));
    }
    // Where a show spends its time: emptying the editor, reading the page into it, and
    // laying it out and painting it.
    std::vector<double> clearing, loading, painting, detachedLoading;
    for (int i = 0; i < rounds; ++i) {
        const kelp::TreeNode *n = i % 2 ? a : b;
        QByteArray bytes;
        for (const QByteArray &line : n->data().content)
            bytes.append(line).append("\r\n");
        QElapsedTimer t;
        t.start();
        editor->clearPage();
        clearing.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        editor->loadPage(bytes);
        loading.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        QCoreApplication::processEvents();
        painting.push_back(double(t.nsecsElapsed()) / 1e6);
        QTextDocument detached;
        t.restart();
        kelp::richtext::loadPageBytes(detached, bytes);
        detachedLoading.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    auto pageBytes = [](const kelp::TreeNode *n) {
        qint64 bytes = 0;
        for (const QByteArray &line : n->data().content)
            bytes += line.size() + 2;
        return static_cast<long long>(bytes);
    };
    std::printf("pages: %lld and %lld bytes, %d rounds\n", pageBytes(a), pageBytes(b), rounds);
    std::printf("focus change, page unchanged (show only):   median %8.1f ms\n", median(unchanged));
    std::printf("focus change, page changed (store + show):  median %8.1f ms\n", median(changed));
    std::printf("  of a focus change: the two focus handlers %.1f ms\n", median(handlers));
    std::printf("typing one character into the page:         median %8.1f ms\n", median(typing));
    std::printf(
        "  of a show: clear %.1f ms, read into the editor %.1f ms, layout and paint %.1f ms\n",
        median(clearing), median(loading), median(painting));
    std::printf("  reading the same page into a document no view shows: %.1f ms\n",
        median(detachedLoading));
    // Leave without the save question.
    form.session().clearModified();
    return 0;
}

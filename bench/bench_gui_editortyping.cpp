// Typing into a large page: one key press in a 1 MB page, with the repaint it causes,
// the selection-change work (ruler, caret panel) and, in the second case, the layout
// marks switched on.
#include "core/rtf/rtfwriter.h"
#include "gui/editor/editorform.h"
#include "gui/editor/kelprichedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// About 1 MB of CP932 text: Japanese and ASCII lines with tabs and full-width spaces.
QString megabytePage()
{
    const QString line = QString::fromUtf8(
        "海藻の森\tKelpwood は階層型のアウトラインエディタです。　各ノードにページがあります。 "
        "The quick brown fox jumps over the lazy dog.");
    QString page;
    int bytes = 0;
    for (int i = 0; bytes < 1024 * 1024; ++i) {
        page += line + QString::number(i) + QChar(QChar::ParagraphSeparator);
        bytes += 150;
    }
    return page;
}

struct Fixture
{
    kelp::gui::TEditorForm form;
    Fixture(bool marks, bool caretAtEnd)
    {
        form.resize(900, 700);
        form.show();
        kelp::gui::TKelpRichEdit *e = form.editor();
        e->clearPage();
        e->textCursor().insertText(megabytePage());
        e->clearUndoHistory();
        for (kelp::gui::TEditMark *m :
            {&e->editMarks().eofMark(), &e->editMarks().tabMark(), &e->editMarks().crlfMark(),
                &e->editMarks().lineMark(), &e->editMarks().spaceMark()})
            m->setEnabled(marks);
        const int at = caretAtEnd ? e->textLength() - 10 : e->textLength() / 2;
        e->setSelection(at, 0);
        e->ensureCursorVisible();
        e->setFocus();
        QApplication::processEvents();
    }
    void type()
    {
        kelp::gui::TKelpRichEdit *e = form.editor();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(e, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(e, &release);
        e->viewport()->repaint();
    }
};

void typeOneCharacter(benchmark::State &state)
{
    Fixture f(state.range(0) != 0, state.range(1) != 0);
    for (auto _ : state)
        f.type();
}

// The status bar's caret text at the end of the page, where the most lines lie above.
void caretPanelAtPageEnd(benchmark::State &state)
{
    Fixture f(false, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.form.caretPositionText());
}

// Showing a 1 MB page: what a focus change into a node with a large page costs the editor
// pane, selection-change work included.
void loadMegabytePage(benchmark::State &state)
{
    kelp::gui::TEditorForm form;
    form.resize(900, 700);
    form.show();
    QTextDocument source;
    source.setPlainText(megabytePage());
    const QByteArray rtf = kelp::richtext::writeRtf(source);
    for (auto _ : state) {
        form.editor()->clearPage();
        form.editor()->loadPage(rtf);
        form.editor()->setSelection(0, 0);
        QApplication::processEvents();
    }
    state.counters["bytes"] = double(rtf.size());
}

} // namespace

BENCHMARK(loadMegabytePage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(caretPanelAtPageEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(typeOneCharacter)
    ->ArgNames({"marks", "caretAtEnd"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

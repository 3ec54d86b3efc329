// Document print of a large document until the preview shows its first page: the
// assembly, the layout at the printer's resolution and the first paint of the page view,
// each timed. Prints figures; asserts nothing.
//   bench_gui_printpreview DOC [RUNS]

#include "core/export/documentassembly.h"
#include "core/kpa/kpareader.h"
#include "core/model/documentmodel.h"
#include "core/print/printlayout.h"
#include "core/settings/appliedsettings.h"
#include "core/system/fontsubstitutions.h"
#include "gui/print/pagepreview.h"
#include "gui/print/printpreviewform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextDocument>

#include <cstdio>

namespace {

// Notes the moment the page view has painted once.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_gui_printpreview DOC [RUNS]\n");
        return 2;
    }
    kelp::installFontSubstitutions();
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    kelp::DocumentModel model;
    const auto read = kelp::readDocument(
        model, QString::fromLocal8Bit(argv[1]), nullptr, kelp::AttachMode::NoPosition, false);
    (void)read;
    kelp::AppliedSettings applied;
    applied.print.chapterTitle1 = QStringLiteral("%s");
    applied.print.marginTop = applied.print.marginLeft = applied.print.marginRight
        = applied.print.marginBottom = 0.5;
    applied.print.footerText = QStringLiteral("Page %P%");
    const kelp::AssemblyOptions options = kelp::AssemblyOptions::fromSettings(applied, true, true);

    std::printf(
        "  %-6s %10s %10s %10s %10s %8s\n", "run", "assemble", "layout", "paint", "total", "pages");
    for (int run = 1; run <= runs; ++run) {
        QElapsedTimer total;
        total.start();
        kelp::gui::TPrintPreviewForm form;
        form.setPrintValues(applied.print);
        QElapsedTimer step;
        step.start();
        kelp::assembleDocument(model, options, form.previewEdit());
        kelp::print::PrintLayout::convertFormFeeds(form.previewEdit());
        const qint64 assembled = step.restart();
        form.setupPreview();
        const qint64 laidOut = step.restart();
        PaintWatch watch;
        form.previewControl()->viewport()->installEventFilter(&watch);
        form.show();
        while (!watch.painted)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const qint64 painted = step.restart();
        std::printf("  %-6d %8lld ms %7lld ms %7lld ms %7lld ms %8d\n", run, assembled, laidOut,
            painted, total.elapsed(), form.renderer().pageCount());
        form.previewControl()->viewport()->removeEventFilter(&watch);
    }
    return 0;
}

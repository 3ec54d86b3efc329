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
#include <QTextDocument>

#include <cstdio>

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

    // layout: setting up the first page; paint: drawing it; first page: from the start to
    // the page on screen; rest: laying out and counting the other pages after that.
    std::printf("  %-6s %11s %10s %10s %11s %11s %8s\n", "run", "assemble", "layout", "paint",
        "first page", "rest", "pages");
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
        qint64 painted = -1;
        qint64 firstPage = -1;
        const QMetaObject::Connection c
            = QObject::connect(form.previewControl(), &kelp::gui::PagePreview::painted, [&] {
                  if (painted < 0) {
                      painted = step.restart();
                      firstPage = total.elapsed();
                  }
              });
        form.show();
        while (painted < 0 || !form.renderer().isComplete())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QObject::disconnect(c);
        const qint64 rest = step.restart();
        std::printf("  %-6d %8lld ms %7lld ms %7lld ms %7lld ms %8lld ms %8d\n", run, assembled,
            laidOut, painted, firstPage, rest, form.renderer().pageCount());
    }
    return 0;
}

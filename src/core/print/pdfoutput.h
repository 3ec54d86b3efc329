#pragma once

#include "core/print/printlayout.h"

#include <QString>

#include <functional>

class QTextDocument;

namespace kelp::print {

struct PdfResult
{
    bool ok = false;
    int pages = 0;
    QString error; // why it failed, for the user; empty when cancelled
    bool cancelled = false;
};

// Writes the text as a PDF file, laid out and numbered as the printer would get it, on
// the page the device describes (A4 at 600 dpi when no printer is at hand). The fonts are
// embedded. The file is replaced only when all pages were written: a failure or a cancel
// (progress returning false) leaves an earlier file as it was. An empty text has no page
// and writes nothing.
PdfResult writePdf(QTextDocument &text, const PageSettings &settings, const QString &path,
    const PrintDevice &device = PrintDevice::a4(),
    const std::function<bool(int done, int total)> &progress = {});

} // namespace kelp::print

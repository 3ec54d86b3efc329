#pragma once

#include "core/export/exportfile.h"
#include "core/export/exportprogress.h"

class QIODevice;

namespace kelp {

class DocumentModel;

// The tree as an OPML 2.0 outline in UTF-8, for other outliners: one "outline" element per
// node, nested as the nodes are, its caption in "text" and its page's plain text (lines
// separated by LF) in "_note" when the page has any. Characters XML cannot carry (control
// characters other than tab and line ends) are left out.
ExportResult exportOpml(const DocumentModel &model, const QString &path, const QString &title,
    const ExportProgress &progress = {});
bool writeOpml(const DocumentModel &model, const QString &title, QIODevice &out,
    const ExportProgress &progress = {});

} // namespace kelp

#pragma once

#include "core/export/documentassembly.h"
#include "core/export/exportfile.h"

class QTextDocument;

namespace kelp {

class DocumentModel;

// The editor's page as an RTF file, as the editor writes it.
ExportResult exportPageRtf(const QTextDocument &page, const QString &path);

// The whole document assembled (titles, page breaks, cut notes) as one RTF file.
ExportResult exportDocumentRtf(const DocumentModel &model, const QString &path,
    const AssemblyOptions &options, const ExportProgress &progress = {});

} // namespace kelp

/*
 * Both RTF exports hand a writer to writeExportFile. A single page is serialized whole by writeRtf
 * and must be written in full, while the whole document goes through writeDocumentRtf with the
 * assembly options and progress callback.
 */
#include "core/export/rtfexport.h"

#include "core/rtf/rtfwriter.h"

#include <QIODevice>

namespace kelp {

ExportResult exportPageRtf(const QTextDocument &page, const QString &path)
{
    return writeExportFile(path, [&page](QIODevice &out) {
        const QByteArray rtf = richtext::writeRtf(page);
        return out.write(rtf) == rtf.size();
    });
}

ExportResult exportDocumentRtf(const DocumentModel &model, const QString &path,
    const AssemblyOptions &options, const ExportProgress &progress)
{
    return writeExportFile(
        path, [&](QIODevice &out) { return writeDocumentRtf(model, options, out, progress); });
}

} // namespace kelp

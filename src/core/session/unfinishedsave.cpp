#include "core/session/unfinishedsave.h"

#include "core/kpa/compression.h"
#include "core/kpa/kpareader.h"
#include "core/kpa/kpawriter.h"
#include "core/kpa/linesplit.h"
#include "core/system/atomicsavefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace kelp {

bool isCompleteDocument(const QByteArray &bytes, bool compressed)
{
    if (compressed) {
        // The stream's end and its checksum prove the whole document arrived.
        QByteArray text;
        QString error;
        return !bytes.isEmpty() && decompressText(bytes, &text, &error);
    }
    // The writer ends every document with a page's end at the top level, every line with
    // CR LF; a file cut anywhere else shows it.
    if (!(bytes.endsWith("</content>\r\n") || bytes.endsWith("</group>\r\n"))
        || bytes.contains('\0'))
        return false;
    qsizetype depth = 0;
    for (const QByteArrayView line : splitLines(bytes)) {
        if (line == QByteArrayView("<group>"))
            ++depth;
        else if (line == QByteArrayView("</group>"))
            --depth;
    }
    return depth == 0;
}

QString findUnfinishedSave(const QString &documentPath)
{
    const QFileInfo document(documentPath);
    if (!document.isFile())
        return QString();
    const QDateTime documentTime = document.lastModified();
    const QDir folder = document.absoluteDir();
    const QString name = document.fileName();
    QFileInfoList candidates;
    for (const QFileInfo &entry :
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time)) {
        if (AtomicSaveFile::isTemporaryNameFor(entry.fileName(), name)
            && entry.lastModified() > documentTime)
            candidates.append(entry);
    }
    // Newest first (QDir::Time), so the first complete one is the latest save.
    for (const QFileInfo &entry : candidates) {
        QByteArray bytes;
        QString error;
        if (readWholeFile(entry.absoluteFilePath(), &bytes, &error)
            && isCompleteDocument(bytes, isCompressedDocumentPath(documentPath)))
            return entry.absoluteFilePath();
    }
    return QString();
}

} // namespace kelp

#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace kelp {

class DocumentModel;

// True when a path names a compressed document: the extension ".kpz" exactly, in small
// letters. Any other spelling is plain tagged text.
bool isCompressedDocumentPath(const QString &path);
// ".kpa" or ".kpz" exactly: the files the document reader opens.
bool isDocumentPath(const QString &path);

// The tagged text of the whole tree, CR LF after every line.
QByteArray documentText(const DocumentModel &model);

// Writes the tagged text of the tree to a device, compressed as one zlib stream when
// asked. Returns false with *error set when the device refuses the bytes.
bool writeDocumentTo(
    const DocumentModel &model, QIODevice *device, bool compressed, QString *error);

// Writes the whole tree to path, compressed when the extension is exactly ".kpz". The
// bytes go to a temporary file in the same folder that replaces the document only when
// complete, so a crash or a full disk never leaves a truncated document. The caller has
// stored the editor's page and made the backup. Returns false with *error set on failure;
// the previous file is then untouched.
bool writeDocument(const DocumentModel &model, const QString &path, QString *error);

} // namespace kelp

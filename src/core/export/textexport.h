#pragma once

#include "core/export/exportfile.h"
#include "core/export/exportprogress.h"
#include "core/export/pagetext.h"

#include <QByteArray>

class QIODevice;
class QTextDocument;

namespace kelp {

class DocumentModel;
class PageLines;

// The text exports: Shift-JIS with CR LF line ends (after every line of the document
// texts; the page text ends as the editor writes it, without one after its last line).
//
// A page's text is the characters of its rich text without formatting, paragraphs on
// lines of their own; a page link stands as its tags and link text. Pictures and objects
// give nothing. An empty page gives one empty line.

// The page in the editor.
ExportResult exportPageText(const QTextDocument &page, const QString &path);

// Flat text: for every node in document order "■" and its caption, its page, an empty line.
ExportResult exportDocumentText(
    const DocumentModel &model, const QString &path, const ExportProgress &progress = {});

// Hierarchical text: for every node as many "." as its depth and its caption, then its
// page; the text import reads it back as the same tree.
ExportResult exportOutlineText(
    const DocumentModel &model, const QString &path, const ExportProgress &progress = {});

// The same texts written to a device; false when cancelled or when a write failed.
bool writeDocumentText(
    const DocumentModel &model, QIODevice &out, const ExportProgress &progress = {});
bool writeOutlineText(
    const DocumentModel &model, QIODevice &out, const ExportProgress &progress = {});

} // namespace kelp

#pragma once

#include "core/export/chapternumber.h"
#include "core/export/exportprogress.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class QTextCursor;
class QTextDocument;

namespace kelp {

struct AppliedSettings;
class DocumentModel;
class PageLines;
class TreeNode;

// What shapes the whole document as one rich text, for the document RTF and printing.
struct AssemblyOptions
{
    QString chapterTitle1, chapterTitle2, chapterTitle3; // PrnEtc Title1..3
    int chapterNumberAdjust = 0; // PrnEtc CStage
    bool pageBreakPerNode = true; // CheckBoxNewPage
    bool cutAtMarker = true; // CheckBoxSelLength
    static AssemblyOptions fromSettings(
        const AppliedSettings &s, bool pageBreakPerNode, bool cutAtMarker);
};

// Every node in document order: its title lines in the title format (Title1 as it is;
// when Title2 is set, the chapter number, ":" and the caption, or the caption alone for a
// node without number; Title3 as it is), an empty line, its page (cut at "//=" when
// asked), an empty line. With pageBreakPerNode every node but the first starts a new page.
//
// A page whose RTF is broken is taken in as far as it can be read; the assembly goes on.
// A cancel through progress stops it: the RTF is empty and assembleDocument gives false
// (the target then holds the nodes assembled so far).

// The whole document's RTF lines (CR LF separated bytes). Pages are read and written one
// at a time, so no rich text of the whole document is ever held.
QByteArray assembleDocumentRtf(
    const DocumentModel &model, const AssemblyOptions &o, const ExportProgress &progress = {});
// ... or loaded into a rich text buffer (print preview); the target's content is replaced.
bool assembleDocument(const DocumentModel &model, const AssemblyOptions &o, QTextDocument &target,
    const ExportProgress &progress = {});

// The same RTF written to a device, the head first: false when cancelled or when the
// device refused a write (see the device's state).
bool writeDocumentRtf(const DocumentModel &model, const AssemblyOptions &o, QIODevice &out,
    const ExportProgress &progress = {});

// The title lines' face, size and weight.
QString titleFontFamily();
inline constexpr int TitleFontPointSize = 12;

// The bytes of a page as the assembly reads them: every stored line followed by CR LF,
// each cut at "//=" first when cutAtMarker.
QByteArray pageBody(const PageLines &content, bool cutAtMarker);

} // namespace kelp

/*
 * Cuts the cursor's selection: returns it as RTF, then removes it from the document when there is
 * one.
 */
#include "core/richtext/rangetransfer.h"

#include "core/richtext/rtfwriter.h"

#include <QTextCursor>

namespace kelp::richtext {

QByteArray takeRange(QTextCursor &cursor)
{
    const QByteArray rtf = writeRtf(cursor);
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    return rtf;
}

} // namespace kelp::richtext

/*
 * Writes the selection as RTF before deleting it, so the returned RTF still holds the removed
 * text.
 */
#include "core/page/rangetransfer.h"

#include "core/rtf/rtfwriter.h"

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

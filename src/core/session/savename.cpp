/*
 * Derives the name Save As starts with and the window title from the current path. A document path
 * is proposed unchanged, with the filter of its extension. Otherwise the first caption, cleaned as
 * CP932 text, becomes the name.
 */
#include "core/session/savename.h"

#include "core/kpa/kpawriter.h"
#include "core/system/cp932.h"
#include "core/system/sjistext.h"

namespace kelp {

SaveProposal saveAsProposal(const QString &currentPath, const QByteArray &firstCaption)
{
    SaveProposal proposal;
    if (!currentPath.isEmpty() && isDocumentPath(currentPath)) {
        proposal.path = currentPath;
        proposal.filterIndex = isCompressedDocumentPath(currentPath) ? 1 : 0;
        return proposal;
    }
    // Matched as whole CP932 characters, so a trail byte equal to '\\' or '|' stays.
    QByteArray name = firstCaption;
    // Each listed byte is removed in turn, so "a/b:c" becomes "abc".
    for (const char c : QByteArrayView("/\\:*?\"<>|#{}%&~"))
        name = sjistext::replaceAll(name, QByteArrayView(&c, 1), QByteArrayView());
    name = sjistext::replaceAll(name, "..", ".");
    proposal.path = cp932::toUnicode(name);
    return proposal;
}

QString windowTitle(const QString &currentPath)
{
    return QStringLiteral("Kelpwood - ")
        + (currentPath.isEmpty() ? QStringLiteral("新規文書") : currentPath);
}

} // namespace kelp

/*
 * Names, allocates and places snapshot windows by slot number.
 */
#include "core/editor/snapshotslots.h"

namespace kelp::editor {

QString snapshotWindowName(int slot)
{
    return QLatin1String("FMTMP") + QString::number(slot);
}

int freeSnapshotSlot(const QStringList &existingWindowNames)
{
    for (int k = 0; k < SnapshotSlotCount; ++k) {
        // An existing window named fmtmp0 takes slot 0, since the match ignores case.
        if (!existingWindowNames.contains(snapshotWindowName(k), Qt::CaseInsensitive))
            return k;
    }
    return -1;
}

QPoint snapshotWindowPosition(int slot, const QRect &mainWindowFrame, int captionHeight)
{
    // Example: slot 0, frame left 100, width 800 and caption 20 gives (910, 20).
    return {mainWindowFrame.left() + mainWindowFrame.width() + (slot + 1) * 10,
        (slot + 1) * captionHeight};
}

QString snapshotLimitMessage()
{
    return QStringLiteral("*W:Form作成は") + QString::number(SnapshotSlotCount)
        + QStringLiteral("個までです");
}

} // namespace kelp::editor

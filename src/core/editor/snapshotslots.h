#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace kelp::editor {

// Page snapshot windows live in numbered slots; a slot is taken while a window named
// after it exists. Eleven slots, 0 to 10, and all eleven may be open: the limit message
// names the number actually enforced.
inline constexpr int SnapshotSlotCount = 11;

// "FMTMP" followed by the slot number.
QString snapshotWindowName(int slot);

// The lowest slot whose name matches (ignoring case) none of the given window names, or
// -1 when every slot is taken.
int freeSnapshotSlot(const QStringList &existingWindowNames);

// Top-left corner of the slot's window: right of the main window, stepped by 10 pixels
// and by one caption height per slot.
QPoint snapshotWindowPosition(int slot, const QRect &mainWindowFrame, int captionHeight);

// "*W:Form作成は11個までです".
QString snapshotLimitMessage();

} // namespace kelp::editor

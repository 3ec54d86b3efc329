/*
 * Checks the snapshot window slots: freeSnapshotSlot returns the lowest slot index whose window
 * name is absent from the given names, compared without case, or -1 when every slot is taken. It
 * also checks that the limit message counts the slots and that each window's position steps from
 * the main window's frame.
 */
#include "core/editor/snapshotslots.h"

#include <gtest/gtest.h>

using namespace kelp::editor;

TEST(SnapshotSlots, LowestFreeSlotIsTakenAndNamesCompareWithoutCase)
{
    EXPECT_EQ(freeSnapshotSlot({}), 0);
    // The mixed-case names fill slots 0 and 1, so 2 is the lowest free slot; slot 3 being taken
    // does not matter.
    EXPECT_EQ(freeSnapshotSlot({"MainForm", "FMTMP0", "fmtmp1", "FmTmP3"}), 2);
    // Names that only start like a slot's name do not take it.
    EXPECT_EQ(freeSnapshotSlot({"FMTMP00", "FMTMP"}), 0);
    QStringList all;
    for (int k = 0; k < SnapshotSlotCount; ++k)
        all << snapshotWindowName(k);
    EXPECT_EQ(freeSnapshotSlot(all), -1);
    all.removeAt(10);
    EXPECT_EQ(freeSnapshotSlot(all), 10);
}

TEST(SnapshotSlots, LimitMessageNamesTheEnforcedLimit)
{
    QStringList all;
    int opened = 0;
    while (freeSnapshotSlot(all) >= 0) {
        all << snapshotWindowName(freeSnapshotSlot(all));
        ++opened;
    }
    EXPECT_EQ(snapshotLimitMessage(),
        QStringLiteral("*W:Form作成は") + QString::number(opened) + QStringLiteral("個までです"));
    EXPECT_EQ(snapshotLimitMessage(), QStringLiteral("*W:Form作成は11個までです"));
}

TEST(SnapshotSlots, WindowsStepRightAndDownPerSlot)
{
    const QRect main(100, 50, 800, 600);
    // The expected x starts at 910 (100 + 800 + 10) and rises by 10 per slot; y is the step times
    // slot plus one, so slot 10 with a step of 20 lands at 220.
    EXPECT_EQ(snapshotWindowPosition(0, main, 23), QPoint(910, 23));
    EXPECT_EQ(snapshotWindowPosition(1, main, 23), QPoint(920, 46));
    EXPECT_EQ(snapshotWindowPosition(10, main, 20), QPoint(1010, 220));
}

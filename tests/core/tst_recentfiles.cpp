/*
 * Tests RecentFileList. Adding a file moves it to the top, and the list never holds more files
 * than the capacity given to the constructor. Loading and saving go through an IniView holding an
 * [MRU] section of MRUn keys. mergeFrom combines another copy's list into one just loaded, and
 * menuText builds menu labels with access keys.
 */
#include "testutil.h"

#include "core/session/recentfiles.h"
#include "core/settings/iniview.h"

using namespace kelp;

TEST(RecentFiles, AddKeepsOneEntryPerFileAtTheTopWithinCapacity)
{
    RecentFileList list(30);
    RecentFileList second(20);
    // Adding 31 files to lists of 30 and 20 drops the oldest ones, so f0 is gone from list and f30
    // leads it.
    for (int i = 0; i < 31; ++i) {
        list.add(QStringLiteral("/docs/f%1.kpa").arg(i));
        second.add(QStringLiteral("/docs/f%1.kpa").arg(i));
    }
    EXPECT_EQ(list.entries().size(), 30);
    EXPECT_EQ(second.entries().size(), 20);
    EXPECT_EQ(list.entries().first(), QString("/docs/f30.kpa"));
    EXPECT_EQ(list.entries().last(), QString("/docs/f1.kpa"));

    list.add("/docs/f5.kpa");
    // The "./" path names the file already present, so f5 stays a single entry at the top.
    list.add("/docs/./f5.kpa");
    EXPECT_EQ(list.entries().first(), QString("/docs/f5.kpa"));
    EXPECT_EQ(list.entries().count("/docs/f5.kpa"), 1);

    RecentFileList rel(5);
    rel.add("rel.kpa");
    EXPECT_TRUE(QFileInfo(rel.entries().first()).isAbsolute());
}

TEST(RecentFiles, FileFormAndTheMergeOfTwoCopies)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(RecentFileList::fileName());
    ASSERT_TRUE(kelptest::writeAll(
        path, "[MRU]\r\nMRU1=/a.kpa\r\nMRU2=\r\nMRU3=/b.kpa\r\nMRU25=/z.kpa\r\n\r\n"));

    // Copy one and copy two each opened files; both exit, one after the other.
    RecentFileList copyOne(30);
    copyOne.add("/one.kpa");
    RecentFileList copyTwo(30);
    copyTwo.add("/two-old.kpa");
    copyTwo.add("/two.kpa");
    // Each pass rereads the file before merging, so a copy that exits later keeps what an earlier
    // copy saved.
    for (const RecentFileList *mine : {&copyOne, &copyTwo}) {
        IniView file(path);
        file.load();
        // With a capacity of 20, loading leaves out MRU25, and the empty MRU2 gives no entry.
        RecentFileList work(20);
        work.load(file);
        work.mergeFrom(*mine);
        work.save(file);
        file.flush();
    }
    IniView file(path);
    file.load();
    RecentFileList result(20);
    result.load(file);
    EXPECT_EQ(result.entries(),
        (QStringList {"/two-old.kpa", "/two.kpa", "/one.kpa", "/a.kpa", "/b.kpa"}));
    // Saving rewrites MRU1 to MRU5 in order and leaves MRU25 where it stood, with its value. Keys
    // not yet in the file are added after it.
    EXPECT_EQ(kelptest::readAll(path),
        QByteArray(
            "[MRU]\r\nMRU1=/two-old.kpa\r\nMRU2=/two.kpa\r\nMRU3=/one.kpa\r\nMRU25=/z.kpa\r\n"
            "MRU4=/a.kpa\r\nMRU5=/b.kpa\r\n\r\n"));
}

TEST(RecentFiles, MenuTextAccessKeys)
{
    // Access keys run 1 to 9, then A to Z: index 9 gets A, index 34 gets Z, and index 35 gets
    // none. An & in the path is doubled so it shows as text.
    EXPECT_EQ(RecentFileList::menuText(0, "/a.kpa"), QString("&1 /a.kpa"));
    EXPECT_EQ(RecentFileList::menuText(9, "/a.kpa"), QString("&A /a.kpa"));
    EXPECT_EQ(RecentFileList::menuText(34, "/R&D.kpa"), QString("&Z /R&&D.kpa"));
    EXPECT_EQ(RecentFileList::menuText(35, "/a.kpa"), QString("/a.kpa"));
}

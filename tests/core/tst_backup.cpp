#include "testutil.h"

#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"
#include "core/session/backup.h"

#include <QDir>

using namespace kelp;

namespace {

// What a save does: the backup, then the new file.
bool save(const QString &path, const QByteArray &caption)
{
    DocumentModel m;
    m.addChild(nullptr)->data().caption = caption;
    makeBackup(path, true);
    QString error;
    return writeDocument(m, path, &error);
}

} // namespace

TEST(Backup, FirstSaveCreatesTheFolderEvenWithNothingToMove)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.kpa");
    EXPECT_TRUE(makeBackup(path, true).isEmpty());
    EXPECT_TRUE(QFileInfo(dir.filePath("Backup")).isDir());
}

TEST(Backup, DisabledMakesNoFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.kpa");
    ASSERT_TRUE(kelptest::writeAll(path, "v1"));
    EXPECT_TRUE(makeBackup(path, false).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Backup")));
}

TEST(Backup, ThreeSavesKeepTwoEarlierVersionsUnderFreeNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.kpa");
    ASSERT_TRUE(save(path, "one"));
    ASSERT_TRUE(save(path, "two"));
    ASSERT_TRUE(save(path, "three"));

    const QDir backup(dir.filePath("Backup"));
    EXPECT_EQ(backup.entryList(QDir::Files, QDir::Name), (QStringList {"doc (2).kpa", "doc.kpa"}));
    EXPECT_TRUE(kelptest::readAll(backup.filePath("doc.kpa")).startsWith("<chapter>one\r\n"));
    EXPECT_TRUE(kelptest::readAll(backup.filePath("doc (2).kpa")).startsWith("<chapter>two\r\n"));
    EXPECT_TRUE(kelptest::readAll(path).startsWith("<chapter>three\r\n"));
    // The document in place is a file of its own, not a second name of a backup.
    ASSERT_TRUE(kelptest::writeAll(backup.filePath("doc.kpa"), "changed"));
    EXPECT_TRUE(kelptest::readAll(path).startsWith("<chapter>three\r\n"));
}

TEST(Backup, DocumentReachedThroughALinkKeepsItsOldContent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    const QString target = dir.filePath("real/doc.kpa");
    const QString path = dir.filePath("doc.kpa");
    ASSERT_TRUE(save(target, "one"));
    ASSERT_TRUE(QFile::link(target, path));
    ASSERT_TRUE(save(path, "two"));

    const QString backup = dir.filePath("Backup/doc.kpa");
    EXPECT_FALSE(QFileInfo(backup).isSymLink());
    EXPECT_TRUE(kelptest::readAll(backup).startsWith("<chapter>one\r\n"));
    EXPECT_TRUE(QFileInfo(path).isSymLink()); // the link stays, its target is the new version
    EXPECT_TRUE(kelptest::readAll(target).startsWith("<chapter>two\r\n"));
}

TEST(Backup, NamesWithoutExtensionAndFailedSaves)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes");
    ASSERT_TRUE(kelptest::writeAll(path, "a"));
    EXPECT_EQ(QFileInfo(makeBackup(path, true)).fileName(), QString("notes"));
    // The same file again, as when the save after the first backup failed: it is kept
    // once, not piled up; a new version of the file gets the next name.
    EXPECT_EQ(QFileInfo(makeBackup(path, true)).fileName(), QString("notes"));
    ASSERT_TRUE(save(path, "b"));
    EXPECT_EQ(QFileInfo(makeBackup(path, true)).fileName(), QString("notes (2)"));
    EXPECT_EQ(
        QDir(dir.filePath("Backup")).entryList(QDir::Files), (QStringList {"notes", "notes (2)"}));

    // A Backup entry that is a file, not a folder: no backup, a reason for the warning,
    // and the save goes on.
    QTemporaryDir other;
    ASSERT_TRUE(kelptest::writeAll(other.filePath("Backup"), "in the way"));
    const QString doc = other.filePath("doc.kpa");
    ASSERT_TRUE(kelptest::writeAll(doc, "old"));
    QString problem;
    EXPECT_TRUE(makeBackup(doc, true, &problem).isEmpty());
    EXPECT_TRUE(problem.contains("Backup")) << problem.toStdString();
    EXPECT_TRUE(save(doc, "new"));
}

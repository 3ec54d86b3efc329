/*
 * Checks the plain save path of a document session: a changed document that is saved replaces its
 * file and leaves the earlier bytes in a Backup folder beside it, and a save that cannot write
 * reports exactly one error and keeps the document modified. Each test starts from a fixture that
 * writes Version1 to doc.kpa in a temporary folder, points KELPWOOD_HOME at another temporary
 * folder and opens the file, so every test begins unmodified and with a current path. The prompt
 * stub declines every question, records only errors, and hands savePath back from the save dialog.
 */
#include "byteseditor.h"
#include "testutil.h"

#include "core/model/documentmodel.h"
#include "core/page/pageeditor.h"
#include "core/session/documentprompts.h"
#include "core/session/documentsession.h"
#include "core/session/pagebinding.h"

#include <QDir>

using namespace kelp;

namespace {

using kelptest::BytesEditor;

class Prompts : public SessionPrompts, public DocumentPrompts
{
public:
    // Returned from the save dialog as it stands, so leaving it empty gives the session an empty
    // path.
    QString savePath;
    // Each message passed to showError, in order; the tests count them to see that one failed save
    // gives exactly one error.
    QStringList errors;

    Answer askSaveChanges() override { return Answer::No; }
    QString chooseSavePath(const SaveProposal &) override { return savePath; }
    void warnMissingDocument(const QString &) override { }
    void showError(const QString &message) override { errors << message; }
    bool restoreTree() override { return false; }
    bool askReadAsText(const QString &, const QString &) override { return false; }
    void warnFileNotFound(const QString &) override { }
    void warnIncompleteFile(const QString &) override { }
    void showWarning(const QString &) override { }
    bool askOverwriteChangedFile(const QString &) override { return false; }
    bool askOpenUnfinishedSave(const QString &, const QString &) override { return false; }
    bool askRestoreUnsaved(const QString &) override { return false; }
};

class DocumentSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kelpwood.ini lives in the program folder; an empty one leaves Backup on.
        qputenv("KELPWOOD_HOME", home.path().toLocal8Bit());
        path = dir.filePath(QStringLiteral("doc.kpa"));
        ASSERT_TRUE(kelptest::writeAll(path, Version1));
        // Opening before any change gives each test a current path, so save writes to doc.kpa
        // instead of asking for a name.
        ASSERT_TRUE(session.openDocument(path));
        ASSERT_FALSE(session.isModified());
    }
    void TearDown() override { qunsetenv("KELPWOOD_HOME"); }

    // Changes the first node's caption and checks that the change marks the session modified, so a
    // later save has something to write.
    void changeCaption(const char *caption)
    {
        model.setCaption(model.firstNode(), QString::fromLatin1(caption));
        ASSERT_TRUE(session.isModified());
    }

    // The exact bytes of the first version; the backup test compares the Backup copy against them
    // byte for byte.
    static constexpr const char *Version1
        = "<chapter>v1\r\n<attribute>-1,1,1\r\n<content>\r\n</content>\r\n";
    QTemporaryDir home;
    QTemporaryDir dir;
    QString path;
    DocumentModel model;
    BytesEditor editor;
    PageBinding binding {model, editor};
    Prompts prompts;
    DocumentSession session {model, editor, binding, prompts, prompts};
};

} // namespace

TEST_F(DocumentSaveTest, SaveReplacesTheDocumentAndKeepsThePreviousOneInBackup)
{
    changeCaption("v2");
    ASSERT_TRUE(session.save());
    EXPECT_FALSE(session.isModified());
    EXPECT_TRUE(kelptest::readAll(path).startsWith("<chapter>v2\r\n"));
    // The backup holds the version from before this save, under the document's own file name
    // inside a Backup folder next to it.
    EXPECT_EQ(kelptest::readAll(dir.filePath("Backup/doc.kpa")), QByteArray(Version1));
    // Nothing but the document and its backup folder: no temporary file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList {"Backup", "doc.kpa"}));
}

TEST_F(DocumentSaveTest, FailedSavesReportTheErrorAndStayModified)
{
    // Save over a document whose name has meanwhile become a folder: the write fails.
    changeCaption("v2");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("doc.kpa")));
    // The save must report false rather than drop the change.
    EXPECT_FALSE(session.save());
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(session.isModified());

    // Save As below a file, where no folder can be made: the document keeps its path.
    ASSERT_TRUE(kelptest::writeAll(dir.filePath(QStringLiteral("blocker")), "x"));
    prompts.savePath = dir.filePath(QStringLiteral("blocker/other.kpa"));
    EXPECT_FALSE(session.saveAs());
    // The count goes from 1 to 2: the failed Save As reports its own single error.
    EXPECT_EQ(prompts.errors.size(), 2);
    EXPECT_TRUE(session.isModified());
    // The path stays doc.kpa, not the target that failed, so a later Save still goes to the old
    // file.
    EXPECT_EQ(session.currentPath(), path);
}

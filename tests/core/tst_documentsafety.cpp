// The ways an open or a save could lose a document: a read that throws, a file cut
// short, a save that fails, a file another program rewrote, a save killed before its
// rename, a Backup that is no folder.

#include "byteseditor.h"
#include "testutil.h"

#include "core/kpa/compression.h"
#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"
#include "core/page/pageeditor.h"
#include "core/session/documentprompts.h"
#include "core/session/documentsession.h"
#include "core/session/pagebinding.h"
#include "core/session/recovery.h"
#include "core/session/unfinishedsave.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <QThread>

#include <csignal>
#include <ctime>
#include <functional>
#include <new>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>
#include <utime.h>

using namespace kelp;

namespace {

using kelptest::BytesEditor;

class Prompts : public SessionPrompts, public DocumentPrompts
{
public:
    QStringList log; // every question and message, in order
    QString savePath; // empty: the save dialog is cancelled
    bool overwriteChanged = false;
    bool openUnfinished = false;
    std::function<void()> duringRead; // runs when the reader asks for RestoreTree

    Answer askSaveChanges() override { return Answer::No; }
    QString chooseSavePath(const SaveProposal &) override
    {
        log << QStringLiteral("save dialog");
        return savePath;
    }
    void warnMissingDocument(const QString &) override { log << QStringLiteral("missing"); }
    void showError(const QString &message) override { log << QStringLiteral("error: ") + message; }
    void showWarning(const QString &message) override
    {
        log << QStringLiteral("warning: ") + message;
    }
    bool askOverwriteChangedFile(const QString &path) override
    {
        log << QStringLiteral("changed? ") + QFileInfo(path).fileName();
        return overwriteChanged;
    }
    bool askOpenUnfinishedSave(const QString &, const QString &leftover) override
    {
        log << QStringLiteral("unfinished? ") + QFileInfo(leftover).fileName();
        return openUnfinished;
    }
    bool restoreUnsaved = false;
    bool askRestoreUnsaved(const QString &path) override
    {
        log << QStringLiteral("restore? ") + QFileInfo(path).fileName();
        return restoreUnsaved;
    }
    bool restoreTree() override
    {
        if (duringRead)
            duringRead();
        return false;
    }
    bool askReadAsText(const QString &, const QString &) override { return false; }
    void warnFileNotFound(const QString &) override { log << QStringLiteral("not found"); }
    void warnIncompleteFile(const QString &path) override
    {
        log << QStringLiteral("incomplete ") + QFileInfo(path).fileName();
    }
};

QByteArray documentWith(const QByteArray &caption)
{
    return "<chapter>" + caption + "\r\n<attribute>-1,1,1\r\n<content>\r\n</content>\r\n";
}

void setModifiedTime(const QString &path, qint64 secondsFromNow)
{
    const QFileInfo info(path);
    struct utimbuf times
    {
    };
    times.actime = times.modtime = time(nullptr) + secondsFromNow;
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
}

// Writes past a size fail with EFBIG while it lives, the way a full disk fails them with
// ENOSPC: a failed save without a special file system.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit m_old
    {
    };
    void (*m_handler)(int) = nullptr;
};

class DocumentSafetyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("KELPWOOD_HOME", home.path().toLocal8Bit());
        session.resetDocument();
    }
    void TearDown() override { qunsetenv("KELPWOOD_HOME"); }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(kelptest::writeAll(p, bytes));
        return p;
    }
    void modify(const char *caption)
    {
        model.setCaption(model.firstNode(), QString::fromLatin1(caption));
    }

    QTemporaryDir home;
    QTemporaryDir dir;
    DocumentModel model;
    BytesEditor editor;
    PageBinding binding {model, editor};
    Prompts prompts;
    DocumentSession session {model, editor, binding, prompts, prompts};
};

} // namespace

TEST_F(DocumentSafetyTest, AnythingEscapingTheReaderLeavesTheDocumentUntitled)
{
    struct Case
    {
        const char *what;
        std::function<void()> thrower;
        QString message;
    };
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "error: メモリが不足しています。"},
        {"another exception", [] { throw std::runtime_error("broken"); }, "error: broken"},
        {"not an exception class", [] { throw 42; }, {}},
    };
    const QString a = write("A.kpa", documentWith("A"));
    const QString b = write("B.kpz", compressText(documentWith("B")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(session.openDocument(a));
        ASSERT_EQ(session.currentPath(), a);
        prompts.duringRead = c.thrower;
        prompts.log.clear();
        EXPECT_FALSE(session.openDocument(b));
        prompts.duringRead = nullptr;
        EXPECT_TRUE(session.currentPath().isEmpty());
        EXPECT_EQ(session.windowTitle(), QString("Kelpwood - 新規文書"));
        ASSERT_EQ(prompts.log.size(), 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompts.log.first(), c.message);
        }
        // The fresh document that replaces the failed one can only be saved under a new
        // name: Save asks for one and A.kpa stays whole.
        ASSERT_NE(model.firstNode(), nullptr);
        modify("new");
        prompts.log.clear();
        EXPECT_FALSE(session.save());
        EXPECT_EQ(prompts.log, QStringList({"save dialog"}));
        EXPECT_EQ(kelptest::readAll(a), documentWith("A"));
    }
}

TEST_F(DocumentSafetyTest, AFileCutShortOpensTitledWithOneWarning)
{
    // A NUL followed by more bytes: the document opens as far as it reads, keeps its
    // name (the user may want exactly that part) and says so once.
    const QString cut = write("cut.kpa", documentWith("one") + '\0' + "<chapter>lost\r\n");
    EXPECT_TRUE(session.openDocument(cut));
    EXPECT_EQ(prompts.log, QStringList({"incomplete cut.kpa"}));
    EXPECT_EQ(session.currentPath(), cut);
    EXPECT_EQ(model.caption(model.firstNode()), QString("one"));
    EXPECT_EQ(model.firstNode()->nextSibling(), nullptr);

    // A whole file opens without a word.
    prompts.log.clear();
    EXPECT_TRUE(session.openDocument(write("whole.kpa", documentWith("two"))));
    EXPECT_TRUE(prompts.log.isEmpty());
}

TEST_F(DocumentSafetyTest, AFailedSaveNamesTheFileAndTheReason)
{
    // The file-size limit makes the write fail with EFBIG the way a full disk fails with
    // ENOSPC; the reason must survive to the message.
    const QString path = write("doc.kpa", documentWith("v1"));
    ASSERT_TRUE(session.openDocument(path));
    model.firstNode()->data().content.append(QByteArray(256 * 1024, 'x'));
    modify("v2");
    bool saved = true;
    {
        const FileSizeLimit limit(64 * 1024);
        saved = session.save();
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(session.isModified());
    const QStringList errors = prompts.log.filter("error: ");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(),
        QString("error: 「doc.kpa」を保存できませんでした。ディスク上の文書は変更されていません。\n"
                "ファイルが大きすぎます。"));
    EXPECT_EQ(kelptest::readAll(path), documentWith("v1"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"doc.kpa"}));
}

TEST_F(DocumentSafetyTest, ASaveOverAFileChangedByAnotherProgramAsksFirst)
{
    const QString path = write("doc.kpa", documentWith("mine"));
    ASSERT_TRUE(session.openDocument(path));
    struct Case
    {
        const char *what;
        std::function<void()> outside; // what happens to the file before the save
        bool asked;
        bool overwrite;
    };
    const Case cases[] = {
        {"untouched", [] {}, false, false},
        {"rewritten, same size",
            [&] {
                QThread::msleep(20); // past the file system's clock step
                QByteArray bytes = kelptest::readAll(path);
                bytes[9] = 'Z';
                kelptest::writeAll(path, bytes);
            },
            true, false},
        {"rewritten, kept", [&] { kelptest::writeAll(path, documentWith("other")); }, true, false},
        {"rewritten, overwritten", [&] { kelptest::writeAll(path, documentWith("theirs")); }, true,
            true},
        {"only touched", [&] { setModifiedTime(path, -100); }, true, true},
        {"removed", [&] { QFile::remove(path); }, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        modify(c.what);
        const QByteArray before = [&] {
            c.outside();
            return kelptest::readAll(path);
        }();
        prompts.log.clear();
        prompts.overwriteChanged = c.overwrite;
        const bool saves = !c.asked || c.overwrite;
        EXPECT_EQ(session.save(), saves);
        EXPECT_EQ(prompts.log.contains("changed? doc.kpa"), c.asked);
        EXPECT_EQ(session.isModified(), !saves);
        if (saves) {
            EXPECT_TRUE(
                kelptest::readAll(path).startsWith(QByteArray(QByteArray("<chapter>") + c.what)));
        } else {
            EXPECT_EQ(kelptest::readAll(path), before);
            EXPECT_FALSE(session.save()); // asked again, still not overwritten
        }
        // After a save here the file is ours again: the next save asks nothing.
        if (saves) {
            modify("again");
            prompts.log.clear();
            EXPECT_TRUE(session.save());
            EXPECT_TRUE(prompts.log.filter("changed?").isEmpty());
        }
    }
    // The overwritten other version is in the backup folder.
    bool kept = false;
    for (const QString &name : QDir(dir.filePath("Backup")).entryList(QDir::Files))
        kept = kept || kelptest::readAll(dir.filePath("Backup/" + name)) == documentWith("theirs");
    EXPECT_TRUE(kept);
}

TEST_F(DocumentSafetyTest, ASaveLeftUnderATemporaryNameIsOffered)
{
    const QString path = write("doc.kpz", compressText(documentWith("older")));
    setModifiedTime(path, -100);
    const QByteArray complete = compressText(documentWith("newer"));
    // Only a complete save newer than the document, under a name a save uses, counts.
    write("doc.kpz.a1B2c3", complete.left(complete.size() - 3)); // cut off
    write("doc.kpz.bak", complete); // not a temporary name of ours
    write("doc.kpz.OLDone", complete);
    setModifiedTime(dir.filePath("doc.kpz.OLDone"), -200); // older than the document
    const QString leftover = write("doc.kpz.Zz9Yy8", complete);

    EXPECT_EQ(findUnfinishedSave(path), leftover);

    // Declined: the document as it is on disk.
    prompts.openUnfinished = false;
    ASSERT_TRUE(session.openDocument(path));
    EXPECT_EQ(prompts.log, QStringList({"unfinished? doc.kpz.Zz9Yy8"}));
    EXPECT_EQ(model.caption(model.firstNode()), QString("older"));
    EXPECT_FALSE(session.isModified());

    // Accepted: the newer version, under the document's name and modified, since the
    // document file does not hold it until it is saved.
    prompts.log.clear();
    prompts.openUnfinished = true;
    ASSERT_TRUE(session.openDocument(path));
    EXPECT_EQ(model.caption(model.firstNode()), QString("newer"));
    EXPECT_EQ(session.currentPath(), path);
    EXPECT_TRUE(session.isModified());
    EXPECT_TRUE(session.save());
    EXPECT_TRUE(prompts.log.filter("changed?").isEmpty());
    EXPECT_EQ(findUnfinishedSave(path), QString());
}

TEST(UnfinishedSave, CompletePlainDocuments)
{
    const QByteArray node = documentWith("a");
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool complete;
    };
    const Case cases[] = {
        {"one node", node, true},
        {"a group closed",
            "<chapter>a\r\n<attribute>-1,1,0\r\n<content>\r\n</content>\r\n"
            "<group>\r\n"
                + node + "</group>\r\n",
            true},
        {"cut inside a group at a page end",
            "<chapter>a\r\n<attribute>-1,1,0\r\n<content>\r\n</content>\r\n<group>\r\n" + node,
            false},
        {"cut inside a page", node.left(node.size() - 5), false},
        {"zeros at the end", node + QByteArray(8, '\0'), false},
        {"empty", QByteArray(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isCompleteDocument(c.bytes, false), c.complete);
    }
}

TEST_F(DocumentSafetyTest, ABackupFileInsteadOfAFolderIsWarnedAbout)
{
    const QString path = write("doc.kpa", documentWith("v1"));
    write("Backup", "a file, not a folder");
    ASSERT_TRUE(session.openDocument(path));
    modify("v2");
    prompts.log.clear();
    EXPECT_TRUE(session.save());
    ASSERT_EQ(prompts.log.size(), 1);
    EXPECT_TRUE(prompts.log.first().startsWith("warning: バックアップを作成できませんでした。"))
        << prompts.log.first().toStdString();
    EXPECT_TRUE(kelptest::readAll(path).startsWith("<chapter>v2"));
}

TEST_F(DocumentSafetyTest, FailedSavesInARowKeepOneBackup)
{
    const QString path = write("doc.kpa", documentWith("v1"));
    ASSERT_TRUE(session.openDocument(path));
    model.firstNode()->data().content.append(QByteArray(256 * 1024, 'x'));
    modify("v2");
    {
        const FileSizeLimit limit(64 * 1024);
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(session.save());
    }
    EXPECT_EQ(QDir(dir.filePath("Backup")).entryList(QDir::Files), QStringList({"doc.kpa"}));
    EXPECT_EQ(kelptest::readAll(path), documentWith("v1"));
    // The save that works adds no copy either: the backup already holds this version.
    EXPECT_TRUE(session.save());
    EXPECT_EQ(QDir(dir.filePath("Backup")).entryList(QDir::Files), QStringList({"doc.kpa"}));
}

TEST_F(DocumentSafetyTest, AutosaveKeepsChangesApartAndTheNextOpenOffersThem)
{
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    const QString path = write("doc.kpa", documentWith("v1"));
    setModifiedTime(path, -100);
    ASSERT_TRUE(session.openDocument(path));
    const QString recoveryFile = recovery::pathFor(path);
    EXPECT_TRUE(recoveryFile.startsWith(state.path() + "/Kelpwood/"));

    const auto autosaveAndWait = [this] {
        session.autosave();
        while (session.autosaver().isRunning())
            QThread::msleep(1);
    };
    autosaveAndWait(); // unchanged: nothing to keep
    EXPECT_FALSE(QFileInfo::exists(recoveryFile));
    modify("v2");
    autosaveAndWait();
    EXPECT_TRUE(kelptest::readAll(recoveryFile).startsWith("<chapter>v2\r\n"));
    EXPECT_EQ(kelptest::readAll(path), documentWith("v1")); // never the document itself
    EXPECT_TRUE(session.isModified());

    // The program is killed; the next start opens the document and is offered the changes.
    struct Case
    {
        const char *what;
        bool restore;
        const char *caption;
        bool modified;
    };
    const Case cases[] = {
        {"declined", false, "v1", false},
        {"restored", true, "v2", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DocumentModel model2;
        BytesEditor editor2;
        PageBinding binding2 {model2, editor2};
        Prompts prompts2;
        prompts2.restoreUnsaved = c.restore;
        DocumentSession next {model2, editor2, binding2, prompts2, prompts2};
        next.resetDocument();
        ASSERT_TRUE(next.openDocument(path));
        EXPECT_EQ(prompts2.log, QStringList({"restore? doc.kpa"}));
        EXPECT_EQ(model2.caption(model2.firstNode()), QString(c.caption));
        EXPECT_EQ(next.currentPath(), path);
        EXPECT_EQ(next.isModified(), c.modified);
        EXPECT_EQ(kelptest::readAll(path), documentWith("v1"));
        if (c.restore) {
            // Saving puts the changes into the document and the recovery file goes.
            EXPECT_TRUE(next.save());
            EXPECT_TRUE(kelptest::readAll(path).startsWith("<chapter>v2\r\n"));
            EXPECT_FALSE(QFileInfo::exists(recoveryFile));
        }
    }
    qunsetenv("XDG_STATE_HOME");
}

TEST_F(DocumentSafetyTest, TheAutosaveIntervalLivesInAFileOfItsOwn)
{
    const QString file = home.filePath("KelpwoodAutosave.ini");
    EXPECT_EQ(recovery::intervalMinutes(), 3);
    EXPECT_EQ(kelptest::readAll(file), QByteArray("[Autosave]\r\nMinutes=3\r\n\r\n"));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("Kelpwood.ini")));
    struct Case
    {
        const char *value;
        int minutes;
    };
    const Case cases[] = {{"10", 10}, {"0", 0}, {"-5", 0}, {"99999999", 1440}, {"x", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(kelptest::writeAll(file, QByteArray("[Autosave]\r\nMinutes=") + c.value));
        EXPECT_EQ(recovery::intervalMinutes(), c.minutes);
    }
}

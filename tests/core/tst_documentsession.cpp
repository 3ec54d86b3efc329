// The document commands with scripted answers: when the save question is asked and what
// each answer does, which saves turn into Save As and what they propose, and the checks
// an open makes before anything is dropped.

#include "byteseditor.h"
#include "testutil.h"

#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"
#include "core/page/pageeditor.h"
#include "core/session/documentprompts.h"
#include "core/session/documentsession.h"
#include "core/session/pagebinding.h"

#include <deque>

using namespace kelp;

namespace {

using kelptest::BytesEditor;

// Answers questions from queues that each test fills, and records every question in asked, so a
// test can check both what was asked and in what order.
class ScriptedPrompts : public SessionPrompts, public DocumentPrompts
{
public:
    std::deque<Answer> answers;
    std::deque<QString> savePaths;
    QStringList asked; // "save?", "save as <proposal> <filter>", "missing", "error"

    Answer askSaveChanges() override
    {
        asked << QStringLiteral("save?");
        // Running out of scripted answers means the session asked more often than the case
        // expected; returning Cancel keeps it from going further.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected save question";
            return Answer::Cancel;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString chooseSavePath(const SaveProposal &proposal) override
    {
        // The proposal's path and filter index are logged as one string, so a test can compare the
        // whole dialog start with a single QStringList.
        asked << QStringLiteral("save as %1 %2").arg(proposal.path).arg(proposal.filterIndex);
        // No queued path reads as a cancelled dialog: an empty string is returned.
        if (savePaths.empty())
            return {};
        const QString p = savePaths.front();
        savePaths.pop_front();
        return p;
    }
    void warnMissingDocument(const QString &) override { asked << QStringLiteral("missing"); }
    void showError(const QString &) override { asked << QStringLiteral("error"); }
    bool restoreTree() override { return false; }
    bool askReadAsText(const QString &, const QString &) override { return false; }
    void warnFileNotFound(const QString &) override { }
    void warnIncompleteFile(const QString &) override { }
    void showWarning(const QString &) override { }
    bool askOverwriteChangedFile(const QString &) override { return false; }
    bool askOpenUnfinishedSave(const QString &, const QString &) override { return false; }
    bool askRestoreUnsaved(const QString &) override { return false; }
};

class DocumentSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("KELPWOOD_HOME", home.path().toLocal8Bit());
        // Resetting gives every test a fresh untitled document with no path before it modifies
        // anything.
        session.resetDocument();
    }
    void TearDown() override { qunsetenv("KELPWOOD_HOME"); }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(kelptest::writeAll(p, bytes));
        return p;
    }
    // The caption has a slash and doubled dots, so the file name a save proposes from it differs
    // from the caption itself.
    void modify() { model.setCaption(model.firstNode(), QStringLiteral("x/y..z")); }

    QTemporaryDir home;
    QTemporaryDir dir;
    DocumentModel model;
    BytesEditor editor;
    PageBinding binding {model, editor};
    ScriptedPrompts prompts;
    DocumentSession session {model, editor, binding, prompts, prompts};
};

} // namespace

TEST_F(DocumentSessionTest, TheSaveQuestionAndItsAnswers)
{
    using A = SessionPrompts::Answer;
    // Unchanged: nothing is asked.
    EXPECT_TRUE(session.askToSave());
    // With nothing changed, askToSave returns true (go on) without any prompt.
    EXPECT_TRUE(prompts.asked.isEmpty());

    struct Case
    {
        const char *what;
        A answer;
        QString savePath; // empty: the save dialog is cancelled
        bool goesOn;
        bool stillModified;
    };
    const QString target = dir.filePath(QStringLiteral("saved.kpa"));
    // Below a file no folder can be made: that save fails.
    write(QStringLiteral("blocker"), "x");
    const QString unwritable = dir.filePath(QStringLiteral("blocker/x.kpa"));
    // Cases run in order and each resets the document; only the last one saves, so only it leaves
    // the session with a path at the end.
    const Case cases[] = {
        {"cancel", A::Cancel, {}, false, true},
        {"no", A::No, {}, true, true},
        {"yes, save dialog cancelled", A::Yes, {}, false, true},
        {"yes, the save fails", A::Yes, unwritable, false, true},
        {"yes, saved", A::Yes, target, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The reset drops the path and the changes left by the case before, so each case starts
        // untitled and a Yes answer leads to the save dialog.
        session.resetDocument();
        modify();
        prompts.asked.clear();
        prompts.answers.push_back(c.answer);
        // Nothing is queued for a cancelled dialog, so chooseSavePath returns an empty path.
        if (!c.savePath.isEmpty())
            prompts.savePaths.push_back(c.savePath);
        EXPECT_EQ(session.askToSave(), c.goesOn);
        EXPECT_EQ(session.isModified(), c.stillModified);
        // The save question always comes first, before any dialog or error.
        EXPECT_EQ(prompts.asked.first(), QString("save?"));
        // An error is shown only when the chosen path lies under blocker; a cancelled dialog shows
        // none.
        EXPECT_EQ(prompts.asked.contains("error"), c.savePath == unwritable);
    }
    // target is the path the last case saved to: that Save As both wrote the file and made it the
    // current path.
    EXPECT_EQ(session.currentPath(), target);
}

TEST_F(DocumentSessionTest, SaveTurnsIntoSaveAsUnlessTheNameIsADocumentName)
{
    struct Case
    {
        const char *file;
        bool asks; // the save dialog comes up
        QString proposal; // what it starts with ("" = the path itself)
        int filter;
    };
    // The first node's caption "x/y..z" becomes the name "xy.z".
    const Case cases[] = {
        {"outline.txt", true, "xy.z", 0},
        {"upper.KPA", true, "xy.z", 0},
        {"plain.kpa", false, {}, 0},
        {"packed.kpz", false, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray doc = "<chapter>a\r\n<attribute>-1,1,1\r\n<content>\r\n</content>\r\n";
        QString path = write(QString::fromLatin1(c.file), doc);
        if (path.endsWith(".kpz")) { // compressed, as a save writes it
            DocumentModel packed;
            // A one-node model with caption a is written over the plain text written just before,
            // so the .kpz on disk holds what writeDocument produces for that name.
            packed.setCaption(packed.addChild(nullptr), QStringLiteral("a"));
            ASSERT_TRUE(writeDocument(packed, path, nullptr));
        }
        session.resetDocument(); // the case before left its changes
        ASSERT_TRUE(session.openDocument(path));
        EXPECT_EQ(session.currentPath(), path);
        modify();
        prompts.asked.clear();
        EXPECT_EQ(session.save(), !c.asks); // the dialog is cancelled
        // Names ending in .txt or an upper-case .KPA do not count as document names, so Save opens
        // the dialog with the caption-based name and filter 0.
        if (c.asks) {
            EXPECT_EQ(prompts.asked,
                QStringList({QString("save as %1 %2").arg(c.proposal).arg(c.filter)}));
            EXPECT_TRUE(session.isModified());
            // The cancelled dialog leaves the opened file as the current path.
            EXPECT_EQ(session.currentPath(), path);
        } else {
            EXPECT_TRUE(prompts.asked.isEmpty());
            EXPECT_FALSE(session.isModified());
            // Save As proposes the document's own path, the filter after its extension.
            session.saveAs();
            EXPECT_EQ(
                prompts.asked, QStringList({QString("save as %1 %2").arg(path).arg(c.filter)}));
        }
    }
}

TEST_F(DocumentSessionTest, OpeningAMissingFileWarnsBeforeAnyQuestion)
{
    // The change would make an open ask about saving; the missing file has to be noticed first.
    modify();
    prompts.asked.clear();
    EXPECT_FALSE(session.openDocument(dir.filePath(QStringLiteral("gone.kpa"))));
    // Only the missing warning appears: the save question is never reached, and the current
    // document and its change stay.
    EXPECT_EQ(prompts.asked, QStringList({"missing"}));
    EXPECT_TRUE(session.isModified());
    EXPECT_EQ(model.caption(model.firstNode()), QString("x/y..z"));
    // The title still reads as untitled, since the session was reset in SetUp and never got a
    // path.
    EXPECT_EQ(session.windowTitle(), QString("Kelpwood - 新規文書"));

    // A cancelled question leaves the document as it was.
    const QString other = write(QStringLiteral("other.kpa"),
        "<chapter>other\r\n<attribute>-1,1,1\r\n<content>\r\n</content>\r\n");
    // Cancel to the save question stops the open before the other file replaces anything.
    prompts.answers.push_back(SessionPrompts::Answer::Cancel);
    EXPECT_FALSE(session.openDocument(other));
    EXPECT_EQ(model.caption(model.firstNode()), QString("x/y..z"));
    EXPECT_TRUE(session.currentPath().isEmpty());
}

/*
 * Checks PageBinding, which keeps the page editor in step with the model's focused node. When the
 * focus leaves a node whose page was edited, the editor's RTF is stored into the node's content
 * lines together with the selection. An unedited page keeps its content bytes and only its
 * selection is stored. A page shown on focus arrives unmodified and with no undo history from the
 * page before. The fixture points KELPWOOD_HOME at a temporary directory for each test and
 * restores it afterwards, and the last test saves through DocumentSession and reopens into a
 * second model, editor and binding.
 */
#include "testutil.h"

#include "core/kpa/markupline.h"
#include "core/model/documentmodel.h"
#include "core/page/pagecontent.h"
#include "core/page/paragraphattributes.h"
#include "core/page/textattributes.h"
#include "core/page/textpageeditor.h"
#include "core/session/documentprompts.h"
#include "core/session/documentsession.h"
#include "core/session/pagebinding.h"

#include <QTextBlock>
#include <QTextCursor>

using namespace kelp;
using namespace kelp::richtext;

namespace {

// Answers every session and document prompt with fixed values: savePath, answer and restore can be
// set by a test, and the other questions get false. Each warning or error text or path goes into
// errors, so a failing assertion can print them.
class ScriptedPrompts : public SessionPrompts, public DocumentPrompts
{
public:
    QString savePath;
    Answer answer = Answer::No;
    QStringList errors;

    Answer askSaveChanges() override { return answer; }
    QString chooseSavePath(const SaveProposal &) override { return savePath; }
    void warnMissingDocument(const QString &path) override { errors << path; }
    void showError(const QString &message) override { errors << message; }
    bool restore = true;
    // Decides whether reopening restores the saved tree state. The last test sets it false to
    // check that the focus then falls to the first node with the caret at the start.
    bool restoreTree() override { return restore; }
    bool askReadAsText(const QString &, const QString &) override { return false; }
    void warnFileNotFound(const QString &path) override { errors << path; }
    void warnIncompleteFile(const QString &path) override { errors << path; }
    void showWarning(const QString &message) override { errors << message; }
    bool askOverwriteChangedFile(const QString &) override { return false; }
    bool askOpenUnfinishedSave(const QString &, const QString &) override { return false; }
    bool askRestoreUnsaved(const QString &) override { return false; }
};

// Ends every line with CRLF, including the last, so the result can be compared with the editor's
// RTF once a missing final CRLF is added to that.
QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

class PageBindingTest : public ::testing::Test
{
protected:
    // Sets the environment before the model is used and focuses A, so the editor shows A's page
    // before any test types into it.
    void SetUp() override
    {
        m_oldHome = qgetenv("KELPWOOD_HOME");
        qputenv("KELPWOOD_HOME", m_home.path().toLocal8Bit());
        a = model.addChild(nullptr);
        model.setCaption(a, QStringLiteral("A"));
        b = model.addChild(nullptr);
        model.setCaption(b, QStringLiteral("B"));
        model.setFocusedNode(a);
    }
    void TearDown() override { qputenv("KELPWOOD_HOME", m_oldHome); }

    // Inserts at the editor's cursor. A '\n' starts a new paragraph, which plainText later reads
    // back as CRLF.
    void type(const QString &text) { editor.cursor().insertText(text); }
    QString page() const { return plainText(editor.document()); }

    QTemporaryDir m_home;
    QByteArray m_oldHome;
    DocumentModel model;
    TextPageEditor editor;
    // Declared after model and editor, since members are initialised in declaration order and the
    // binding takes references to both.
    PageBinding binding {model, editor};
    TreeNode *a = nullptr;
    TreeNode *b = nullptr;
};

} // namespace

// The edited page is stored when the focus moves to B, leaving B's empty page unmodified.
// Returning to A shows the text with CRLF paragraph breaks and the selection 5, 2, with nothing to
// undo.
TEST_F(PageBindingTest, TypingThenFocusAwayAndBackRestoresTextAndCaret)
{
    type(QStringLiteral("一行目\n二行目の文"));
    editor.setSelection(5, 2);
    EXPECT_TRUE(editor.isModified());
    const QByteArray rtf = editor.pageRtf();

    model.setFocusedNode(b);
    EXPECT_TRUE(binding.pageStored());
    // The node holds exactly the editor's RTF, split into lines.
    EXPECT_EQ(joined(a->data().content), rtf.endsWith("\r\n") ? rtf : rtf + "\r\n");
    EXPECT_EQ(a->data().selStart, 5);
    EXPECT_EQ(a->data().selLength, 2);
    EXPECT_EQ(page(), QString());
    EXPECT_FALSE(editor.isModified());

    model.setFocusedNode(a);
    EXPECT_EQ(page(), QStringLiteral("一行目\r\n二行目の文"));
    EXPECT_FALSE(editor.undo().canUndo()); // nothing to undo into the page before
    EXPECT_EQ(editor.selectionStart(), 5);
    EXPECT_EQ(editor.selectionLength(), 2);
    EXPECT_FALSE(editor.isModified());
}

// An unedited page keeps its hand-written lines byte for byte and pageStored stays false, but the
// caret 3, 4 is still written back to the node.
TEST_F(PageBindingTest, MovingWithoutEditingKeepsContentAndStoresCaret)
{
    const QList<QByteArray> lines = {"{\\rtf1\\ansi\\ansicpg932\\deff0 hand written\\par", "}"};
    b->data().content = lines;
    model.setFocusedNode(b);
    EXPECT_EQ(page(), QStringLiteral("hand written"));
    editor.setSelection(3, 4);
    model.setFocusedNode(a);
    EXPECT_EQ(b->data().content, lines);
    EXPECT_EQ(b->data().selStart, 3);
    EXPECT_EQ(b->data().selLength, 4);
    EXPECT_FALSE(binding.pageStored());

    // A caret stored beyond the page (a hand-edited file) stays on the page.
    b->data().selStart = 5000;
    b->data().selLength = 7;
    model.setFocusedNode(b);
    // "hand written" has 12 characters, so a start of 5000 is held at 12 and the length of 7 drops
    // to 0.
    EXPECT_EQ(editor.selectionStart(), 12);
    EXPECT_EQ(editor.selectionLength(), 0);
}

// The bold red, centred, numbered state left at the end of A's page must not carry over into B's
// empty page, whether for its paragraph or for new typing.
TEST_F(PageBindingTest, NeverEditedNodeShowsEmptyPageWithDefaults)
{
    // A's page ends in a centred, numbered paragraph typed in red bold.
    type(QStringLiteral("見出し\n"));
    QTextCursor &c = editor.cursor();
    setAlignment(c, Alignment::Center);
    setNumbering(c, NumberingKind::Arabic, 1);
    CharChange red;
    red.color = QColor(255, 0, 0);
    red.bold = true;
    applyCharChange(c, red);
    type(QStringLiteral("番号付き"));
    ASSERT_EQ(paragraphAttributes(c).numbering, NumberingKind::Arabic);

    model.setFocusedNode(b);
    EXPECT_EQ(page(), QString());
    EXPECT_EQ(editor.document().blockCount(), 1);
    EXPECT_EQ(paragraphAttributes(editor.cursor()), ParagraphAttributes());
    const CharAttributes typing = selectionCharAttributes(editor.cursor());
    EXPECT_FALSE(typing.color.isValid());
    EXPECT_FALSE(typing.bold);
    EXPECT_EQ(typing.face, editor.document().defaultFont().family());
    // And what is typed there has them too.
    type(QStringLiteral("x"));
    EXPECT_FALSE(charAttributesAt(editor.document(), 0).bold);
    EXPECT_EQ(paragraphAttributes(editor.cursor()).alignment, Alignment::Left);
    // Showing a page leaves nothing to undo from the page before.
    editor.undo().undo();
    EXPECT_EQ(page(), QString());
    EXPECT_FALSE(editor.undo().canUndo());
}

TEST_F(PageBindingTest, SaveThenReopenGivesTheSameTreeAndPages)
{
    ScriptedPrompts prompts;
    prompts.savePath = m_home.filePath(QStringLiteral("doc.kpa"));
    DocumentSession session(model, editor, binding, prompts, prompts);
    // Starts from an unmodified session so the later isModified checks reflect only the edits
    // below.
    session.clearModified();
    EXPECT_FALSE(session.isModified());

    TreeNode *child = model.addChild(a);
    model.setCaption(child, QStringLiteral("子ノード"));
    type(QStringLiteral("Aのページ\n<nlink>B</nlink>"));
    model.setFocusedNode(child);
    // Braces and a backslash are RTF syntax, so they must survive as text through save and reopen.
    type(QStringLiteral("子のページ{\\}"));
    editor.setSelection(2, 0);
    // B is the last focused node, and document order after the save is A, its child, then B, so
    // after[2] must get the focus back on reopening.
    model.setFocusedNode(b);
    type(QStringLiteral("</content>\n<chapter>風の行"));
    EXPECT_TRUE(session.isModified());

    ASSERT_TRUE(session.saveAs()) << prompts.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(session.isModified());
    EXPECT_EQ(session.currentPath(), prompts.savePath);

    DocumentModel reopened;
    TextPageEditor editor2;
    PageBinding binding2(reopened, editor2);
    DocumentSession session2(reopened, editor2, binding2, prompts, prompts);
    ASSERT_TRUE(session2.openDocument(prompts.savePath));
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(QLatin1Char('\n')).toStdString();

    const QList<TreeNode *> before = model.documentOrder();
    const QList<TreeNode *> after = reopened.documentOrder();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        EXPECT_EQ(reopened.caption(after[i]), model.caption(before[i]));
        EXPECT_EQ(after[i]->depth(), before[i]->depth());
        // Lines the document format would take as its markup come back escaped.
        EXPECT_EQ(after[i]->data().content, markupSafePage(before[i]->data().content)) << i;
    }
    // The focus comes back; carets are not stored in the file.
    EXPECT_EQ(reopened.focusedNode(), after[2]);
    EXPECT_EQ(editor2.selectionStart(), 0);
    EXPECT_FALSE(session2.isModified());
    // Each page shows its text again.
    const QStringList pages = {QStringLiteral("Aのページ\r\n<nlink>B</nlink>"),
        QStringLiteral("子のページ{\\}"), QStringLiteral("</content>\r\n<chapter>風の行")};
    for (qsizetype i = 0; i < after.size(); ++i) {
        reopened.setFocusedNode(after[i]);
        EXPECT_EQ(plainText(editor2.document()), pages[i]) << i;
    }
    EXPECT_FALSE(session2.isModified());

    // Without the tree restored the first node takes the focus and shows its page, caret
    // at the start.
    prompts.restore = false;
    // The same session opens the same file again into the model it already holds, this time
    // without restoring the tree state.
    ASSERT_TRUE(session2.openDocument(prompts.savePath));
    EXPECT_EQ(reopened.focusedNode(), reopened.firstNode());
    EXPECT_EQ(plainText(editor2.document()), pages[0]);
    EXPECT_EQ(editor2.selectionStart(), 0);
    EXPECT_EQ(editor2.selectionLength(), 0);
    EXPECT_FALSE(session2.isModified());
}

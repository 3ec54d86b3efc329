/*
 * Checks the command table and the lists derived from it. The table must be indexed by the Command
 * enum, and each name must be unique within its pane. findCommand must resolve by pane and name,
 * and every default key must survive a round trip through QKeySequence. The key assignment list
 * must keep its categories together, and the apply order must add the tree's node commands.
 * Captions, keys and hints are compared with the literal texts users see, and splitHint's cut at
 * the first bar is checked on edge cases.
 */
#include "testutil.h"

#include "core/commands/commandtable.h"

#include <QKeySequence>
#include <QSet>

#include <algorithm>
#include <set>

using namespace kelp::commands;

namespace {

// Wraps caption so the table-driven tests read uniformly with hintOf.
QString captionOf(Command c)
{
    return caption(c);
}

// Converts the stored UTF-8 hint to a QString without splitting it at the bar.
QString hintOf(Command c)
{
    return QString::fromUtf8(commandDef(c).hint);
}

} // namespace

TEST(CommandTable, RowsStandInEnumOrderWithUniqueNamesPerPane)
{
    const std::vector<CommandDef> &table = commandTable();
    // There is one row per Command up to PrintSetting, so PrintSetting must stay the last
    // enumerator and no command may lack a row.
    ASSERT_EQ(table.size(), size_t(Command::PrintSetting) + 1);
    QSet<QString> seen;
    for (size_t i = 0; i < table.size(); ++i) {
        const CommandDef &def = table[i];
        SCOPED_TRACE(def.name);
        // Row i describes command i, so a command's row can be found by its enum value.
        EXPECT_EQ(size_t(def.command), i);
        EXPECT_TRUE(QByteArray(def.name).startsWith("Action"));
        // Names need to be unique only within a pane, so the set is keyed on the pane number plus
        // the name.
        const QString paneName = QString::number(int(def.pane)) + QLatin1Char('/') + def.name;
        EXPECT_FALSE(seen.contains(paneName)) << "two rows of one pane share a name";
        seen.insert(paneName);
        // findCommand is checked by address: it must return the table's own row, not a copy.
        EXPECT_EQ(findCommand(def.pane, def.name), &def);
        // A hint is a short text, a bar and a long text: never two bars.
        EXPECT_LE(hintOf(def.command).count(QLatin1Char('|')), 1);
        // Every default key is a key Qt reads back in the same words.
        const QString key = defaultKey(def.command);
        if (!key.isEmpty()) {
            // A default key must be written exactly as QKeySequence::toString writes it back, such
            // as Ctrl+N or Shift+F3, or this comparison fails.
            const QKeySequence sequence(key);
            EXPECT_FALSE(sequence.isEmpty());
            EXPECT_EQ(sequence.toString(), key);
        }
    }
}

TEST(CommandTable, PanesShareNamesButEachKeyHasOneMainCarrier)
{
    // The tree's node commands are found under the main window's names, in their pane.
    for (const auto &[tree, main] :
        {std::pair {Command::TreeCopy, Command::Copy}, std::pair {Command::TreeCut, Command::Cut},
            std::pair {Command::TreePaste, Command::Paste}}) {
        EXPECT_EQ(name(tree), name(main));
        EXPECT_EQ(findCommand(Pane::Tree, commandDef(main).name)->command, tree);
        EXPECT_EQ(findCommand(Pane::Main, commandDef(main).name)->command, main);
        EXPECT_TRUE(defaultKey(tree).isEmpty()) << "node commands have no key of their own";
    }
    // The main pane has ActionCopy but the editor pane does not, so lookups do not fall back to
    // another pane.
    EXPECT_EQ(findCommand(Pane::Editor, "ActionCopy"), nullptr);
    EXPECT_EQ(findCommand(Pane::Main, "NoSuchCommand"), nullptr);
    // The stored misspelling is the name that section KeyBind uses.
    EXPECT_EQ(findCommand(Pane::Tree, "ActionDeteleNode")->command, Command::DeleteNode);
    // The correctly spelled name finds nothing in the tree pane.
    EXPECT_EQ(findCommand(Pane::Tree, "ActionDeleteNode"), nullptr);

    // No two commands of one pane share a default key: Qt would fire neither.
    for (const Pane pane : {Pane::Main, Pane::Tree, Pane::Editor, Pane::Preview}) {
        QSet<QString> keys;
        // Keys are compared as the raw stored text, and only within one pane. Different panes may
        // reuse a key, as Copy and EditCopy both use Ctrl+C.
        for (const CommandDef &def : commandTable()) {
            const QString key = QString::fromLatin1(def.defaultKey);
            if (def.pane != pane || key.isEmpty())
                continue;
            EXPECT_FALSE(keys.contains(key)) << def.name << " " << key.toStdString();
            keys.insert(key);
        }
    }
}

TEST(CommandTable, KeyAssignmentListsItsCommandsInCategoryOrder)
{
    const std::vector<KeyBindEntry> &list = keyBindList();
    // The key assignment list holds 53 commands.
    ASSERT_EQ(list.size(), 53u);
    QStringList categories;
    QSet<QString> names;
    for (const KeyBindEntry &entry : list) {
        const QString category = QString::fromUtf8(entry.category);
        // A new category starts whenever the text changes. Meeting a category again later would
        // mean the list interleaves categories; the expected order is checked below.
        if (categories.isEmpty() || categories.constLast() != category) {
            EXPECT_FALSE(categories.contains(category)) << "categories stand together";
            categories << category;
        }
        // The shown text is the caption up to its first "(".
        EXPECT_TRUE(captionOf(entry.command).contains(QLatin1Char('(')))
            << commandDef(entry.command).name;
        // Names are compared, so no command may appear twice in the list.
        EXPECT_FALSE(names.contains(name(entry.command)));
        names.insert(name(entry.command));
    }
    EXPECT_EQ(categories,
        QStringList({QStringLiteral("ファイル"), QStringLiteral("移動"), QStringLiteral("ツリー"),
            QStringLiteral("編集"), QStringLiteral("検索"), QStringLiteral("挿入"),
            QStringLiteral("書式")}));

    // Applying reads the same keys, plus the tree's node commands under the shared names.
    const std::vector<Command> &order = keyBindApplyOrder();
    // The 56 entries are the 53 listed commands plus TreeCopy, TreeCut and TreePaste. Because the
    // set is also 56, no command repeats.
    ASSERT_EQ(order.size(), 56u);
    const std::set<Command> applied(order.cbegin(), order.cend());
    EXPECT_EQ(applied.size(), 56u);
    for (const KeyBindEntry &entry : list)
        EXPECT_TRUE(applied.count(entry.command)) << commandDef(entry.command).name;
    for (const Command node : {Command::TreeCopy, Command::TreeCut, Command::TreePaste})
        EXPECT_TRUE(applied.count(node));
    // Down before up, and the node commands right after the moves.
    const auto at = [&order](Command c) { return std::find(order.cbegin(), order.cend(), c); };
    EXPECT_LT(at(Command::MoveDown), at(Command::MoveUp));
    // TreeCopy comes straight after MoveUp, which itself comes after MoveDown.
    EXPECT_EQ(at(Command::MoveUp) + 1, at(Command::TreeCopy));
}

TEST(CommandTable, CaptionsHintsAndKeysAsUsersSeeThem)
{
    struct Row
    {
        Command command;
        const char *caption, *key, *hint;
    };
    // An empty key means no default key, and an empty hint means no hint. Copy and EditCopy share
    // a caption and a key, but only EditCopy has a hint.
    const Row rows[] = {
        {Command::New, "新規作成(&N)", "Ctrl+N", "新規作成|新しい文書を作成します。"},
        {Command::Open, "開く(&O)...", "Ctrl+O", "開く|既存の文書を開きます。"},
        {Command::Save, "上書き保存(&S)", "Ctrl+S", "上書き保存|現在の文書を保存します。"},
        {Command::SaveAs, "名前をつけて保存(&A)...", "",
            "名前をつけて保存|現在の文書を新しい名前で保存します。"},
        {Command::Exit, "終了(&X)", "", "終了|Kelpwoodを終了します。"},
        {Command::PagePrint, "ページ印刷(&P)...", "",
            "表示中ページのみ印刷、|現在のページを印刷します。"},
        {Command::ShowTitleBar, "タイトルバー(&T)", "",
            "タイトルバー|タイトルバーの表示/非表示を切り替えます。"},
        {Command::ShowRuler, "ルーラ(&R)", "", "ルーラ|ルーラの表示/非表示を切り替えます。"},
        {Command::ShowStatusBar, "ステータスバー(&S)", "",
            "ステータスバー|ステータスバーの表示/非表示を切り替えます。"},
        {Command::NaviPrev, "戻る(&P)", "Alt+Left", "戻る|1つ前へ戻ります。"},
        {Command::FindPrev, "前を検索(&P)", "Shift+F3", ""},
        {Command::FindNext, "次を検索(&N)", "F3", ""},
        {Command::Copy, "コピー(&C)", "Ctrl+C", ""},
        {Command::SelectAll, "全て選択(&A)", "Ctrl+A", ""},
        {Command::InsertNode, "ノード挿入(&I)", "", "ノード挿入|ノードを挿入します。"},
        {Command::AddNode, "ノード追加(&A)", "", "ノード追加|ノードを追加します。"},
        {Command::AddChildNode, "子ノード追加(&C)", "", "子ノード追加|子ノードを追加します。"},
        {Command::DeleteNode, "ノード削除(&D)", "", "ノード削除|ノードを削除します。"},
        {Command::MovePrev, "前へ移動(&1)", "", "前へ移動|1つ前へ移動します。"},
        {Command::MoveNext, "後ろへ移動(&2)", "", "後ろへ移動|1つ後ろへ移動します。"},
        {Command::MoveUp, "上へ移動(&3)", "", "上へ移動|上の階層へ移動します。"},
        {Command::MoveDown, "下へ移動(&4)", "", "下へ移動|下の階層へ移動します。"},
        {Command::ExpandAll, "ノード以下を全て展開(&E)", "",
            "ノード以下を全て展開|選択されているノード以下を全て展開します。"},
        {Command::PrevFocus, "前へ(&J)", "", ""},
        {Command::NextFocus, "後ろへ(&K)", "", ""},
        {Command::SortNode, "ソート(&H)...", "", "ソート|ノードをソートします。"},
        {Command::ChangeCaption, "名前の変更(&N)", "", "名前の変更|名前を変更します。"},
        {Command::TreeCut, "ノード切り取り(&X)", "", "ノード切り取り|ノードを切り取ります。"},
        {Command::NoImage, "なし(&0)", "", ""},
        {Command::Image1, "イメージ1(&1)", "", ""},
        {Command::Image8, "イメージ8(&8)", "", ""},
        {Command::Bold, "ボールド(&B)", "", "ボールド|太字の設定/解除を切り替えます。"},
        {Command::Italic, "イタリック(&I)", "", "イタリック|斜体の設定/解除を切り替えます。"},
        {Command::Underline, "下線(&U)", "", "下線|下線の設定/解除を切り替えます。"},
        {Command::StrikeOut, "取り消し線(&S)", "",
            "取り消し線|取り消し線の設定/解除を切り替えます。"},
        {Command::AlignLeft, "左寄せ(&L)", "", "左寄せ|段落を左に揃えます。"},
        {Command::AlignRight, "右寄せ(&R)", "", "右寄せ|段落を右に揃えます。"},
        {Command::AlignCenter, "中央揃え(&C)", "", "中央揃え|段落を中央に揃えます。"},
        {Command::Bullets, "箇条書き(&D)", "", "箇条書き|箇条書きの設定/解除を切り替えます。"},
        {Command::Numbering, "番号付け(&N)", "", "番号付け|番号付けの設定/解除を切り替えます。"},
        {Command::SuperScript, "上付き文字(&X)", "",
            "上付き文字|上付き文字の設定/解除を切り替えます。"},
        {Command::SubScript, "下付き文字(&Y)", "",
            "下付き文字|下付き文字の設定/解除を切り替えます。"},
        {Command::FontDlg, "フォント(&F)...", "", "フォント|フォントを設定します。"},
        {Command::EditCopy, "コピー(&C)", "Ctrl+C",
            "コピー|選択範囲をクリップボードにコピーします。"},
        {Command::EditCut, "切り取り(&T)", "Ctrl+X",
            "切り取り|選択範囲を切り取ってクリップボードに移動します。"},
        {Command::EditPaste, "貼り付け(&P)", "Ctrl+V",
            "貼り付け|クリップボードの内容を貼り付けます。"},
        {Command::EditFormatPaste, "形式を選択して貼り付け(&S)...", "",
            "形式を選択して貼り付け|クリップボードの内容を、形式を選択して貼り付けます。"},
        {Command::EditUndo, "元に戻す(&U)", "Ctrl+Z", "元に戻す|直前に行った操作を取り消します。"},
        {Command::EditRedo, "やり直し(&R)", "Ctrl+Y",
            "やり直し|直前に取り消した操作をやり直します。"},
        {Command::EditSelectAll, "全て選択(&A)", "Ctrl+A", "全て選択|ページ全体を選択します。"},
        {Command::InsertObject, "オブジェクト(&O)...", "",
            "オブジェクト|OLEオブジェクトを挿入します。"},
    };
    // Each row compares the caption, the default key and the raw hint, under one trace that names
    // the command.
    for (const Row &r : rows) {
        SCOPED_TRACE(commandDef(r.command).name);
        EXPECT_EQ(captionOf(r.command), QString::fromUtf8(r.caption));
        EXPECT_EQ(defaultKey(r.command), QString::fromUtf8(r.key));
        EXPECT_EQ(hintOf(r.command), QString::fromUtf8(r.hint));
    }
}

// Only the first bar splits the hint. Without a bar, both parts are the whole hint. a|b|c gives a
// and b|c, and a leading bar leaves the tool tip empty.
TEST(CommandTable, HintSplitsAtTheFirstBar)
{
    struct Row
    {
        const char *hint, *tip, *status;
    };
    const Row rows[] = {
        {"保存|文書を保存します。", "保存", "文書を保存します。"},
        {"Node Copy", "Node Copy", "Node Copy"},
        {"", "", ""},
        {"a|b|c", "a", "b|c"},
        {"|long only", "", "long only"},
    };
    for (const Row &r : rows) {
        const HintParts parts = splitHint(QString::fromUtf8(r.hint));
        EXPECT_EQ(parts.toolTip, QString::fromUtf8(r.tip)) << r.hint;
        EXPECT_EQ(parts.statusTip, QString::fromUtf8(r.status)) << r.hint;
    }
}

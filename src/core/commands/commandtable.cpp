/*
 * Holds the program's command definitions in static tables and answers lookups on them. kTable
 * gives each command one row of pane, name, caption, hint and default key, in the enum's order, so
 * commandDef can index it directly while findCommand searches the same rows by pane and name.
 * kKeyBind lists the commands the key assignment shows, each under its category. kApplyOrder lists
 * the commands whose keys section KeyBind supplies, in the order they are applied. All three are
 * built once and handed out only by const reference, and nothing here changes them after that.
 */
#include "core/commands/commandtable.h"

namespace kelp::commands {

namespace {

using C = Command;
// One-letter aliases keep each table row on a single line. M marks the main window's commands; T,
// E and P mark those of the tree, editor and preview panes. A row's pane decides which findCommand
// lookups can reach it.
constexpr Pane M = Pane::Main;
constexpr Pane T = Pane::Tree;
constexpr Pane E = Pane::Editor;
constexpr Pane P = Pane::Preview;

// clang-format off
const std::vector<CommandDef> kTable = {
    {C::New,          M, "ActionNew",         "新規作成(&N)",              "新規作成|新しい文書を作成します。",                 "Ctrl+N"},
    {C::Open,         M, "ActionOpen",        "開く(&O)...",               "開く|既存の文書を開きます。",                       "Ctrl+O"},
    {C::Save,         M, "ActionSave",        "上書き保存(&S)",            "上書き保存|現在の文書を保存します。",               "Ctrl+S"},
    {C::SaveAs,       M, "ActionSaveAs",      "名前をつけて保存(&A)...",   "名前をつけて保存|現在の文書を新しい名前で保存します。", ""},
    {C::AddFromFile,  M, "ActionAddFromFile", "ファイルから追加(&F)...",   "ファイルから追加|ファイルを読み込んでノードに追加します。", ""},
    {C::ExportPage,   M, "ActionExportPage",  "ページエクスポート(&P)...", "",                                                  ""},
    {C::ExportDoc,    M, "ActionExportDoc",   "文書エクスポート(&D)...",   "",                                                  ""},
    // The page print hint's short text ends in a comma as it always has.
    {C::PagePrint,    M, "ActionPagePrint",   "ページ印刷(&P)...",         "表示中ページのみ印刷、|現在のページを印刷します。", ""},
    {C::DocPrint,     M, "ActionDocPrint",    "文書印刷(&D)...",           "文書印刷|文書全体を印刷します。",                   ""},
    // The print menu's page setup, for the printer every preview starts with.
    {C::PrinterSetup, M, "ActionPrinterSetup", "設定(&S)...",              "設定|印刷する用紙の大きさ、向き、余白を設定します。", ""},
    {C::Exit,         M, "ActionExit",        "終了(&X)",                  "終了|Kelpwoodを終了します。",                       ""},

    {C::TreeMergeNode, M, "ActionTreeMergeNode", "ノード結合(&M)", "ノード結合|選択されている複数のノードを1つにまとめます。", ""},
    {C::TreeSplitNode, M, "ActionTreeSplitNode", "ノード分割(&S)", "ノード分割|現在のノードをカーソル位置で2つに分割します。", ""},
    {C::NaviPrev,     M, "ActionNaviPrev",    "戻る(&P)",                  "戻る|1つ前へ戻ります。",                            "Alt+Left"},
    {C::NaviNext,     M, "ActionNaviNext",    "進む(&N)",                  "進む|1つ次へ進みます。",                            "Alt+Right"},
    // Copy, cut, paste and select all go to whichever control has the focus; they carry
    // the window-wide keys, the panes' commands of the same purpose act only through them.
    {C::Copy,         M, "ActionCopy",        "コピー(&C)",                "",                                                  "Ctrl+C"},
    {C::Cut,          M, "ActionCut",         "切り取り(&T)",              "",                                                  "Ctrl+X"},
    {C::Paste,        M, "ActionPaste",       "貼り付け(&P)",              "",                                                  "Ctrl+V"},
    {C::FormatPaste,  M, "ActionFormatPaste", "形式を選択して貼り付け(&S)...", "",                                              ""},
    {C::SelectAll,    M, "ActionSelectAll",   "全て選択(&A)",              "",                                                  "Ctrl+A"},
    {C::ShowMainToolBar,   M, "ActionShowMainToolBar",   "標準(&M)",       "標準ツールバー|標準ツールバーの表示/非表示を切り替えます。", ""},
    {C::ShowFormatToolBar, M, "ActionShowFormatToolBar", "書式(&F)",       "書式ツールバー|書式ツールバーの表示/非表示を切り替えます。", ""},
    {C::ShowTreeToolBar,   M, "ActionShowTreeToolBar",   "ツリー(&T)",     "ツリーツールバー|ツリーツールバーの表示/非表示を切り替えます。", ""},
    {C::ShowTitleBar, M, "ActionShowTitleBar", "タイトルバー(&T)",         "タイトルバー|タイトルバーの表示/非表示を切り替えます。", ""},
    {C::ShowRuler,    M, "ActionShowRuler",   "ルーラ(&R)",                "ルーラ|ルーラの表示/非表示を切り替えます。",         ""},
    {C::ShowStatusBar, M, "ActionShowStatusBar", "ステータスバー(&S)",     "ステータスバー|ステータスバーの表示/非表示を切り替えます。", ""},
    {C::Find,         M, "ActionFind",        "検索(&F)...",               "検索|指定された文字を検索します。",                 "Ctrl+F"},
    {C::FindPrev,     M, "ActionFindPrev",    "前を検索(&P)",              "",                                                  "Shift+F3"},
    {C::FindNext,     M, "ActionFindNext",    "次を検索(&N)",              "",                                                  "F3"},
    {C::FindReplace,  M, "ActionFindReplace", "置換(&R)...",               "置換|指定された文字を、他の文字に置き換えます。",   "Ctrl+E"},
    {C::Setting,      M, "ActionSetting",     "設定(&S)...",               "",                                                  ""},
    {C::KeySetting,   M, "ActionKeySetting",  "キー割付(&K)...",           "",                                                  ""},
    {C::About,        M, "ActionAbout",       "バージョン情報(&V)...",     "バージョン情報|ソフト情報、バージョンを表示します。", ""},
    // Toolbar buttons first of all; the names stay as stored in section KeyBind.
    {C::DispNew,      M, "ActionDispNew",     "ページのスナップショット",  "ページのスナップショット|表示中のページを別のウィンドウに写して表示します。", ""},
    {C::NodeCopy,     M, "ActionNodeCopy",    "ノード名コピー",            "ノード名コピー|ツリー全体のノード名をクリップボードにコピーします。", ""},

    {C::NoImage,      M, "ActionNoImage",     "なし(&0)",                  "", ""},
    {C::Image1,       M, "ActionImage1",      "イメージ1(&1)",             "", ""},
    {C::Image2,       M, "ActionImage2",      "イメージ2(&2)",             "", ""},
    {C::Image3,       M, "ActionImage3",      "イメージ3(&3)",             "", ""},
    {C::Image4,       M, "ActionImage4",      "イメージ4(&4)",             "", ""},
    {C::Image5,       M, "ActionImage5",      "イメージ5(&5)",             "", ""},
    {C::Image6,       M, "ActionImage6",      "イメージ6(&6)",             "", ""},
    {C::Image7,       M, "ActionImage7",      "イメージ7(&7)",             "", ""},
    {C::Image8,       M, "ActionImage8",      "イメージ8(&8)",             "", ""},

    // Each style command takes its caption from the name of its user font style.
    {C::FontStyle0,   M, "ActionFontStyle0",  "",  "", ""},
    {C::FontStyle1,   M, "ActionFontStyle1",  "",  "", ""},
    {C::FontStyle2,   M, "ActionFontStyle2",  "",  "", ""},
    {C::FontStyle3,   M, "ActionFontStyle3",  "",  "", ""},
    {C::FontStyle4,   M, "ActionFontStyle4",  "",  "", ""},
    {C::FontStyle5,   M, "ActionFontStyle5",  "",  "", ""},
    {C::FontStyle6,   M, "ActionFontStyle6",  "",  "", ""},
    {C::FontStyle7,   M, "ActionFontStyle7",  "",  "", ""},
    {C::FontStyle8,   M, "ActionFontStyle8",  "",  "", ""},
    {C::FontStyle9,   M, "ActionFontStyle9",  "",  "", ""},
    {C::FontStyle10,  M, "ActionFontStyle10", "", "", ""},
    {C::FontStyle11,  M, "ActionFontStyle11", "", "", ""},
    {C::FontStyle12,  M, "ActionFontStyle12", "", "", ""},
    {C::FontStyle13,  M, "ActionFontStyle13", "", "", ""},
    {C::FontStyle14,  M, "ActionFontStyle14", "", "", ""},
    {C::FontStyle15,  M, "ActionFontStyle15", "", "", ""},
    {C::FontStyleNoChangeFont, M, "ActionFontStyleNoChangeFont", "フォント名とサイズは変更しない(&N)", "", ""},
    {C::FontStyleSetting,      M, "ActionFontStyleSetting",      "フォントスタイル設定(&S)...",        "", ""},

    {C::InsertNode,   T, "ActionInsertNode",  "ノード挿入(&I)",            "ノード挿入|ノードを挿入します。",                   ""},
    {C::AddNode,      T, "ActionAddNode",     "ノード追加(&A)",            "ノード追加|ノードを追加します。",                   ""},
    {C::AddChildNode, T, "ActionAddChildNode", "子ノード追加(&C)",         "子ノード追加|子ノードを追加します。",               ""},
    // "Detele": the name is a key of section KeyBind in files users already have.
    {C::DeleteNode,   T, "ActionDeteleNode",  "ノード削除(&D)",            "ノード削除|ノードを削除します。",                   ""},
    {C::MovePrev,     T, "ActionMovePrev",    "前へ移動(&1)",              "前へ移動|1つ前へ移動します。",                      ""},
    {C::MoveNext,     T, "ActionMoveNext",    "後ろへ移動(&2)",            "後ろへ移動|1つ後ろへ移動します。",                  ""},
    {C::MoveUp,       T, "ActionMoveUp",      "上へ移動(&3)",              "上へ移動|上の階層へ移動します。",                   ""},
    {C::MoveDown,     T, "ActionMoveDown",    "下へ移動(&4)",              "下へ移動|下の階層へ移動します。",                   ""},
    {C::ExpandAll,    T, "ActionExpandAll",   "ノード以下を全て展開(&E)",  "ノード以下を全て展開|選択されているノード以下を全て展開します。", ""},
    {C::PrevFocus,    T, "ActionPrevFocus",   "前へ(&J)",                  "",                                                  ""},
    {C::NextFocus,    T, "ActionNextFocus",   "後ろへ(&K)",                "",                                                  ""},
    {C::SortNode,     T, "ActionSortNode",    "ソート(&H)...",             "ソート|ノードをソートします。",                     ""},
    {C::ChangeCaption, T, "ActionChangeCaption", "名前の変更(&N)",         "名前の変更|名前を変更します。",                     ""},
    // The tree's node commands share their names, and so their assigned keys, with the
    // main window's routed copy, cut and paste; they have no key of their own at first.
    {C::TreeCopy,     T, "ActionCopy",        "ノードコピー(&C)",          "ノードコピー|ノードをコピーします。",               ""},
    {C::TreeCut,      T, "ActionCut",         "ノード切り取り(&X)",        "ノード切り取り|ノードを切り取ります。",             ""},
    {C::TreePaste,    T, "ActionPaste",       "ノード貼り付け(&P)",        "ノード貼り付け|ノードを貼り付けます。",             ""},

    {C::Bold,         E, "ActionBold",        "ボールド(&B)",              "ボールド|太字の設定/解除を切り替えます。",          ""},
    {C::Italic,       E, "ActionItalic",      "イタリック(&I)",            "イタリック|斜体の設定/解除を切り替えます。",        ""},
    {C::Underline,    E, "ActionUnderline",   "下線(&U)",                  "下線|下線の設定/解除を切り替えます。",              ""},
    {C::StrikeOut,    E, "ActionStrikeOut",   "取り消し線(&S)",            "取り消し線|取り消し線の設定/解除を切り替えます。",  ""},
    {C::AlignLeft,    E, "ActionAlignLeft",   "左寄せ(&L)",                "左寄せ|段落を左に揃えます。",                       ""},
    {C::AlignRight,   E, "ActionAlignRight",  "右寄せ(&R)",                "右寄せ|段落を右に揃えます。",                       ""},
    {C::AlignCenter,  E, "ActionAlignCenter", "中央揃え(&C)",              "中央揃え|段落を中央に揃えます。",                   ""},
    {C::Bullets,      E, "ActionBullets",     "箇条書き(&D)",              "箇条書き|箇条書きの設定/解除を切り替えます。",      ""},
    {C::Numbering,    E, "ActionNumbering",   "番号付け(&N)",              "番号付け|番号付けの設定/解除を切り替えます。",      ""},
    {C::SuperScript,  E, "ActionSuperScript", "上付き文字(&X)",            "上付き文字|上付き文字の設定/解除を切り替えます。",  ""},
    {C::SubScript,    E, "ActionSubScript",   "下付き文字(&Y)",            "下付き文字|下付き文字の設定/解除を切り替えます。",  ""},
    {C::FontDlg,      E, "ActionFontDlg",     "フォント(&F)...",           "フォント|フォントを設定します。",                   ""},
    // The page's own clipboard commands keep their keys whatever the user assigns to the
    // main window's; they answer only while the page has the focus.
    {C::EditCopy,     E, "ActionEditCopy",    "コピー(&C)",                "コピー|選択範囲をクリップボードにコピーします。",   "Ctrl+C"},
    {C::EditCut,      E, "ActionEditCut",     "切り取り(&T)",              "切り取り|選択範囲を切り取ってクリップボードに移動します。", "Ctrl+X"},
    {C::EditPaste,    E, "ActionEditPaste",   "貼り付け(&P)",              "貼り付け|クリップボードの内容を貼り付けます。",     "Ctrl+V"},
    {C::EditFormatPaste, E, "ActionEditFormatPaste", "形式を選択して貼り付け(&S)...", "形式を選択して貼り付け|クリップボードの内容を、形式を選択して貼り付けます。", ""},
    {C::EditUndo,     E, "ActionEditUndo",    "元に戻す(&U)",              "元に戻す|直前に行った操作を取り消します。",         "Ctrl+Z"},
    {C::EditRedo,     E, "ActionEditRedo",    "やり直し(&R)",              "やり直し|直前に取り消した操作をやり直します。",     "Ctrl+Y"},
    {C::EditSelectAll, E, "ActionEditSelectAll", "全て選択(&A)",           "全て選択|ページ全体を選択します。",                 "Ctrl+A"},
    {C::SetEditRect,  E, "ActionSetEditRect", "ActionSetEditRect",         "",                                                  ""},
    {C::InsertLink,   E, "ActionInsertLink",  "リンク文字(&L)",            "リンク文字|リンク文字を挿入します。",               ""},
    {C::InsertPicture, E, "ActionInsertPicture", "画像(&G)...",            "画像|画像を挿入します。",                           ""},
    {C::InsertObject, E, "ActionInsertObject", "オブジェクト(&O)...",      "オブジェクト|OLEオブジェクトを挿入します。",        ""},
    {C::InsertTable,  E, "ActionInsertTable", "表(&T)...",                 "表|表を挿入します。",                               ""},

    {C::Print,        P, "ActionPrint",       "印刷(&P)...",               "",                                                  ""},
    {C::PrintSetting, P, "ActionPrintSetting", "設定(&S)...",              "",                                                  ""},
};

// The key assignment's rows in display order. The UTF-8 category string is repeated on every row,
// so a group is simply the run of rows that share it. Each command appears once. TreeCopy, TreeCut
// and TreePaste are not listed, because they carry the names of Copy, Cut and Paste and take their
// keys from them.
const std::vector<KeyBindEntry> kKeyBind = {
    {"ファイル", C::New},
    {"ファイル", C::Open},
    {"ファイル", C::Save},
    {"ファイル", C::SaveAs},
    {"ファイル", C::ExportPage},
    {"ファイル", C::ExportDoc},
    {"ファイル", C::PagePrint},
    {"ファイル", C::DocPrint},
    {"ファイル", C::Exit},
    {"移動", C::NaviPrev},
    {"移動", C::NaviNext},
    {"移動", C::PrevFocus},
    {"移動", C::NextFocus},
    {"ツリー", C::InsertNode},
    {"ツリー", C::AddNode},
    {"ツリー", C::AddChildNode},
    {"ツリー", C::AddFromFile},
    {"ツリー", C::MovePrev},
    {"ツリー", C::MoveNext},
    {"ツリー", C::MoveUp},
    {"ツリー", C::MoveDown},
    {"ツリー", C::DeleteNode},
    {"ツリー", C::TreeMergeNode},
    {"ツリー", C::TreeSplitNode},
    {"ツリー", C::ExpandAll},
    {"ツリー", C::SortNode},
    {"編集", C::EditUndo},
    {"編集", C::EditRedo},
    {"編集", C::Copy},
    {"編集", C::Cut},
    {"編集", C::Paste},
    {"編集", C::FormatPaste},
    {"編集", C::SelectAll},
    {"検索", C::Find},
    {"検索", C::FindPrev},
    {"検索", C::FindNext},
    {"検索", C::FindReplace},
    {"挿入", C::InsertLink},
    {"挿入", C::InsertPicture},
    {"挿入", C::InsertObject},
    {"挿入", C::InsertTable},
    {"書式", C::FontDlg},
    {"書式", C::Bold},
    {"書式", C::Italic},
    {"書式", C::Underline},
    {"書式", C::StrikeOut},
    {"書式", C::SuperScript},
    {"書式", C::SubScript},
    {"書式", C::AlignLeft},
    {"書式", C::AlignCenter},
    {"書式", C::AlignRight},
    {"書式", C::Bullets},
    {"書式", C::Numbering},
};

// Every command of kKeyBind plus TreeCopy, TreeCut and TreePaste, 56 in all. The three tree
// commands sit before DeleteNode, and MoveDown comes before MoveUp, so this is not kKeyBind's
// order with extras appended and must be edited separately when kKeyBind changes. TreeCopy's name
// is ActionCopy, so applying it reads the same KeyBind value as Copy: one assigned key reaches
// both the main window's routed copy and the tree pane's node copy.
const std::vector<Command> kApplyOrder = {
    C::New, C::Open, C::Save, C::SaveAs, C::ExportPage, C::ExportDoc, C::PagePrint,
    C::DocPrint, C::Exit, C::NaviPrev, C::NaviNext, C::PrevFocus, C::NextFocus,
    C::InsertNode, C::AddNode, C::AddChildNode, C::AddFromFile, C::MovePrev, C::MoveNext,
    C::MoveDown, C::MoveUp, C::TreeCopy, C::TreeCut, C::TreePaste, C::DeleteNode,
    C::TreeMergeNode, C::TreeSplitNode, C::ExpandAll, C::SortNode, C::EditUndo, C::EditRedo,
    C::Copy, C::Cut, C::Paste, C::FormatPaste, C::SelectAll, C::Find, C::FindPrev,
    C::FindNext, C::FindReplace, C::InsertLink, C::InsertPicture, C::InsertObject,
    C::InsertTable, C::FontDlg, C::Bold, C::Italic, C::Underline, C::StrikeOut,
    C::SuperScript, C::SubScript, C::AlignLeft, C::AlignCenter, C::AlignRight, C::Bullets,
    C::Numbering,
};
// clang-format on

} // namespace

// The whole table with its rows in enum order, so a walk over it reaches every command. That
// includes the font style rows, whose captions are empty until filled from the user's styles.
const std::vector<CommandDef> &commandTable()
{
    return kTable;
}

// Indexes by the enum's value, so Command::Open, value 1, reads the second row. The value must
// name an existing row. A row added, removed or moved without the same change to the enum makes
// every later command read its neighbour's row.
const CommandDef &commandDef(Command command)
{
    // The rows stand in the order of the enum; the tests hold the table to that.
    return kTable[static_cast<size_t>(command)];
}

// Linear search in table order that returns the first row matching both pane and name. The pane
// matters: "ActionCopy" finds Copy under Pane::Main and TreeCopy under Pane::Tree. Looking up
// "ActionEditCopy" under Pane::Main returns null, because that row belongs to the editor pane. The
// name is compared byte for byte, so letter case must match.
const CommandDef *findCommand(Pane pane, QByteArrayView name)
{
    for (const CommandDef &def : kTable) {
        if (def.pane == pane && name == QByteArrayView(def.name))
            return &def;
    }
    return nullptr;
}

// Names in the table are plain ASCII, so decoding them as Latin-1 gives the same text. Copy and
// TreeCopy both come back as "ActionCopy".
QString name(Command command)
{
    return QString::fromLatin1(commandDef(command).name);
}

// Captions hold Japanese text and must be decoded as UTF-8. The font style rows give an empty
// string, and SetEditRect's caption is its own name.
QString caption(Command command)
{
    return QString::fromUtf8(commandDef(command).caption);
}

// Empty for a command without a default, such as SaveAs. Otherwise it has the form
// parseShortcutText accepts, such as "Ctrl+N" or "Alt+Left".
QString defaultKey(Command command)
{
    return QString::fromLatin1(commandDef(command).defaultKey);
}

// Splits at the first bar only, so "a|b|c" gives tooltip "a" and status tip "b|c". Without a bar,
// both halves are the whole hint, so an empty hint yields two empty strings.
HintParts splitHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {hint, hint};
    // A hint ending in the bar, such as "a|", gives an empty status tip; mid past the last
    // character returns empty rather than failing.
    return {hint.left(bar), hint.mid(bar + 1)};
}

// The same static object on every call, so a caller may keep the reference for the program's
// lifetime.
const std::vector<KeyBindEntry> &keyBindList()
{
    return kKeyBind;
}

// Same lifetime as keyBindList. Code that applies keys should follow this order, not the display
// order of keyBindList.
const std::vector<Command> &keyBindApplyOrder()
{
    return kApplyOrder;
}

} // namespace kelp::commands

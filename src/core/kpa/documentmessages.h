#pragma once

#include <QString>

namespace kelp::messages {

// The texts users see around reading documents; they are fixed and kept verbatim.

// A page line stands before the first node of a document.
inline QString strangeFile()
{
    return QStringLiteral("おかしなファイルを読み込んだみたい");
}

// The question after a document could not be read.
inline QString readAsTextQuestion(const QString &path)
{
    return path
        + QStringLiteral("をkelpファイルとして読み込めませんでした。\r\n"
                         "テキストファイルとして読み込んでみますか？");
}

inline QString fileNotFound()
{
    return QStringLiteral("ファイルが見つかりませんでした");
}

// Said once per imported file whose headings held characters Shift-JIS cannot.
inline QString captionsReplaced()
{
    return QStringLiteral("Shift-JISで表せない文字を「?」に置き換えた見出しがあります。");
}

} // namespace kelp::messages

namespace kelp::messages {

// The file ended early (bytes after a NUL, or the last page inside an RTF group): it is
// opened as far as it reads, and saving would keep only that part.
inline QString incompleteFile(const QString &fileName)
{
    return QStringLiteral("「%1」は途中で切れている可能性があります。"
                          "保存すると、読み込めた部分だけで上書きされます。")
        .arg(fileName);
}

} // namespace kelp::messages

namespace kelp::messages {

// A document that would need more memory than there is to open.
inline QString documentTooLarge()
{
    return QStringLiteral("文書が大きすぎるため開けません。");
}

// A text import stopped at the node limit; the nodes made before stay.
inline QString tooManyNodes()
{
    return QStringLiteral("ノードが多すぎるため、読み込みを中止しました。");
}

} // namespace kelp::messages

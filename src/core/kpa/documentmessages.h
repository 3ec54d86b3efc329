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

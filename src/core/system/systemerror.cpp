/*
 * Turns an errno value into text for the user. The causes a failed save most often meets get fixed
 * Japanese messages, and ENOMEM shares the out-of-memory text. Any other value falls through to
 * the C library's strerror text.
 */
#include "core/system/systemerror.h"

#include <cerrno>
#include <cstring>

namespace kelp {

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが拒否されました。");
    case EROFS:
        return QStringLiteral("読み取り専用の場所には書き込めません。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("保存先のフォルダが見つかりません。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが発生しました。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case ENOMEM:
        return outOfMemoryText();
    default:
        // strerror answers in the locale's encoding, hence fromLocal8Bit rather than UTF-8.
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

QString outOfMemoryText()
{
    return QStringLiteral("メモリが不足しています。");
}

} // namespace kelp

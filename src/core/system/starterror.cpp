/*
 * Gives a fixed Japanese message for each loader error number and maps POSIX errno values from
 * starting a process onto those numbers. startErrorNumber picks the number that startErrorText
 * turns into a message. -1, and numbers without a case of their own such as 4, 7 or 9, get the
 * default text.
 */
#include "core/system/starterror.h"

#include <cerrno>

namespace kelp {

QString startErrorText(int errorNumber)
{
    switch (errorNumber) {
    // 0 has a message of its own, so it does not mean "no failure"; startErrorNumber returns -1,
    // never 0, for an errno it does not know.
    case 0:
        return QStringLiteral(
            "System Memoryが足りない,or,EXE Fileが壊れていた,or,再配置が無効のいずれかです");
    case 2:
        return QStringLiteral("EXEファイルが見つかりません");
    case 3:
        return QStringLiteral("パスが見つかりませんでした");
    case 5:
        return QStringLiteral(
            "TaskへのDynamic Linkを実行しようとした,or,共有違反 or NetWork保護エラー");
    case 6:
        return QStringLiteral("各タスクに対してライブラリが別々のデータセグメントを要求した");
    case 8:
        return QStringLiteral("メモリ不足のためアプリケーションを起動できませんでした");
    case 10:
        return QStringLiteral("Windows のバージョンが正しくありません");
    case 11:
        return QStringLiteral("EXEファイルが無効");
    case 12:
    case 13:
        return QStringLiteral("EXE FIleは，異なるオペレーティングシステム用に設計されています");
    case 14:
        return QStringLiteral("実行可能ファイルのタイプが不明です");
    case 15:
        return QStringLiteral("リアルモードのアプリケーションをロードしようとしました");
    case 16:
        return QStringLiteral(
            "複数のDataSegmentを含むEXEから2番目のインスタンスをロードしようとした");
    case 19:
        return QStringLiteral("圧縮された実行可能ファイルをロードしようとした");
    case 20:
        return QStringLiteral("DLLファイルが無効です");
    case 21:
        return QStringLiteral("このアプリケーションには，32 ビット版の Windows が必要です");
    default:
        return QStringLiteral("未定義のエラー");
    }
}

int startErrorNumber(int posixErrno)
{
    switch (posixErrno) {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return 3;
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return 5;
    case ENOMEM:
    // EAGAIN and E2BIG share row 8 with ENOMEM, the table's row for running short of memory.
    case EAGAIN:
    case E2BIG:
        return 8;
    case ENOEXEC:
        return 11;
    case ELIBBAD:
    case ELIBACC:
    case ELIBMAX:
    case ELIBEXEC:
        return 20;
    default:
        return -1;
    }
}

} // namespace kelp

/*
 * Checks that startErrorNumber turns a POSIX errno from a failed process start into a row number
 * and that startErrorText gives that row's message. Numbers without a row fall back to the
 * undefined-error text.
 */
#include "testutil.h"

#include "core/system/starterror.h"

#include <cerrno>

using namespace kelp;

TEST(StartError, LinuxFailuresLandOnTheNearestRow)
{
    struct Row
    {
        int posixErrno;
        const char *text;
    };
    const Row rows[] = {
        {ENOENT, "EXEファイルが見つかりません"}, {ENOTDIR, "パスが見つかりませんでした"},
        {EACCES, "TaskへのDynamic Linkを実行しようとした,or,共有違反 or NetWork保護エラー"},
        {ENOMEM, "メモリ不足のためアプリケーションを起動できませんでした"},
        {ENOEXEC, "EXEファイルが無効"}, {ELIBBAD, "DLLファイルが無効です"}, {EIO, "未定義のエラー"},
        {0, "未定義のエラー"}, // no errno is no reason: not the loader's "0" row
    };
    for (const Row &r : rows)
        EXPECT_EQ(startErrorText(startErrorNumber(r.posixErrno)), QString::fromUtf8(r.text))
            << r.posixErrno;
}

TEST(StartError, TableRowsByNumber)
{
    // Rows 12 and 13 share one message.
    EXPECT_EQ(startErrorText(12), startErrorText(13));
    EXPECT_EQ(
        startErrorText(21), QString("このアプリケーションには，32 ビット版の Windows が必要です"));
    EXPECT_EQ(startErrorText(0),
        QString("System Memoryが足りない,or,EXE Fileが壊れていた,or,再配置が無効のいずれかです"));
    // Numbers with no row of their own, large ones included, give the undefined-error text.
    for (int n : {1, 4, 7, 9, 17, 18, 22, 1000})
        EXPECT_EQ(startErrorText(n), QString("未定義のエラー")) << n;
}

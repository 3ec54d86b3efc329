// Opening an entry of the second recent-file list starts another copy of the program
// with the document and "aa"; a copy that cannot start is explained.

#include "gui/newcopylauncher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using kelp::gui::NewCopyLauncher;

namespace {

// Writes the bytes, closes the file, then sets the permissions; it returns the path, or an empty
// string when the file cannot be opened for writing.
QString writeFile(
    const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    f.close();
    f.setPermissions(permissions);
    return path;
}

} // namespace

TEST(NewCopyLauncher, StartsTheProgramWithThePathAndAa)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("args.txt");
    // The fake program is a shell script that prints each argument followed by "|" into a
    // temporary file, then renames that file to args.txt, so args.txt appears only once it is
    // complete.
    const QString program = writeFile(dir.filePath("fake-kelpwood"),
        "#!/bin/sh\nprintf '%s|' \"$@\" > '" + out.toUtf8() + ".tmp' && mv '" + out.toUtf8()
            + ".tmp' '" + out.toUtf8() + "'\n",
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    NewCopyLauncher launcher(program);
    const QString document = dir.filePath("日本語 の文書.kpa");
    ASSERT_TRUE(launcher.start(document)) << launcher.errorMessage().toStdString();

    QElapsedTimer timer;
    timer.start();
    // The launched copy runs on its own, so this polls every 20 ms for up to 10 s until args.txt
    // exists.
    while (!QFile::exists(out) && timer.elapsed() < 10000)
        QThread::msleep(20);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // For the document "…/日本語 の文書.kpa" the script writes "…/日本語 の文書.kpa|aa|", so the space and the
    // Japanese characters arrive as one argument.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), document + "|aa|");
}

TEST(NewCopyLauncher, AFailedStartSaysWhyAndWhatWasTried)
{
    QTemporaryDir dir;
    struct Row
    {
        QString program;
        QString reason;
    };
    // An existing script without the owner's execute bit.
    const QString notExecutable = writeFile(
        dir.filePath("plain"), "#!/bin/sh\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Executable, but 64 bytes of 0x01 that start no script or binary.
    const QString noFormat = writeFile(dir.filePath("garbage"), QByteArray(64, '\x01'),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const Row rows[] = {
        {dir.filePath("missing"), "EXEファイルが見つかりません"},
        {dir.filePath("no-folder/kelpwood"), "パスが見つかりませんでした"},
        {notExecutable, "TaskへのDynamic Linkを実行しようとした,or,共有違反 or NetWork保護エラー"},
        {noFormat, "EXEファイルが無効"},
    };
    for (const Row &r : rows) {
        NewCopyLauncher launcher(r.program);
        EXPECT_FALSE(launcher.start("/d/doc.kpa")) << r.program.toStdString();
        // The message is the reason, then " PATH=", the program, the document in double quotes,
        // and "aa".
        EXPECT_EQ(launcher.errorMessage(), r.reason + " PATH=" + r.program + " \"/d/doc.kpa\" aa")
            << launcher.errorMessage().toStdString();
    }
}

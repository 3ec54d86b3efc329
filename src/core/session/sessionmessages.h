#pragma once

#include <QString>

namespace kelp::messages {

// The texts users see around saving; they are fixed and kept verbatim.

// A save failed; reason says why in words (systemErrorText).
inline QString saveFailed(const QString &fileName, const QString &reason)
{
    return QStringLiteral("「%1」を保存できませんでした。ディスク上の文書は変更されていません。")
               .arg(fileName)
        + QLatin1Char('\n') + reason;
}

// The document file changed since it was read or last saved.
inline QString changedByOtherProgram(const QString &fileName)
{
    return QStringLiteral("「%1」は他のプログラムによって変更されています。上書きしますか？")
        .arg(fileName);
}

// A complete save was left under a temporary name beside the document.
inline QString unfinishedSaveQuestion()
{
    return QStringLiteral("前回の保存が完了していないファイルがあります。そちらを開きますか？");
}

// No backup copy could be made; the save goes on.
inline QString backupNotMade(const QString &reason)
{
    return QStringLiteral("バックアップを作成できませんでした。") + reason
        + QStringLiteral("\nバックアップなしで保存します。");
}

// Autosaved changes of the document are newer than the document.
inline QString restoreUnsavedQuestion()
{
    return QStringLiteral("保存されていない変更が見つかりました。復元しますか？");
}

} // namespace kelp::messages

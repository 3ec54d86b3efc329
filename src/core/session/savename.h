#pragma once

#include <QByteArray>
#include <QString>

namespace kelp {

struct SaveProposal
{
    QString path; // the name the save dialog starts with
    int filterIndex = 0; // 0 "kpaファイル", 1 "kpzファイル"
};

// What Save As proposes. For a new document, or one that came from a file that is no
// document (any extension but exactly ".kpa" or ".kpz"), the first node's caption
// without the characters a file name cannot or should not hold, "..” shortened to ".";
// otherwise the current path itself, with the filter of its extension.
SaveProposal saveAsProposal(const QString &currentPath, const QByteArray &firstCaption);

// "Kelpwood - <path>", or "Kelpwood - 新規文書" for a document without a path.
QString windowTitle(const QString &currentPath);

} // namespace kelp

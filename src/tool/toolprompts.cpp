/*
 * Answers the loader's questions for the command line: each question or warning becomes one
 * kelptool-prefixed line on stderr. Reading as text happens only when its flag is set.
 */
#include "tool/toolprompts.h"

#include "core/kpa/documentmessages.h"

#include <QFileInfo>

#include <cstdio>

namespace kelptool {

bool ToolPrompts::askReadAsText(const QString &path, const QString &reason)
{
    if (readAsTextOnFailure)
        return true;
    // The first line of the question is the failure message itself.
    const QString first = kelp::messages::readAsTextQuestion(path).section(QLatin1Char('\r'), 0, 0);
    std::fprintf(
        stderr, "kelptool: %s (%s)\n", first.toUtf8().constData(), reason.toUtf8().constData());
    // Without the flag the answer is no, after this line has said why.
    return false;
}

void ToolPrompts::warnFileNotFound(const QString &path)
{
    std::fprintf(stderr, "kelptool: %s: %s\n", kelp::messages::fileNotFound().toUtf8().constData(),
        path.toUtf8().constData());
}

void ToolPrompts::warnIncompleteFile(const QString &path)
{
    const QString text = kelp::messages::incompleteFile(QFileInfo(path).fileName());
    std::fprintf(stderr, "kelptool: %s\n", text.toUtf8().constData());
}

} // namespace kelptool

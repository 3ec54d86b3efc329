/*
 * Converts any RTF file to plain text on stdout. runRtf2Txt reads the whole file and skips a UTF-8
 * byte order mark and leading whitespace. It then requires that what remains begins with "{\rtf",
 * passes it through the page RTF reader into a QTextDocument, and prints that document's plain
 * text.
 */
#include "core/page/pagecontent.h"
#include "core/rtf/rtfreader.h"
#include "tool/commandline.h"
#include "tool/commands.h"

#include <QFile>
#include <QTextDocument>

#include <cstdio>

namespace kelptool {

void setupRtf2Txt(CommandLine &line)
{
    line.addArgument(QStringLiteral("FILE"), QStringLiteral("The RTF file to read."));
}

// Any RTF file, not only our pages, goes through the page reader.
int runRtf2Txt(const CommandLine &line)
{
    const QString path = line.arguments().constFirst();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(path + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    // Read errors are checked separately from open errors, since readAll can fail after a
    // successful open.
    if (file.error() != QFileDevice::NoError)
        return failure(path + QStringLiteral(": ") + file.errorString());
    // Other writers put a byte order mark or blank lines before the document.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // For example, a byte order mark followed by "\r\n{\rtf1" gives start = 5.
    while (start < bytes.size()
        && (bytes[start] == ' ' || bytes[start] == '\r' || bytes[start] == '\n'
            || bytes[start] == '\t'))
        ++start;
    const QByteArrayView rtf = QByteArrayView(bytes).sliced(start);
    if (!rtf.startsWith("{\\rtf"))
        return failure(path + QStringLiteral(": not an RTF file (it does not begin with {\\rtf)"));
    QTextDocument doc;
    kelp::richtext::readRtf(doc, rtf);
    printPlainText(kelp::richtext::plainText(doc));
    // A failed flush of stdout turns a finished conversion into a failure.
    return std::fflush(stdout) == 0 ? Success : failure(QStringLiteral("cannot write the output"));
}

} // namespace kelptool

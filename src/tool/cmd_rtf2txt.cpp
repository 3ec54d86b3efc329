#include "core/page/pagecontent.h"
#include "core/rtf/rtfreader.h"
#include "tool/commands.h"

#include <QFile>
#include <QTextDocument>

#include <cstdio>

namespace kelptool {

// kelptool rtf2txt FILE: any RTF file to plain text through the page reader.
int runRtf2Txt(const QStringList &args)
{
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return usageError(QString(), "rtf2txt");
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly))
        return failure(args[0] + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(args[0] + QStringLiteral(": ") + file.errorString());
    // Other writers put a byte order mark or blank lines before the document.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < bytes.size()
        && (bytes[start] == ' ' || bytes[start] == '\r' || bytes[start] == '\n'
            || bytes[start] == '\t'))
        ++start;
    const QByteArrayView rtf = QByteArrayView(bytes).sliced(start);
    if (!rtf.startsWith("{\\rtf"))
        return failure(
            args[0] + QStringLiteral(": not an RTF file (it does not begin with {\\rtf)"));
    QTextDocument doc;
    kelp::richtext::readRtf(doc, rtf);
    printPlainText(kelp::richtext::plainText(doc));
    return std::fflush(stdout) == 0 ? Success : failure(QStringLiteral("cannot write the output"));
}

} // namespace kelptool

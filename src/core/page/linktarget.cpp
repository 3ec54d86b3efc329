#include "core/page/linktarget.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kelp::richtext {

namespace {

// Types that run when opened, whatever their permission bits (a page written on Windows
// names programs and scripts by extension; a desktop file or an AppImage starts a program).
const char *const RunningSuffixes[] = {"exe", "com", "bat", "cmd", "pif", "scr", "msi", "vbs",
    "vbe", "js", "jse", "wsf", "wsh", "ps1", "hta", "cpl", "lnk", "jar", "sh", "bash", "csh", "zsh",
    "ksh", "py", "pl", "rb", "desktop", "appimage", "run", "bin", "command", "reg"};

} // namespace

bool runsWhenOpened(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    for (const char *s : RunningSuffixes)
        if (suffix == QLatin1String(s))
            return true;
    return info.isFile() && info.isExecutable();
}

ExternalLink externalLink(const QString &text, const QString &documentFolder)
{
    ExternalLink link;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return link;
    // A scheme needs two letters at least, so "C:\memo.txt" stays a path.
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    const QString scheme = colon > 1 ? trimmed.left(colon).toLower() : QString();
    const bool hasScheme = !scheme.isEmpty()
        && std::all_of(scheme.begin(), scheme.end(),
            [](QChar c) { return c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'; })
        && scheme.at(0).isLetter();
    if (hasScheme && scheme != QLatin1String("file")) {
        link.url = QUrl(trimmed, QUrl::TolerantMode);
        link.shown = trimmed;
        const bool script = scheme == QLatin1String("javascript")
            || scheme == QLatin1String("vbscript") || scheme == QLatin1String("data");
        link.kind = script || !link.url.isValid() ? ExternalLink::Refused : ExternalLink::Open;
        return link;
    }
    QString path = hasScheme ? QUrl(trimmed).toLocalFile() : trimmed;
    // Pages written on Windows separate folders with backslashes.
    if (!hasScheme)
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isRelative())
        path = QDir(documentFolder.isEmpty() ? QDir::currentPath() : documentFolder)
                   .absoluteFilePath(path);
    path = QDir::cleanPath(path);
    link.shown = QDir::toNativeSeparators(path);
    link.url = QUrl::fromLocalFile(path);
    link.kind = runsWhenOpened(path) ? ExternalLink::Refused : ExternalLink::Open;
    return link;
}

} // namespace kelp::richtext

#pragma once

#include <QString>
#include <QUrl>

namespace kelp::richtext {

// Where a link that names no node goes. A text with a URL scheme is that URL; anything
// else is a local path, relative to the document's folder when not absolute. Nothing is
// ever run: a script URL, a data URL or a file that would run as a program on opening is
// refused, and the window shows its path instead of opening it.
struct ExternalLink
{
    enum Kind { Open, Refused, Empty };
    Kind kind = Empty;
    QUrl url; // what to open (Open)
    QString shown; // the URL or the absolute path, for messages
};

ExternalLink externalLink(const QString &text, const QString &documentFolder);

// Whether opening the file would run it: marked executable, or a type that the desktop
// hands to an interpreter or a launcher.
bool runsWhenOpened(const QString &path);

} // namespace kelp::richtext

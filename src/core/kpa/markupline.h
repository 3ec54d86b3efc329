#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace kelp {

// The .kpa format has no escaping: a page line equal to "<group>", "</group>",
// "<content>" or "</content>", or beginning with "<chapter>" (all compared with case),
// is read back as markup. Every writer of page lines must avoid them.
bool isMarkupLine(QByteArrayView line);

// The page lines to write for a node so that they read back as the same page. Pages that
// hold no markup line come back unchanged. In an RTF page the leading "<" of such a line
// becomes the RTF escape \'3c, which reads as the same character; a plain-text page (one
// that came from a text import) is turned into an RTF page with the same text.
//
// An entry holding a line break is first split where the reader would split it, so
// that no piece of it can pass as markup; NUL bytes are dropped, as the reader ends the
// whole text at the first one.
QList<QByteArray> markupSafePage(const QList<QByteArray> &content);

// A caption as it can stand on its chapter line: up to the first CR, LF or NUL.
QByteArrayView captionLine(QByteArrayView caption);

// A plain CP932 text page as RTF: one paragraph per line, in the default font.
QList<QByteArray> plainLinesToRtf(const QList<QByteArray> &lines);

} // namespace kelp

#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

namespace kelp::richtext {

// QTextDocument into RTF bytes in the style of the Windows rich edit control:
// "{\rtf1\ansi\ansicpg932\deff0...", a font table with each face's \fcharset, a colour
// table, "\viewkind4\uc1", CP932 text as \'xx, \uN for what CP932 cannot hold, lines ended
// by CR LF with each paragraph's text and its closing \par on one line. The writer knows
// no container: a document file that stores these lines makes them safe for itself.

// The whole document.
QByteArray writeRtf(const QTextDocument &doc);

// The cursor's selection with its formatting (split, copy); an empty selection gives an
// empty RTF document.
QByteArray writeRtf(const QTextCursor &selection);

} // namespace kelp::richtext

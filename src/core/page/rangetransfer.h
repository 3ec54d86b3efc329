#pragma once

#include <QByteArray>

class QTextCursor;

namespace kelp::richtext {

// Takes the selection out of the page with its formatting, as splitting a node does: the
// selected range as RTF (what the writer gives for it) and the range removed, in one undo
// step. An empty selection gives an empty RTF document and changes nothing.
QByteArray takeRange(QTextCursor &cursor);

} // namespace kelp::richtext

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace kelp::richtext {

// A page's bytes into the document: RTF when they begin "{\rtf", plain CP932 text (lines
// split at CR LF, LF or CR) otherwise.
void loadPageBytes(QTextDocument &doc, QByteArrayView bytes);

// The page as plain text, paragraphs ended by CR LF (none after the last), in Unicode and
// in CP932 bytes. Pictures and objects contribute nothing (a placeholder character would
// only turn into '?' in CP932 and into a stray line in the text exports); a line break
// inside a paragraph gives CR LF as well; a table cell ends with a tab, a row with CR LF.
// Characters CP932 cannot hold become '?' in the CP932 form.
QString plainText(const QTextDocument &doc);
QByteArray plainTextCp932(const QTextDocument &doc);

} // namespace kelp::richtext

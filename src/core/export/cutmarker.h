#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kelp {

// Private notes after "//=" are kept out of printouts and the document RTF: a page line
// that ends with "\par" and holds "//=" from its second character on loses everything
// from the first "//=" up to its "\par" (control words there included). A line that
// starts with "//=" or does not end with "\par" stays whole.
//
// Appends the line, cut or not, to out (without a line end).
void appendCutLine(QByteArray &out, QByteArrayView line);

} // namespace kelp

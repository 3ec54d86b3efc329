#pragma once

#include <QByteArrayView>
#include <QList>

namespace kelp {

// Splits text into lines the way documents and imported text files are read: at CR LF,
// at a lone CR and at a lone LF; a NUL byte ends the text; a final line without a line
// end counts, an empty text has no lines. The views point into `text`.
QList<QByteArrayView> splitLines(QByteArrayView text);

// The same lines one at a time, for readers of large texts: a list of views costs 16
// bytes a line, a gigabyte for a file of empty lines.
class LineReader
{
public:
    explicit LineReader(QByteArrayView text);
    // The next line, false after the last.
    bool next(QByteArrayView *line);

private:
    const char *m_p;
    const char *m_end;
    const char *m_nextCr;
    const char *m_nextLf;
};

} // namespace kelp

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace kelp {

// The whole input as one zlib stream (RFC 1950) at level 9; the output starts 78 DA.
QByteArray compressText(QByteArrayView text);

// Reads one zlib stream from the first byte to its end; bytes after it are ignored. An
// empty input gives an empty output. Returns false with a message in *error when the data
// is not a valid, complete stream or would inflate beyond maxOutput bytes (a guard
// against decompression bombs).
inline constexpr qsizetype DefaultMaxDocumentBytes = qsizetype(2) * 1024 * 1024 * 1024 - 64;
bool decompressText(QByteArrayView data, QByteArray *out, QString *error,
    qsizetype maxOutput = DefaultMaxDocumentBytes);

// Writes bytes to a device, compressed as one zlib stream at level 9 or as they are, in
// pieces, so a large document is never held twice in memory.
class DocumentSink
{
public:
    DocumentSink(QIODevice *device, bool compressed);
    ~DocumentSink();
    DocumentSink(const DocumentSink &) = delete;
    DocumentSink &operator=(const DocumentSink &) = delete;

    void append(QByteArrayView bytes);
    // Writes what is buffered and ends the stream; false on a write error.
    bool finish();
    QString errorString() const { return m_error; }

private:
    bool flushBuffer(bool last);

    QIODevice *m_device;
    bool m_compressed;
    bool m_failed = false;
    QByteArray m_buffer;
    QByteArray m_out;
    QString m_error;
    struct Deflater;
    Deflater *m_deflater = nullptr;
};

} // namespace kelp

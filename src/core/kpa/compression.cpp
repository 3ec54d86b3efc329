/*
 * Compresses document text with zlib in two ways: whole buffers with compressText and
 * decompressText, or streaming with DocumentSink. A sink collects appended bytes into 4 MiB chunks
 * and either writes them to the device as they are or deflates them there. Callers append and then
 * call finish() once, which drains the deflater with Z_FINISH. Once a sink has failed, it ignores
 * further input and keeps its first error.
 */
#include "core/kpa/compression.h"

#include "core/kpa/documentmessages.h"

#include <QCoreApplication>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>

namespace kelp {
namespace {

constexpr qsizetype ChunkSize = 4 * 1024 * 1024;

} // namespace

QByteArray compressText(QByteArrayView text)
{
    // compressBound gives the worst-case size, so the call cannot run out of room; it then sets
    // size to the real length.
    uLongf size = compressBound(uLong(text.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const int r = compress2(reinterpret_cast<Bytef *>(out.data()), &size,
        reinterpret_cast<const Bytef *>(text.data()), uLong(text.size()), 9);
    if (r != Z_OK)
        return QByteArray();
    out.truncate(qsizetype(size));
    return out;
}

bool decompressText(QByteArrayView data, QByteArray *out, QString *error, qsizetype maxOutput)
{
    out->clear();
    // Empty input means an empty document, not an error.
    if (data.isEmpty())
        return true;

    z_stream zs {};
    if (inflateInit(&zs) != Z_OK) {
        *error = QStringLiteral("zlib could not be initialised");
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    // zlib counts in 32 bits; feed large inputs in pieces.
    qsizetype inLeft = data.size();
    qsizetype produced = 0;
    // A document compresses to a fraction of its size; start from a guess and grow.
    out->resize(std::min<qsizetype>(std::max<qsizetype>(data.size() * 4, 4096), maxOutput));
    int r = Z_OK;
    while (true) {
        // avail_in is 32 bits wide, so the input is handed over at most 1 GiB at a time, and again
        // whenever zlib has used it up.
        if (zs.avail_in == 0 && inLeft > 0) {
            const auto piece = std::min<qsizetype>(inLeft, 1 << 30);
            zs.avail_in = uInt(piece);
            inLeft -= piece;
        }
        if (produced == out->size()) {
            // Output that fills maxOutput before the stream ends is refused as too large. Below
            // that limit, the buffer doubles.
            if (out->size() >= maxOutput) {
                inflateEnd(&zs);
                out->clear();
                *error = messages::documentTooLarge();
                return false;
            }
            out->resize(std::min<qsizetype>(out->size() * 2, maxOutput));
        }
        const auto room = std::min<qsizetype>(out->size() - produced, 1 << 30);
        zs.next_out = reinterpret_cast<Bytef *>(out->data() + produced);
        zs.avail_out = uInt(room);
        r = inflate(&zs, Z_NO_FLUSH);
        produced += room - qsizetype(zs.avail_out);
        if (r == Z_STREAM_END)
            break;
        // Z_BUF_ERROR only means no progress. With input still left, or with the output full, the
        // loop carries on; with nothing left, the stream was cut short.
        if (r == Z_BUF_ERROR && zs.avail_in == 0 && inLeft == 0)
            break; // input ended inside the stream
        if (r != Z_OK && r != Z_BUF_ERROR)
            break;
    }
    // The message is taken before inflateEnd releases the stream.
    const char *message = zs.msg;
    inflateEnd(&zs);
    if (r != Z_STREAM_END) {
        out->clear();
        *error = r == Z_BUF_ERROR ? QStringLiteral("the compressed data ends early")
                                  : QStringLiteral("the data is not a valid zlib stream");
        if (message)
            *error += QStringLiteral(" (") + QString::fromLatin1(message) + QLatin1Char(')');
        return false;
    }
    out->truncate(produced);
    // Drops the spare room left over from doubling the buffer.
    out->squeeze();
    return true;
}

struct DocumentSink::Deflater
{
    z_stream zs {};
};

DocumentSink::DocumentSink(QIODevice *device, bool compressed)
    : m_device(device), m_compressed(compressed)
{
    // The buffer is flushed as soon as it reaches ChunkSize, so it passes that size only by the
    // last append.
    m_buffer.reserve(ChunkSize + 64 * 1024);
    if (m_compressed) {
        m_deflater = new Deflater;
        // The same parameters compress2() uses at level 9, so a streamed document has the
        // same bytes as compressText() gives for it.
        if (deflateInit(&m_deflater->zs, 9) != Z_OK) {
            // With m_failed set, append() ignores everything and finish() returns false with this
            // error.
            m_failed = true;
            m_error = QStringLiteral("zlib could not be initialised");
        }
        // One chunk of deflate output is written to the device before the next is produced.
        m_out.resize(ChunkSize);
    }
}

DocumentSink::~DocumentSink()
{
    if (m_deflater) {
        deflateEnd(&m_deflater->zs);
        delete m_deflater;
    }
}

void DocumentSink::append(QByteArrayView bytes)
{
    if (m_failed)
        return;
    m_buffer.append(bytes.data(), bytes.size());
    // A failure here stays in m_failed and is reported by finish().
    if (m_buffer.size() >= ChunkSize)
        flushBuffer(false);
}

bool DocumentSink::flushBuffer(bool last)
{
    if (m_failed)
        return false;
    if (!m_compressed) {
        if (!m_buffer.isEmpty() && m_device->write(m_buffer) != m_buffer.size()) {
            m_failed = true;
            m_error = m_device->errorString();
        }
        // resize(0) empties the buffer but keeps its capacity for the next chunk, even after a
        // failure.
        m_buffer.resize(0);
        return !m_failed;
    }
    z_stream &zs = m_deflater->zs;
    zs.next_in = reinterpret_cast<Bytef *>(m_buffer.data());
    zs.avail_in = uInt(m_buffer.size());
    int r = Z_OK;
    do {
        zs.next_out = reinterpret_cast<Bytef *>(m_out.data());
        zs.avail_out = uInt(m_out.size());
        // Under Z_NO_FLUSH, deflate may hold input back, and a completely filled output means more
        // may be waiting, so the loop drains until the output has room. Under Z_FINISH, it repeats
        // while deflate returns Z_OK.
        r = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        const qsizetype have = m_out.size() - qsizetype(zs.avail_out);
        if (have > 0 && m_device->write(m_out.constData(), have) != have) {
            m_failed = true;
            m_error = m_device->errorString();
            break;
        }
    } while (last ? r == Z_OK : zs.avail_out == 0);
    // A finishing pass that stops before Z_STREAM_END leaves the stream incomplete and counts as a
    // failure.
    if (!m_failed && last && r != Z_STREAM_END) {
        m_failed = true;
        m_error = QStringLiteral("compression failed");
    }
    m_buffer.resize(0);
    return !m_failed;
}

bool DocumentSink::finish()
{
    return flushBuffer(true);
}

} // namespace kelp

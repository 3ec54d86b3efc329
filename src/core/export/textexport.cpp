/*
 * Writes the flat and outline text exports. writeNodes walks the tree in document order with each
 * node's depth, adds a head, the caption and the page text to a PieceWriter buffer, and hands the
 * buffer to the device once about 1 MiB has gathered. After each node, the progress callback can
 * stop the walk. The export functions wrap these writers, and the editor page, in writeExportFile
 * for a path.
 */
#include "core/export/textexport.h"

#include "core/export/pagetext.h"
#include "core/model/documentmodel.h"
#include "core/model/documentwalk.h"
#include "core/page/pagecontent.h"

#include <QIODevice>
#include <QTextDocument>

namespace kelp {
namespace {

// Output is handed to the file in pieces of about this size: few system calls, and never
// the whole text in memory.
constexpr qsizetype FlushBytes = 1 << 20;

// "■" in CP932.
const QByteArray Mark = QByteArrayLiteral("\x81\xa1");

class PieceWriter
{
public:
    explicit PieceWriter(QIODevice &out) : m_out(out) { m_buffer.reserve(FlushBytes * 2); }

    QByteArray &buffer() { return m_buffer; }
    // Writes what has gathered once it is large enough (or always with force).
    bool flush(bool force = false)
    {
        // An unforced flush below FlushBytes writes nothing and reports success.
        if (m_buffer.isEmpty() || (!force && m_buffer.size() < FlushBytes))
            return true;
        // A short write counts as failure. The buffer is emptied either way, so nothing is written
        // twice.
        const bool ok = m_out.write(m_buffer) == m_buffer.size();
        m_buffer.clear();
        return ok;
    }

private:
    QIODevice &m_out;
    QByteArray m_buffer;
};

template<typename Head>
bool writeNodes(
    const DocumentModel &model, QIODevice &out, const ExportProgress &progress, Head head, bool gap)
{
    PieceWriter writer(out);
    const qint64 total = model.nodeCount();
    qint64 done = 0;
    bool failed = false;
    // The lambda returns false both for a failed write and for a declined progress call; failed
    // tells the two apart.
    const bool finished = forEachNodeWithDepth(model, [&](const TreeNode *node, int depth) {
        QByteArray &b = writer.buffer();
        head(b, depth);
        // The caption bytes go out as stored, without conversion; the caption and the page text
        // each end in CR LF, and the flat text adds one more CR LF as an empty line.
        b.append(node->data().caption).append("\r\n", 2);
        b.append(pagePlainText(node->data().content)).append("\r\n", 2);
        if (gap)
            b.append("\r\n", 2);
        if (!writer.flush()) {
            failed = true;
            return false;
        }
        ++done;
        return !progress || progress(done, total);
    });
    // A cancelled walk short-circuits before the forced flush, so the last partial buffer is not
    // written.
    return finished && !failed && writer.flush(true);
}

} // namespace

bool writeDocumentText(const DocumentModel &model, QIODevice &out, const ExportProgress &progress)
{
    return writeNodes(
        model, out, progress, [](QByteArray &b, int) { b.append(Mark); }, true);
}

bool writeOutlineText(const DocumentModel &model, QIODevice &out, const ExportProgress &progress)
{
    // The depth becomes that many dots before the caption; depth 2 gives "..caption".
    return writeNodes(
        model, out, progress, [](QByteArray &b, int depth) { b.append(qsizetype(depth), '.'); },
        false);
}

ExportResult exportPageText(const QTextDocument &page, const QString &path)
{
    return writeExportFile(path, [&page](QIODevice &out) {
        // A single page is converted whole, with no piecewise buffering.
        const QByteArray text = richtext::plainTextCp932(page);
        return out.write(text) == text.size();
    });
}

ExportResult exportDocumentText(
    const DocumentModel &model, const QString &path, const ExportProgress &progress)
{
    return writeExportFile(
        path, [&](QIODevice &out) { return writeDocumentText(model, out, progress); });
}

ExportResult exportOutlineText(
    const DocumentModel &model, const QString &path, const ExportProgress &progress)
{
    return writeExportFile(
        path, [&](QIODevice &out) { return writeOutlineText(model, out, progress); });
}

} // namespace kelp

#include "core/kpa/textimport.h"

#include "core/kpa/linesplit.h"
#include "core/model/documentmodel.h"
#include "core/rtf/rtfpicturegroup.h"
#include "core/rtf/rtfwriter.h"
#include "core/system/cp932.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextDocument>

namespace kelp {
namespace {

// Every level a heading goes deeper creates a node, so one long line of full stops
// would otherwise turn each byte of the file into a node. No outline is this deep; the
// document reader handles trees of the same depth.
constexpr qsizetype MaxHeadingLevel = 100000;

// Builds the nodes of the lines. bodyNodeOf, when given, gets for every line the node its
// bytes went to (nullptr for a heading).
ReadResult importLines(DocumentModel &model, const QList<QByteArrayView> &lines, TreeNode *anchor,
    AttachMode mode, QList<TreeNode *> *bodyNodeOf = nullptr)
{
    ReadResult result;
    TreeNode *current = anchor;
    bool atAnchor = true; // `current` is still the insertion point
    qsizetype previousLevel = 0;

    const auto createAtCurrent = [&](bool asChild) {
        TreeNode *node = nullptr;
        if (atAnchor)
            node = model.insertNode(anchor, mode);
        else if (asChild)
            node = model.addChild(current);
        else
            node = model.insertNode(
                current, current ? AttachMode::InsertAfter : AttachMode::AddChildLast);
        ++result.nodesAdded;
        current = node;
        atAnchor = false;
        return node;
    };

    if (bodyNodeOf)
        bodyNodeOf->reserve(lines.size());
    for (const QByteArrayView line : lines) {
        if (line.isEmpty() || line[0] != '.') {
            if (atAnchor)
                createAtCurrent(false);
            current->data().content.append(line.toByteArray());
            if (bodyNodeOf)
                bodyNodeOf->append(current);
            continue;
        }
        if (bodyNodeOf)
            bodyNodeOf->append(nullptr);
        qsizetype level = 0;
        while (level < line.size() && line[level] == '.')
            ++level;
        if (level > MaxHeadingLevel) {
            result.ok = false;
            result.error = QStringLiteral("a heading of level %1 is nested too deeply").arg(level);
            return result;
        }
        TreeNode *node = nullptr;
        if (level == previousLevel) {
            node = createAtCurrent(false);
        } else if (level < previousLevel) {
            for (qsizetype i = level; i < previousLevel && current; ++i)
                current = current->parent();
            node = createAtCurrent(false);
        } else {
            for (qsizetype i = previousLevel; i < level; ++i)
                node = createAtCurrent(true);
        }
        node->data().caption = line.sliced(level).toByteArray();
        previousLevel = level;
    }
    return result;
}

bool startsWithUtf8Bom(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

// Valid UTF-8 with at least one character beyond ASCII (a file of ASCII alone reads the
// same either way, and Shift-JIS text is seldom valid UTF-8).
bool looksLikeUtf8(QByteArrayView bytes)
{
    bool beyondAscii = false;
    for (const char c : bytes)
        if (quint8(c) >= 0x80) {
            beyondAscii = true;
            break;
        }
    if (!beyondAscii)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // EncodedData decodes when converted
    Q_UNUSED(text);
    return !decoder.hasError();
}

// UTF-8 text in a document whose pages and captions are Shift-JIS: a caption takes "?"
// for what Shift-JIS cannot hold; a page with such a character becomes rich text, where
// \uN holds it.
ReadResult importUtf8(DocumentModel &model, QByteArrayView bytes, TreeNode *anchor, AttachMode mode,
    bool *captionsReplaced)
{
    if (startsWithUtf8Bom(bytes))
        bytes = bytes.sliced(3);
    const QList<QByteArrayView> raw = splitLines(bytes);
    QList<QByteArray> converted;
    converted.reserve(raw.size());
    QList<bool> fits;
    fits.reserve(raw.size());
    bool anyUnfit = false;
    for (const QByteArrayView line : raw) {
        bool ok = true;
        converted.append(cp932::fromUnicode(QString::fromUtf8(line), &ok));
        fits.append(ok);
        anyUnfit = anyUnfit || !ok;
    }
    QList<QByteArrayView> views;
    views.reserve(converted.size());
    for (const QByteArray &line : std::as_const(converted))
        views.append(line);
    QList<TreeNode *> nodeOf;
    ReadResult result = importLines(model, views, anchor, mode, anyUnfit ? &nodeOf : nullptr);
    if (!anyUnfit)
        return result;

    // The pages that hold a character Shift-JIS cannot, with every line they got.
    QHash<TreeNode *, QStringList> pages;
    for (qsizetype i = 0; i < nodeOf.size(); ++i) {
        if (fits[i])
            continue;
        if (!nodeOf[i])
            *captionsReplaced = true;
        else
            pages.insert(nodeOf[i], {});
    }
    for (qsizetype i = 0; i < nodeOf.size(); ++i) {
        const auto page = pages.find(nodeOf[i]);
        if (page != pages.end())
            page->append(QString::fromUtf8(raw[i]));
    }
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        QTextDocument doc;
        doc.setPlainText(it->join(QLatin1Char('\n')));
        const QByteArray rtf = richtext::writeRtf(doc);
        QList<QByteArray> &content = it.key()->data().content;
        content.clear();
        for (const QByteArrayView line : splitLines(rtf))
            content.append(line.toByteArray());
    }
    return result;
}

} // namespace

ReadResult importTextBytes(
    DocumentModel &model, QByteArrayView text, TreeNode *anchor, AttachMode mode)
{
    return importLines(model, splitLines(text), anchor, mode);
}

ReadResult importText(DocumentModel &model, const QString &path, TreeNode *anchor, AttachMode mode,
    TextImportEncoding encoding, bool *captionsReplaced)
{
    ReadResult result;
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, &result.error)) {
        result.ok = false;
        return result;
    }
    bool replaced = false;
    if (bytes.startsWith("{\\rtf")) {
        // Picture bytes in \bin form would be cut at their first NUL or line end.
        bytes = richtext::RtfPictureGroup::binaryAsHex(bytes);
    } else if (encoding == TextImportEncoding::Detect
        && (startsWithUtf8Bom(bytes) || looksLikeUtf8(bytes))) {
        result = importUtf8(model, bytes, anchor, mode, &replaced);
        if (captionsReplaced)
            *captionsReplaced = replaced;
        return result;
    }
    return importTextBytes(model, bytes, anchor, mode);
}

} // namespace kelp

#include "core/kpa/textimport.h"

#include "core/kpa/cutoffcheck.h"
#include "core/kpa/documentmessages.h"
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

// Each node costs some hundred bytes before its page; an import past this would take
// gigabytes from a file of a few megabytes of full stops.
constexpr int MaxImportedNodes = 1000000;

// Builds the nodes of the lines nextLine hands out one at a time. bodyNodeOf, when given,
// gets for every line the node its bytes went to (nullptr for a heading).
template<typename NextLine>
ReadResult importLines(DocumentModel &model, NextLine nextLine, TreeNode *anchor, AttachMode mode,
    QList<TreeNode *> *bodyNodeOf = nullptr)
{
    ReadResult result;
    TreeNode *current = anchor;
    bool atAnchor = true; // `current` is still the insertion point
    qsizetype previousLevel = 0;

    const auto createAtCurrent = [&](bool asChild) {
        TreeNode *node = nullptr;
        if (!atAnchor && current)
            current->data().content.squeeze(); // its page is complete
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

    const auto stopAtNodeLimit = [&](qsizetype newNodes) {
        if (result.nodesAdded + newNodes <= MaxImportedNodes)
            return false;
        result.ok = false;
        result.error = messages::tooManyNodes();
        return true;
    };
    QByteArrayView line;
    while (nextLine(&line)) {
        if (line.isEmpty() || line[0] != '.') {
            if (atAnchor && stopAtNodeLimit(1))
                return result;
            if (atAnchor)
                createAtCurrent(false);
            if (!current->data().content.append(line)) {
                result.ok = false;
                result.error = messages::documentTooLarge();
                return result;
            }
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
        if (stopAtNodeLimit(level > previousLevel ? level - previousLevel : 1))
            return result;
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
    result.incomplete = !atAnchor && current && rtfPageEndsInsideGroup(current->data().content);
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
    const bool afterNul = hasBytesAfterNul(bytes);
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
    qsizetype next = 0;
    const auto nextLine = [&](QByteArrayView *line) {
        if (next >= converted.size())
            return false;
        *line = converted[next++];
        return true;
    };
    QList<TreeNode *> nodeOf;
    ReadResult result = importLines(model, nextLine, anchor, mode, anyUnfit ? &nodeOf : nullptr);
    result.incomplete = result.incomplete || afterNul;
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
        PageLines &content = it.key()->data().content;
        content.clear();
        for (const QByteArrayView line : splitLines(rtf))
            content.append(line);
        content.squeeze();
    }
    return result;
}

} // namespace

ReadResult importTextBytes(
    DocumentModel &model, QByteArrayView text, TreeNode *anchor, AttachMode mode)
{
    LineReader lines(text);
    ReadResult result = importLines(
        model, [&lines](QByteArrayView *line) { return lines.next(line); }, anchor, mode);
    result.incomplete = result.incomplete || hasBytesAfterNul(text);
    return result;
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

#include "core/rtf/rtfwriter.h"

#include "core/rtf/rtfdocumentwriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

namespace kelp::richtext {
namespace {

// A selection that starts inside a paragraph copies no paragraph format for it; the
// range keeps that paragraph's alignment, indents and list (split moves it to a new page).
void keepFirstParagraphFormat(QTextDocument &copy, const QTextBlock &source)
{
    const QTextBlock first = copy.begin();
    if (!source.isValid() || !first.isValid() || first.textList())
        return;
    QTextBlockFormat format = source.blockFormat();
    format.clearProperty(QTextFormat::ObjectIndex);
    QTextCursor(first).setBlockFormat(format);
    const QTextList *list = source.textList();
    if (!list)
        return;
    QTextList *next = first.next().isValid() ? first.next().textList() : nullptr;
    if (next && next->format().style() == list->format().style())
        next->add(first);
    else
        QTextCursor(first).createList(list->format());
}

} // namespace

QByteArray writeRtf(const QTextDocument &doc)
{
    return RtfDocumentWriter(doc, doc).write();
}

QByteArray writeRtf(const QTextCursor &selection)
{
    const QTextDocument *source = selection.document();
    QTextDocument copy;
    QTextBlock skipped;
    if (source)
        copy.setDefaultFont(source->defaultFont());
    if (source && selection.hasSelection()) {
        const int start = selection.selectionStart();
        const QTextBlock first = source->findBlock(start);
        QTextCursor into(&copy);
        into.insertFragment(selection.selection());
        // From the start of a paragraph (not the first) Qt's copy carries that paragraph's
        // format by a paragraph break of its own, which leaves an empty paragraph first.
        if (start > 0 && start == first.position() && copy.blockCount() > 1
            && copy.begin().length() == 1)
            skipped = copy.begin();
        else
            keepFirstParagraphFormat(copy, first);
    }
    return RtfDocumentWriter(copy, source ? *source : copy).write(skipped);
}

} // namespace kelp::richtext

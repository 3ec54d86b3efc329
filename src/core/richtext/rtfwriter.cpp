#include "core/richtext/rtfwriter.h"

#include "core/document/markupline.h"
#include "core/richtext/rtfdocumentwriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

namespace kelp::richtext {
namespace {

// A .kpa document has no escaping: a page line that looks like its markup would end the
// page. Such a line can only begin with "<", which RTF reads the same as \'3c.
void avoidMarkupLines(QByteArray &rtf)
{
    qsizetype start = 0;
    while (start < rtf.size()) {
        qsizetype end = start;
        while (end < rtf.size() && rtf[end] != '\r' && rtf[end] != '\n')
            ++end;
        if (end > start && rtf[start] == '<'
            && isMarkupLine(QByteArrayView(rtf.constData() + start, end - start))) {
            rtf.replace(start, 1, "\\'3c");
            end += 3;
        }
        start = end + 1;
    }
}

} // namespace

QByteArray writeRtf(const QTextDocument &doc)
{
    QByteArray rtf = RtfDocumentWriter(doc, doc).write(true);
    avoidMarkupLines(rtf);
    return rtf;
}

QByteArray writeRtf(const QTextCursor &selection)
{
    const QTextDocument *source = selection.document();
    QTextDocument copy;
    if (source)
        copy.setDefaultFont(source->defaultFont());
    if (source && selection.hasSelection()) {
        QTextCursor into(&copy);
        into.insertFragment(selection.selection());
    }
    QByteArray rtf = RtfDocumentWriter(copy, source ? *source : copy).write(false);
    avoidMarkupLines(rtf);
    return rtf;
}

} // namespace kelp::richtext

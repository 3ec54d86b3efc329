#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kelp {

class PageLines;

// The plain text of a stored page as the editor gives it (pagecontent.h plainText):
// paragraphs separated, not ended, by CR LF; pictures and objects give nothing.
//
// Loading every page of a large document into a QTextDocument costs most of an export's
// time. For the pages whose RTF uses only words that the fast scan of pagetextscan.h reads
// exactly as the page reader does (text, fonts, colours, character and paragraph formats,
// no tables, pictures, objects, hidden text or "\*" groups) the text comes from the scan;
// any other page is loaded.
QString pagePlainTextUnicode(const PageLines &content);
// The same in CP932 (what CP932 cannot hold becomes '?').
QByteArray pagePlainText(const PageLines &content);

// Whether the scan gives this page's text exactly (the page's bytes, lines joined by CR LF).
bool scanReadsPageExactly(QByteArrayView page);

} // namespace kelp

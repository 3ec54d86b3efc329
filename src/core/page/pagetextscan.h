#pragma once

#include <QByteArrayView>
#include <QString>

namespace kelp::richtext {

// The text of a stored page without building a QTextDocument, for deciding quickly which
// pages can hold a search text (the whole-document find, the link count on a rename).
//
// It follows the page reader's rules for what is text (destinations, fonts and their code
// pages, \u with its fallback, symbols, skipped groups), so every run of characters the
// editor shows between two paragraph ends, pictures or cell edges is a run of this text.
// It may hold more (list numbers are left out, but cell and row ends are not marked, so
// neighbouring cells run together): a search in it can give false candidates, to be
// checked by the real find, but never misses text the editor would show.
//
// Plain-text pages (bytes not beginning "{\rtf") are decoded as CP932. Paragraph ends
// become U+2029, as in the editor.
QString scanPageText(QByteArrayView bytes);

} // namespace kelp::richtext

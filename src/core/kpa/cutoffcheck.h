#pragma once

#include "core/model/pagelines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace kelp {

// Signs that a file read as a document or as text ends early. Reading stops at a NUL
// byte, so a file whose tail a crash filled with zeros never turns into garbage nodes;
// these checks let the reader say that something was left unread.

// True when the text holds a NUL byte that is not its last byte.
bool hasBytesAfterNul(QByteArrayView text);

// True when the page (its lines, joined by CR LF as in a document) is rich text whose
// outermost group never closes: the file was cut off inside it. Escaped braces and the
// bytes of \binN do not count.
bool rtfPageEndsInsideGroup(const PageLines &lines);

} // namespace kelp

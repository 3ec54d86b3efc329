#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace kelp::html {

// Text for an HTML element or a double-quoted attribute value: "&", the double quote,
// "<" and ">" become entities; nothing else changes.
QString escapeText(QStringView text);

// A value inside a single-quoted CSS string that stands in a double-quoted style
// attribute (a font face name): backslash and quote are escaped for CSS, control
// characters (which would end the string) dropped, then the whole escaped for HTML.
QString escapeCssString(QStringView text);

// The bytes of exported HTML: CP932, with every character the code page cannot hold
// written as a numeric character reference "&#N;", so that the page shows it and nothing
// typed is lost (a lone surrogate, which is no character, becomes U+FFFD's reference).
QByteArray encodeHtml(QStringView text);

// Whether a link text may stand in an href: true without a scheme (a relative address)
// and for http, https, mailto and file. Browsers drop leading and trailing spaces and
// control characters and every tab and line break of an address before they read its
// scheme, so the check does the same; "java\tscript:" is still a script.
bool isSafeLinkTarget(QStringView text);

// A file name as the relative address of a file beside the page: "%", "#" and "?" would
// otherwise end the path or start an escape, so they are percent-encoded.
QString fileNameAddress(QStringView fileName);

} // namespace kelp::html

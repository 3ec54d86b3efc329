#pragma once

#include <QString>
#include <QTextListFormat>

namespace kelp::richtext {

// The number of a list item as the list style shows it ("3", "c", "C", "iii", "III"),
// without prefix or suffix; empty for bullet styles and numbers the style cannot show.
QString listNumberText(QTextListFormat::Style style, int number);

} // namespace kelp::richtext

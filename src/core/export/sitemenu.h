#pragma once

#include <QString>
#include <QStringList>

namespace kelp {
class DocumentModel;
}

namespace kelp::html {

// The menu of a site: the tree as nested lists of links to the numbered pages, opened in
// the frame "content". One line per entry: "<ul>" before each sibling list, a link line
// per node (its caption escaped), "<li>" … "</li>" around a node's children, "</ul>"
// after each list. A tree without nodes gives no line.
QStringList siteMenuLines(const DocumentModel &model);

// The menu text as the template takes it: every line followed by CR LF.
QString siteMenuText(const DocumentModel &model);

} // namespace kelp::html

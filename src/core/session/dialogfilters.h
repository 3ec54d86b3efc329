#pragma once

#include <QString>
#include <QStringList>

namespace kelp {

// The file type lists of the document dialogs, in the "label|patterns|label|patterns"
// form they are written in; the labels are what the user sees.
QString openDocumentFilter();
QString saveDocumentFilter();

// Turns that form into Qt name filters, one per label: the label, then " (pattern
// pattern)" for Qt to match with; a dialog that hides filter details shows the label
// alone. A label without patterns is dropped.
QStringList toNameFilters(const QString &pipeFilter);

} // namespace kelp

#pragma once

#include <QString>

namespace kelp::html {

// Puts the default "tmpFrame.htm" and "tmpMenu.htm" into folder where they are missing
// (a template the user changed is never replaced). Returns false when one could not be
// written; the export then reports the missing file itself.
bool installSiteTemplates(const QString &folder);

// The folder the site export reads its templates from: the program folder, with the
// default templates put there first when they are missing.
QString siteTemplateFolder();

// The bytes of a default template (for the tests and for restoring one).
QByteArray defaultSiteTemplate(const QString &name);

} // namespace kelp::html

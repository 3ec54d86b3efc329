#pragma once

#include <QString>
#include <QStringList>

namespace kelp::html {

// Fills a site template: every "%s" takes the next argument in order, "%%" stands for
// one percent sign; any other "%" is a format error, and so is a "%s" beyond the
// arguments (arguments left over are not). Returns false with *error naming the place
// ("line 3, column 12") and what is wrong; the template file name is the caller's to add.
bool fillTemplate(
    const QString &pattern, const QStringList &arguments, QString *result, QString *error);

} // namespace kelp::html

/*
 * Copies the default frame and menu templates from the application's resources into a folder
 * wherever they are absent, and hands the program folder to the site export.
 */
#include "core/export/sitetemplates.h"

#include "core/export/replacefile.h"
#include "core/export/siteexport.h"
#include "core/system/programfolder.h"

#include <QFile>
#include <QFileInfo>

namespace kelp::html {

QByteArray defaultSiteTemplate(const QString &name)
{
    QFile file(QStringLiteral(":/kelpwood/templates/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool installSiteTemplates(const QString &folder)
{
    bool ok = true;
    for (const char *name : {FrameTemplateName, MenuTemplateName}) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        // A broken link counts as absent to exists(), so isSymLink() is also checked, and the link
        // is never written over.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        const QByteArray bytes = defaultSiteTemplate(QLatin1String(name));
        // The trailing "&& ok" keeps the earlier result without short-circuiting, so the second
        // template is still installed after the first fails; an empty resource counts as a
        // failure.
        ok = !bytes.isEmpty() && replaceFile(path, bytes, nullptr) && ok;
    }
    return ok;
}

QString siteTemplateFolder()
{
    const QString folder = ProgramFolder::path();
    // The result is ignored; a template that could not be installed is reported when the export
    // tries to read it.
    installSiteTemplates(folder);
    return folder;
}

} // namespace kelp::html

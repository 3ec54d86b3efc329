#pragma once

#include <QFont>
#include <QString>

#include <functional>

namespace kelp {
class DocumentModel;
}

namespace kelp::html {

inline constexpr char FrameTemplateName[] = "tmpFrame.htm";
inline constexpr char MenuTemplateName[] = "tmpMenu.htm";

// Called after every page with the pages done and the pages in all; false cancels the
// export after that page.
using SiteProgress = std::function<bool(qint64 done, qint64 total)>;

struct SiteExportOptions
{
    // The folder that holds "tmpFrame.htm" and "tmpMenu.htm" (the program folder).
    QString templateFolder;
    // The editor's font: the default face and size of every page.
    QFont defaultFont;
    SiteProgress progress;
    // Pages converted at the same time; 0 chooses from the cores. The result is the same
    // for any number.
    int threads = 0;
};

struct SiteExportResult
{
    bool ok = false;
    bool cancelled = false;
    QString error; // for the user, when neither ok nor cancelled
    QString siteFolder;
    int pages = 0; // page files written
};

// The site folder for the name the user chose: the same path without its extension
// ("/doc/site.htm" -> "/doc/site"); empty when the name has nothing but an extension.
QString siteFolderFor(const QString &chosenPath);

// Writes the document as a small web site into the site folder of chosenPath (created
// when missing; the chosen file itself is not written): "index.htm" from the frame
// template, "menu.htm" from the menu template with the tree, and "00001.htm" onward, one
// page per node in document order, with their pictures "00001-00001.jpg" onward. Files of
// those names are replaced, other files in the folder are left alone; every file is
// written inside the site folder and nowhere else (a name that is a symbolic link is
// replaced, not followed).
//
// Both templates are read and filled before anything is written, so a missing template
// or a format error in one leaves the disk as it was. A page whose RTF is broken is taken
// in as far as the reader gets. A file that cannot be written stops the export with the
// file and the reason; the files written before stay. Pages are converted on worker
// threads (the model must not change meanwhile); progress is reported on the calling
// thread, in document order. After a failure or a cancel, pages already under way may
// still be written beyond the last one reported.
SiteExportResult exportSite(
    const DocumentModel &model, const QString &chosenPath, const SiteExportOptions &options);

} // namespace kelp::html

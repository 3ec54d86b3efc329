/*
 * Tests the HTML site export. siteMenuLines and siteMenuText turn the node tree into nested link
 * lists. fillTemplate fills "%s" slots and reports format errors by position. exportSite writes a
 * folder named after the chosen file, holding numbered pages, their pictures, index.htm filled
 * from tmpFrame.htm and menu.htm filled from tmpMenu.htm. Small helpers build models and template
 * folders, and listing gives sorted folder contents to compare against. Later tests cover refused
 * templates and folders, cancelling, worker threads, installSiteTemplates and the kelptool command
 * line.
 */
#include "testutil.h"

#include "core/export/siteexport.h"
#include "core/export/sitemenu.h"
#include "core/export/sitetemplates.h"
#include "core/export/templatefill.h"
#include "core/model/documentmodel.h"
#include "core/system/cp932.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace kelp;
using namespace kelp::html;

namespace {

// A null parent adds a top-level node. Content is set only when bytes are given, so a node added
// without them keeps the model's default content.
TreeNode *add(DocumentModel &m, TreeNode *parent, const char *caption, const QByteArray &rtf = {})
{
    TreeNode *n = m.addChild(parent);
    m.setCaption(n, QString::fromUtf8(caption));
    if (!rtf.isEmpty())
        n->data().content = QList<QByteArray> {rtf};
    return n;
}

// A, its children A1 and A2, and B; collapsed or not, all are listed.
void abTree(DocumentModel &m)
{
    TreeNode *a = add(m, nullptr, "A");
    add(m, a, "A1");
    add(m, a, "A2");
    add(m, nullptr, "B");
}

// Builds the expected menu line for each (page number, caption) pair, with the number padded to
// five digits: 3 gives "./00003.htm". The caption is inserted as given, so callers pass it already
// escaped.
QStringList linkLines(std::initializer_list<std::pair<int, const char *>> rows)
{
    QStringList out;
    for (const auto &[n, caption] : rows)
        out << QStringLiteral("<li><a href=\"./%1.htm\" target=\"content\">%2</a></li>")
                   .arg(n, 5, 10, QLatin1Char('0'))
                   .arg(QString::fromUtf8(caption));
    return out;
}

QStringList listing(const QString &folder)
{
    // Hidden entries are included so that no stray file escapes the comparison. Sorting makes the
    // result independent of directory order.
    QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

// A template folder holding the two given templates (CP932 bytes).
struct Templates
{
    // The folder is removed when the Templates object is destroyed, so the path given by options()
    // is usable only while that object lives.
    QTemporaryDir dir;
    Templates(const QByteArray &frame, const QByteArray &menu)
    {
        // A null array leaves the template file absent, which is how the missing-template cases
        // are built. An empty but non-null array would still be written.
        if (!frame.isNull())
            kelptest::writeAll(dir.filePath(QStringLiteral("tmpFrame.htm")), frame);
        if (!menu.isNull())
            kelptest::writeAll(dir.filePath(QStringLiteral("tmpMenu.htm")), menu);
    }
    SiteExportOptions options() const
    {
        SiteExportOptions o;
        o.templateFolder = dir.path();
        // Only the template folder and the default font are set; every other option keeps its
        // default.
        o.defaultFont = QFont(QStringLiteral("ＭＳ ゴシック"), 10);
        return o;
    }
};

// The three slots receive the folder holding the site, the menu link and the first page link, in
// that order. Lines end in LF here, while the exported index.htm is expected with CR LF.
const QByteArray SimpleFrame = "<frameset>\n<!-- %s -->\n<frame src=\"%s\">\n"
                               "<frame name=\"content\" src=\"%s\"></frameset>\n";
// "%%" must come out as a single "%", so the exported menu begins "<body>100%".
const QByteArray SimpleMenu = "<body>100%%\r\n%s</body>";

} // namespace

TEST(SiteMenu, NestedListsInDocumentOrder)
{
    DocumentModel ab;
    abTree(ab);
    const QStringList l = linkLines({{1, "A"}, {2, "A1"}, {3, "A2"}, {4, "B"}});
    // Pages are numbered in document order (A=1, A1=2, A2=3, B=4). A's children go into a new
    // "<ul>" inside their own "<li>", which comes after A's link line.
    EXPECT_EQ(siteMenuLines(ab),
        (QStringList {QStringLiteral("<ul>"), l[0], QStringLiteral("<li>"), QStringLiteral("<ul>"),
            l[1], l[2], QStringLiteral("</ul>"), QStringLiteral("</li>"), l[3],
            QStringLiteral("</ul>")}));

    DocumentModel one;
    add(one, nullptr, "A&B<1>\"");
    // The caption's &, <, > and " are escaped in the link text.
    EXPECT_EQ(siteMenuLines(one),
        (QStringList {QStringLiteral("<ul>"), linkLines({{1, "A&amp;B&lt;1&gt;&quot;"}})[0],
            QStringLiteral("</ul>")}));

    // An empty model gives no lines at all, not an empty "<ul>".
    EXPECT_EQ(siteMenuLines(DocumentModel()), QStringList());

    // A deep last branch climbs out of every level it opened.
    DocumentModel deep;
    // The innermost add returns x, which becomes the parent of y, and y becomes the parent of z: a
    // chain three levels deep.
    add(deep, add(deep, add(deep, nullptr, "x"), "y"), "z");
    const QStringList d = linkLines({{1, "x"}, {2, "y"}, {3, "z"}});
    // siteMenuText is the same lines joined with CR LF, with a trailing CR LF after the last
    // "</ul>".
    EXPECT_EQ(siteMenuText(deep),
        QStringList({QStringLiteral("<ul>"), d[0], QStringLiteral("<li>"), QStringLiteral("<ul>"),
                        d[1], QStringLiteral("<li>"), QStringLiteral("<ul>"), d[2],
                        QStringLiteral("</ul>"), QStringLiteral("</li>"), QStringLiteral("</ul>"),
                        QStringLiteral("</li>"), QStringLiteral("</ul>")})
                .join(QStringLiteral("\r\n"))
            + QStringLiteral("\r\n"));
}

TEST(SiteTemplate, FillingAndFormatErrors)
{
    const QStringList args {QStringLiteral("a"), QStringLiteral("%s")};
    const struct
    {
        const char *pattern;
        const char *result; // nullptr: a format error
        const char *where; // part of the error
    } rows[] = {
        {"x%sy%sz", "xay%sz", nullptr},
        {"100%% %s", "100% a", nullptr},
        {"only one %s", "only one a", nullptr},
        {"", "", nullptr},
        {"width: 100%;", nullptr, "1 行目 11 文字目"},
        {"a\r\nb %d", nullptr, "2 行目 3 文字目"},
        {"%s %s %s", nullptr, "1 行目 7 文字目"},
        {"end %", nullptr, "1 行目 5 文字目"},
    };
    for (const auto &row : rows) {
        QString result;
        QString error;
        const bool ok = fillTemplate(QString::fromUtf8(row.pattern), args, &result, &error);
        EXPECT_EQ(ok, row.result != nullptr) << row.pattern;
        if (row.result)
            EXPECT_EQ(result, QString::fromUtf8(row.result)) << row.pattern;
        else
            EXPECT_TRUE(error.contains(QString::fromUtf8(row.where))) << error.toStdString();
    }
}

TEST(SiteExport, WritesTheSiteIntoTheFolderNamedAfterTheChoice)
{
    DocumentModel model;
    // The caption needs escaping, and the RTF holds a <nlink> to the caption B. Collapsing A must
    // not leave its child out of the export.
    TreeNode *a = add(model, nullptr, "A&B<1>",
        kelptest::sjis("{\\rtf1\\ansi\\ansicpg932 "
                       "文字<nlink>B</nlink>\\par}"));
    model.setExpanded(a, false);
    // A PNG picture 300 twips square; at 15 twips per pixel it is expected as a 20 by 20 image.
    add(model, a, "子", "{\\rtf1 x{\\pict\\pngblip\\picwgoal300\\pichgoal300 00}y\\par}");
    add(model, nullptr, "B");
    add(model, nullptr, "B"); // a second B: its own page, links go to the first
    Templates t(SimpleFrame, SimpleMenu);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // Records each (done, total) call. Returning true lets the export go on.
    QList<std::pair<qint64, qint64>> progress;
    SiteExportOptions options = t.options();
    options.progress = [&](qint64 done, qint64 total) {
        progress.append({done, total});
        return true;
    };

    // The chosen name "site.htm" names the folder "site"; the file itself is never written.
    const SiteExportResult r = exportSite(model, out.filePath(QStringLiteral("site.htm")), options);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.pages, 4);
    EXPECT_EQ(listing(out.path()), QStringList {QStringLiteral("site")}); // no site.htm
    const QString site = out.filePath(QStringLiteral("site"));
    // Each picture is named after its page number and its index on that page, and stored as JPEG.
    EXPECT_EQ(listing(site),
        (QStringList {QStringLiteral("00001.htm"), QStringLiteral("00002-00001.jpg"),
            QStringLiteral("00002.htm"), QStringLiteral("00003.htm"), QStringLiteral("00004.htm"),
            QStringLiteral("index.htm"), QStringLiteral("menu.htm")}));
    // One progress call per page, in order, each with the total of 4.
    EXPECT_EQ(progress, (QList<std::pair<qint64, qint64>> {{1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    // The start page: the folder holding the site, then the menu and the first page;
    // every line ends in CR LF.
    EXPECT_EQ(kelptest::readAll(site + QStringLiteral("/index.htm")),
        "<frameset>\r\n<!-- " + QFile::encodeName(out.path())
            + " -->\r\n<frame src=\"./menu.htm\">\r\n"
              "<frame name=\"content\" src=\"./00001.htm\"></frameset>\r\n");
    const QByteArray menu = kelptest::readAll(site + QStringLiteral("/menu.htm"));
    // The menu opens with the escaped first caption, and its "<li>" opens A's children, because
    // being collapsed does not hide them.
    EXPECT_TRUE(menu.startsWith("<body>100%\r\n<ul>\r\n<li><a href=\"./00001.htm\" "
                                "target=\"content\">A&amp;B&lt;1&gt;</a></li>\r\n<li>\r\n"));
    EXPECT_TRUE(menu.endsWith("</ul>\r\n</body>\r\n"));

    const QByteArray first = kelptest::readAll(site + QStringLiteral("/00001.htm"));
    EXPECT_TRUE(first.contains("<title>A&amp;B&lt;1&gt;</title>"));
    // The link to B resolves to page 3, the first node captioned B, and the page stays in CP932
    // bytes.
    EXPECT_TRUE(first.contains(kelptest::sjis("文字<a href=\"./00003.htm\">B</a>")))
        << kelp::cp932::toUnicode(first).toStdString();
    EXPECT_TRUE(kelptest::readAll(site + QStringLiteral("/00002.htm"))
                    .contains("<img src=\"./00002-00001.jpg\" alt=\"00002-00001.jpg\">"));
    EXPECT_EQ(QImage(site + QStringLiteral("/00002-00001.jpg")).size(), QSize(20, 20));

    // Again into the same folder after deleting a node: files are replaced, the page of
    // the number that no longer exists and other files stay.
    kelptest::writeAll(site + QStringLiteral("/notes.txt"), "mine");
    // In document order the nodes are A, 子, B, B, so this deletes the first B and the second B
    // becomes page 3. The new listing has 8 names: the previous 7, the stale 00004.htm, and
    // notes.txt.
    model.deleteNode(model.nextNode(model.nextNode(model.firstNode())));
    // An empty function means no progress calls during the second export.
    options.progress = {};
    ASSERT_TRUE(exportSite(model, out.filePath(QStringLiteral("site.htm")), options).ok);
    EXPECT_EQ(listing(site).size(), 8);
    EXPECT_EQ(kelptest::readAll(site + QStringLiteral("/notes.txt")), "mine");
    EXPECT_TRUE(
        kelptest::readAll(site + QStringLiteral("/00003.htm")).contains("<title>B</title>"));
}

TEST(SiteExport, BadTemplatesStopBeforeAnythingIsWritten)
{
    DocumentModel model;
    abTree(model);
    const struct
    {
        QByteArray frame;
        QByteArray menu;
        const char *message;
    } rows[] = {
        {QByteArray(), SimpleMenu, "tmpFrame.htm」を読み込めませんでした"},
        {SimpleFrame, QByteArray(), "tmpMenu.htm」を読み込めませんでした"},
        {"<style>td { width: 50% }</style>%s%s%s", SimpleMenu,
            "tmpFrame.htm」の書式が正しくありません"},
        {"%s%s%s%s", SimpleMenu, "「%s」が多すぎます"},
        {SimpleFrame, "%s%s", "tmpMenu.htm」の書式"},
    };
    for (const auto &row : rows) {
        Templates t(row.frame, row.menu);
        QTemporaryDir out;
        const SiteExportResult r
            = exportSite(model, out.filePath(QStringLiteral("site.htm")), t.options());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(row.message))) << r.error.toStdString();
        // Checking the templates first means not even the site folder is created.
        EXPECT_EQ(listing(out.path()), QStringList()) << row.message;
    }
}

TEST(SiteExport, UnusableSiteFoldersAreReportedAndNothingOutsideIsTouched)
{
    DocumentModel model;
    abTree(model);
    Templates t(SimpleFrame, SimpleMenu);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());

    // A file where the folder should be.
    kelptest::writeAll(out.filePath(QStringLiteral("site")), "file");
    SiteExportResult r = exportSite(model, out.filePath(QStringLiteral("site.htm")), t.options());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("フォルダではない"))) << r.error.toStdString();
    EXPECT_EQ(kelptest::readAll(out.filePath(QStringLiteral("site"))), "file");

    // A name that is nothing but an extension names no folder.
    r = exportSite(model, out.filePath(QStringLiteral(".htm")), t.options());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(listing(out.path()), QStringList {QStringLiteral("site")});

    // A page file that is a link to a file outside: the link is replaced, its target kept.
    const QString outside = out.filePath(QStringLiteral("outside.txt"));
    kelptest::writeAll(outside, "precious");
    QDir(out.path()).mkdir(QStringLiteral("linked"));
    // Page 1's file is made a symbolic link to a file outside the site folder before the export
    // runs.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                  QFile::encodeName(out.filePath(QStringLiteral("linked/00001.htm"))).constData()),
        0);
    ASSERT_TRUE(exportSite(model, out.filePath(QStringLiteral("linked.htm")), t.options()).ok);
    EXPECT_EQ(kelptest::readAll(outside), "precious");
    EXPECT_FALSE(QFileInfo(out.filePath(QStringLiteral("linked/00001.htm"))).isSymLink());

    // Root ignores permission bits, so this case could not fail when run as root.
    if (::geteuid() != 0) {
        // A folder that cannot be written into.
        QDir(out.path()).mkdir(QStringLiteral("ro"));
        ::chmod(QFile::encodeName(out.filePath(QStringLiteral("ro"))).constData(), 0555);
        r = exportSite(model, out.filePath(QStringLiteral("ro/site.htm")), t.options());
        ::chmod(QFile::encodeName(out.filePath(QStringLiteral("ro"))).constData(), 0755);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("作成できませんでした")))
            << r.error.toStdString();
    }
}

TEST(SiteExport, BrokenPagesEmptyDocumentsAndCancelling)
{
    DocumentModel model;
    // The RTF is cut off inside an open group, and the page must still keep the text read so far.
    // Bytes not starting "{\rtf" are written as plain CP932 text.
    add(model, nullptr, "broken", "{\\rtf1{\\fonttbl{\\f0 x;}}\\f0 ok so far{\\b bold");
    add(model, nullptr, "text", kelptest::sjis("plain 文字"));
    // A caption is never part of a file name: one that looks like a path goes nowhere.
    add(model, nullptr, "../../last/..");
    Templates t(SimpleFrame, SimpleMenu);
    QTemporaryDir out;
    const SiteExportResult r
        = exportSite(model, out.filePath(QStringLiteral("s.htm")), t.options());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(
        kelptest::readAll(out.filePath(QStringLiteral("s/00001.htm"))).contains("ok so far"));
    EXPECT_TRUE(kelptest::readAll(out.filePath(QStringLiteral("s/00002.htm")))
                    .contains(kelptest::sjis("plain 文字")));
    EXPECT_EQ(listing(out.path()), QStringList {QStringLiteral("s")});
    EXPECT_TRUE(kelptest::readAll(out.filePath(QStringLiteral("s/00003.htm")))
                    .contains("<title>../../last/..</title>"));

    SiteExportOptions cancelling = t.options();
    // The callback returns true for page 1 and false at page 2, so the export stops with 2 pages,
    // reports cancelled, and never writes page 3.
    cancelling.progress = [](qint64 done, qint64) { return done < 2; };
    const SiteExportResult c = exportSite(model, out.filePath(QStringLiteral("c.htm")), cancelling);
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.cancelled);
    EXPECT_EQ(c.pages, 2);
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("c/00003.htm"))));

    // An empty document: an empty menu and an empty first page, so the start page shows
    // no missing file.
    DocumentModel empty;
    // The empty document still gets an empty 00001.htm, so the frame's link to the first page
    // resolves.
    const SiteExportResult e
        = exportSite(empty, out.filePath(QStringLiteral("e.htm")), t.options());
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    EXPECT_EQ(listing(out.filePath(QStringLiteral("e"))),
        (QStringList {
            QStringLiteral("00001.htm"), QStringLiteral("index.htm"), QStringLiteral("menu.htm")}));
}

TEST(SiteTemplates, DefaultsAreInstalledOnceAndFillCleanly)
{
    QTemporaryDir folder;
    // The defaults are written only when the files are missing. The second call leaves the user's
    // tmpMenu.htm as it is.
    ASSERT_TRUE(installSiteTemplates(folder.path()));
    const QByteArray frame = kelptest::readAll(folder.filePath(QStringLiteral("tmpFrame.htm")));
    const QByteArray menu = kelptest::readAll(folder.filePath(QStringLiteral("tmpMenu.htm")));
    ASSERT_FALSE(frame.isEmpty());
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_TRUE(frame.contains("name=\"content\""));
    EXPECT_TRUE(frame.contains("charset=Shift_JIS"));

    // A template the user changed stays.
    kelptest::writeAll(folder.filePath(QStringLiteral("tmpMenu.htm")), "mine %s");
    ASSERT_TRUE(installSiteTemplates(folder.path()));
    EXPECT_EQ(kelptest::readAll(folder.filePath(QStringLiteral("tmpMenu.htm"))), "mine %s");

    QString filled;
    QString error;
    // The default frame takes the same three arguments as the export, and the third argument lands
    // in the content frame's src.
    EXPECT_TRUE(fillTemplate(kelp::cp932::toUnicode(frame),
        {QStringLiteral("/x"), QStringLiteral("./menu.htm"), QStringLiteral("./00001.htm")},
        &filled, &error))
        << error.toStdString();
    EXPECT_TRUE(filled.contains(QStringLiteral("src=\"./00001.htm\" name=\"content\"")));
    EXPECT_TRUE(
        fillTemplate(kelp::cp932::toUnicode(menu), {QStringLiteral("<ul></ul>")}, &filled, &error))
        << error.toStdString();
}

TEST(SiteExport, WorkerThreadsWriteTheSameSiteAndStopAtAFailedPage)
{
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    DocumentModel model;
    TreeNode *parent = nullptr;
    // Forty pages, each with a colour, a link to node 41 - i, bold text and a PNG. Nodes 5, 10,
    // ... are top-level and become the parent of the next four nodes; nodes 1 to 4 have no parent
    // and are top-level too.
    for (int i = 1; i <= 40; ++i) {
        const QByteArray caption = "node " + QByteArray::number(i);
        const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg932{\\colortbl;\\red200\\green0\\blue0;}"
                               "\\cf1 page "
            + QByteArray::number(i) + " <nlink>node " + QByteArray::number(41 - i)
            + "</nlink>{\\b  bold}{\\pict\\pngblip\\picwgoal150\\pichgoal150 " + png.toHex()
            + "}\\par}";
        TreeNode *n = add(model, i % 5 == 0 ? nullptr : parent, caption.constData(), rtf);
        if (i % 5 == 0)
            parent = n;
    }
    Templates t(SimpleFrame, SimpleMenu);
    QTemporaryDir out;
    SiteExportOptions serial = t.options();
    serial.threads = 1;
    SiteExportOptions parallel = t.options();
    parallel.threads = 3;
    qint64 last = 0;
    bool ordered = true;
    // Progress stays in strict order 1..40, even with three threads, and total is always 40.
    parallel.progress = [&](qint64 done, qint64 total) {
        ordered = ordered && done == last + 1 && total == 40;
        last = done;
        return true;
    };
    ASSERT_TRUE(exportSite(model, out.filePath(QStringLiteral("one.htm")), serial).ok);
    const SiteExportResult r
        = exportSite(model, out.filePath(QStringLiteral("many.htm")), parallel);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.pages, 40);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(last, 40);
    const QStringList files = listing(out.filePath(QStringLiteral("one")));
    // index.htm, menu.htm, 40 pages and one picture per page.
    ASSERT_EQ(files.size(), 2 + 40 + 40);
    EXPECT_EQ(listing(out.filePath(QStringLiteral("many"))), files);
    for (const QString &f : files) {
        EXPECT_EQ(kelptest::readAll(out.filePath(QStringLiteral("one/") + f)),
            kelptest::readAll(out.filePath(QStringLiteral("many/") + f)))
            << f.toStdString();
    }

    // A page that cannot be written (a folder stands in its name) stops the export with
    // that page; every page before it is there.
    for (const int threads : {1, 3}) {
        const QString name = QStringLiteral("fail%1").arg(threads);
        // A folder with the page's name makes writing page 20 fail.
        QDir(out.path()).mkpath(name + QStringLiteral("/00020.htm"));
        SiteExportOptions o = t.options();
        o.threads = threads;
        const SiteExportResult f
            = exportSite(model, out.filePath(name + QStringLiteral(".htm")), o);
        EXPECT_FALSE(f.ok);
        EXPECT_FALSE(f.cancelled);
        EXPECT_TRUE(f.error.contains(QStringLiteral("00020.htm"))) << f.error.toStdString();
        // Pages 1 to 19 must exist whether one thread or three wrote them. The failure is not
        // reported as cancelled, and the error names 00020.htm.
        for (int i = 1; i < 20; ++i) {
            EXPECT_TRUE(QFileInfo::exists(
                out.filePath(name + QStringLiteral("/%1.htm").arg(i, 5, 10, QLatin1Char('0')))))
                << threads << " " << i;
        }
    }
}

namespace {

struct ToolRun
{
    // Stays -1 when the tool is killed or exits abnormally.
    int exitCode = -1;
    QByteArray err;
};

ToolRun kelptool(const QStringList &args, const QString &home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELPWOOD_HOME"), home);
    p.setProcessEnvironment(env);
    // KELPWOOD_HOME points the tool at a private folder, where it installs and reads the
    // templates.
    p.start(QStringLiteral(KELPTOOL_PATH), args);
    if (!p.waitForFinished(120000))
        p.kill();
    // Waits again so a process killed after the timeout has ended before its output is read.
    p.waitForFinished();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

} // namespace

TEST(SiteExport, KelptoolExportsTheSiteAndOnePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString doc = dir.filePath(QStringLiteral("doc.kpa"));
    // Creates a document of 30 nodes for the exports below.
    ASSERT_EQ(kelptool({QStringLiteral("generate"), QStringLiteral("--nodes"), QStringLiteral("30"),
                           QStringLiteral("--page-bytes"), QStringLiteral("3000"), doc},
                  home)
                  .exitCode,
        0);

    // The site, with the default templates put into the program folder on the way.
    ToolRun r = kelptool({QStringLiteral("export"), QStringLiteral("--format"),
                             QStringLiteral("site"), doc, dir.filePath(QStringLiteral("web.htm"))},
        home);
    // A successful site export must install the default templates into the home folder and write
    // 30 numbered pages, and must not create web.htm.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/tmpFrame.htm")));
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/tmpMenu.htm")));
    const QStringList files = listing(dir.filePath(QStringLiteral("web")));
    EXPECT_EQ(files.filter(QRegularExpression(QStringLiteral("^\\d{5}\\.htm$"))).size(), 30);
    EXPECT_TRUE(files.contains(QStringLiteral("index.htm")));
    EXPECT_TRUE(kelptest::readAll(dir.filePath(QStringLiteral("web/menu.htm")))
                    .contains("<li><a href=\"./00030.htm\" target=\"content\">"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("web.htm"))));

    // One page, its links numbered over the whole tree.
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    r = kelptool({QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("html"),
                     QStringLiteral("--node"), QStringLiteral("2"), doc, page},
        home);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The single-page export of node 2 must match page 2 of the site byte for byte, links
    // included.
    EXPECT_EQ(
        kelptest::readAll(page), kelptest::readAll(dir.filePath(QStringLiteral("web/00002.htm"))));

    // A template the user broke: a clear message, exit 1, no site.
    kelptest::writeAll(home + QStringLiteral("/tmpMenu.htm"), "<p style=\"width: 100%\">%s</p>");
    // "100%" followed by a quote is a lone "%", so the tool exits with 1, names the template in
    // its message, and creates no "other" folder.
    r = kelptool({QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("site"), doc,
                     dir.filePath(QStringLiteral("other.htm"))},
        home);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("tmpMenu.htm」の書式")))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("other"))));
}

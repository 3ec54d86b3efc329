// The exported site opened in a real browser: Debian's Chromium, headless, takes a
// screenshot of the start page (menu frame and content frame) and of single pages. The
// test set-up installs it (KELP_BROWSER_DEPS=1 scripts/setup.sh); without it every test
// here reports itself skipped. KELP_CHROMIUM names another binary; KELP_SCREENSHOT_DIR
// keeps the screenshots.
#include "testutil.h"

#include "core/export/pagehtml.h"
#include "core/export/siteexport.h"
#include "core/export/sitetemplates.h"
#include "core/model/documentmodel.h"
#include "core/system/cp932.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

using namespace kelp;
using namespace kelp::html;

namespace {

QString chromium()
{
    const QString named = qEnvironmentVariable("KELP_CHROMIUM");
    if (!named.isEmpty())
        return QStandardPaths::findExecutable(named).isEmpty()
            ? named
            : QStandardPaths::findExecutable(named);
    for (const char *name : {"chromium", "chromium-browser"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

#define REQUIRE_CHROMIUM()                                                                         \
    do {                                                                                           \
        if (chromium().isEmpty())                                                                  \
            GTEST_SKIP() << "chromium not installed (KELP_BROWSER_DEPS=1 scripts/setup.sh)";       \
    } while (false)

class Browser
{
public:
    // A screenshot of the file at the given window size; a null image (with the browser's
    // output in *log) when it fails.
    QImage shoot(const QString &file, QSize size, QString *log)
    {
        const QString png = m_dir.filePath(QStringLiteral("shot%1.png").arg(++m_count));
        QProcess p;
        p.start(chromium(),
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
                QStringLiteral("--no-first-run"), QStringLiteral("--disable-extensions"),
                QStringLiteral("--user-data-dir=") + m_dir.filePath(QStringLiteral("profile")),
                QStringLiteral("--window-size=%1,%2").arg(size.width()).arg(size.height()),
                QStringLiteral("--screenshot=") + png,
                QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
        if (!p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished();
        }
        *log = QString::fromLocal8Bit(p.readAllStandardError());
        return QImage(png);
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

// Screenshots go to KELP_SCREENSHOT_DIR when it is set, for a person to look at.
void keep(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("KELP_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name);
}

// Pixels darker than the light backgrounds of the menu and the pages: text.
int darkPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 140 ? 1 : 0;
    return n;
}

TreeNode *addPlainPage(
    DocumentModel &model, TreeNode *parent, const char *caption, const char *text)
{
    TreeNode *n = model.addChild(parent);
    model.setCaption(n, QString::fromUtf8(caption));
    // Bytes that do not begin "{\rtf" are a page of plain CP932 text.
    n->data().content = QList<QByteArray> {kelptest::sjis(text)};
    return n;
}

QString exportTo(const DocumentModel &model, const QString &folder, const QString &name)
{
    installSiteTemplates(folder);
    SiteExportOptions options;
    options.templateFolder = folder;
    options.defaultFont = QFont(QStringLiteral("ＭＳ ゴシック"), 12);
    const SiteExportResult r = exportSite(model, folder + QLatin1Char('/') + name, options);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    return r.siteFolder + QStringLiteral("/index.htm");
}

} // namespace

TEST(SiteBrowser, StartPageShowsTheMenuAndTheFirstPage)
{
    REQUIRE_CHROMIUM();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DocumentModel model;
    TreeNode *first = addPlainPage(
        model, nullptr, "はじめに", "日本語の本文です。これは最初のページです。\r\n二行目の文章。");
    for (int i = 0; i < 6; ++i)
        addPlainPage(model, i % 2 ? nullptr : first, "章の見出し", "本文");
    DocumentModel empty;
    const QString site = exportTo(model, dir.path(), QStringLiteral("site.htm"));
    const QString blank = exportTo(empty, dir.path(), QStringLiteral("blank.htm"));

    Browser browser;
    QString log;
    const QImage shot = browser.shoot(site, QSize(1200, 800), &log);
    ASSERT_FALSE(shot.isNull()) << log.toStdString();
    const QImage reference = browser.shoot(blank, QSize(1200, 800), &log);
    ASSERT_FALSE(reference.isNull()) << log.toStdString();
    keep(shot, QStringLiteral("site.png"));

    // The menu frame (left) lists seven captions below its heading; the empty site's
    // shows the heading only. The content frame (right) shows the first page's text.
    const QRect menuList(0, 60, 270, 740);
    const QRect content(300, 0, 900, 800);
    EXPECT_GT(darkPixels(shot, menuList), darkPixels(reference, menuList) + 300)
        << "menu: " << darkPixels(shot, menuList) << " vs " << darkPixels(reference, menuList);
    EXPECT_GT(darkPixels(shot, content), 300);
    EXPECT_LT(darkPixels(reference, content), 20);
}

TEST(SiteBrowser, PagesAreReadAsShiftJisWithRealJapaneseGlyphs)
{
    REQUIRE_CHROMIUM();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto page = [&](const char *text, const QString &name) {
        QTextDocument doc;
        loadWorkingCopy(doc, kelptest::sjis(text), QFont(QStringLiteral("ＭＳ ゴシック"), 36));
        QString error;
        EXPECT_TRUE(writePageHtml(doc, QStringLiteral("試験"), dir.filePath(name), {}, &error))
            << error.toStdString();
        return dir.filePath(name);
    };
    const QString japanese = page("日本語の表示：漢字ひらがなカタカナ", QStringLiteral("ja.htm"));
    const QString other = page("本本本本本本本本本本本本本本本本本", QStringLiteral("other.htm"));

    // The same page with every character beyond ASCII as a reference: what the page must
    // look like when the browser decodes its Shift-JIS bytes right.
    QString referenceText;
    for (const QChar c : cp932::toUnicode(kelptest::readAll(japanese))) {
        if (c.unicode() < 0x80)
            referenceText += c;
        else
            referenceText += QStringLiteral("&#%1;").arg(c.unicode());
    }
    const QString reference = dir.filePath(QStringLiteral("reference.htm"));
    ASSERT_TRUE(kelptest::writeAll(reference, referenceText.toLatin1()));

    Browser browser;
    QString log;
    const QSize size(1000, 160);
    const QImage shownJapanese = browser.shoot(japanese, size, &log);
    ASSERT_FALSE(shownJapanese.isNull()) << log.toStdString();
    const QImage shownReference = browser.shoot(reference, size, &log);
    const QImage shownOther = browser.shoot(other, size, &log);
    ASSERT_FALSE(shownReference.isNull() || shownOther.isNull()) << log.toStdString();
    keep(shownJapanese, QStringLiteral("page.png"));

    EXPECT_GT(darkPixels(shownJapanese, shownJapanese.rect()), 2000);
    EXPECT_EQ(shownJapanese.convertToFormat(QImage::Format_RGB32),
        shownReference.convertToFormat(QImage::Format_RGB32))
        << "the Shift-JIS page is shown unlike its reference";
    // Missing glyphs would all be the same empty box: different characters must differ.
    EXPECT_NE(shownJapanese.convertToFormat(QImage::Format_RGB32),
        shownOther.convertToFormat(QImage::Format_RGB32));
}

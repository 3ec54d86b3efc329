#include "core/export/siteexport.h"

#include "core/export/htmltext.h"
#include "core/export/pagehtml.h"
#include "core/export/replacefile.h"
#include "core/export/sitemenu.h"
#include "core/export/templatefill.h"
#include "core/model/documentmodel.h"
#include "core/system/cp932.h"
#include "core/system/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelp::html {

namespace {

// Templates are small pages; anything this large is not one, and is not read into memory.
constexpr qint64 MaxTemplateBytes = 4 * 1024 * 1024;

QString pageFileName(int number)
{
    return QStringLiteral("%1.htm").arg(number, 5, 10, QLatin1Char('0'));
}

// The template's lines, each ended by CR LF whatever the file used.
QString crLfLines(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype end = begin;
        while (
            end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        out += QStringView(text).sliced(begin, end - begin);
        out += QLatin1String("\r\n");
        if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size()
            && text[end + 1] == QLatin1Char('\n'))
            ++end;
        begin = end + 1;
    }
    return out;
}

bool readTemplate(const QString &folder, const QString &name, QString *text, QString *error)
{
    const QString path = folder + QLatin1Char('/') + name;
    const auto fail = [&](const QString &reason) {
        *error = QStringLiteral("テンプレート「%1」を読み込めませんでした。")
                     .arg(QDir::toNativeSeparators(path))
            + QLatin1Char('\n') + reason;
        return false;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(systemErrorText(errno));
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxTemplateBytes) {
        const int e = errno;
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            return fail(systemErrorText(EISDIR));
        return fail(st.st_size > MaxTemplateBytes
                ? QStringLiteral("テンプレートとしては大きすぎるファイルです。")
                : systemErrorText(e));
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return fail(systemErrorText(e));
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    *text = crLfLines(cp932::toUnicode(bytes));
    return true;
}

bool fillSiteTemplate(const QString &folder, const QString &name, const QStringList &arguments,
    QByteArray *bytes, QString *error)
{
    QString pattern;
    if (!readTemplate(folder, name, &pattern, error))
        return false;
    QString filled;
    QString formatError;
    if (!fillTemplate(pattern, arguments, &filled, &formatError)) {
        *error = QStringLiteral("テンプレート「%1」の書式が正しくありません。")
                     .arg(QDir::toNativeSeparators(folder + QLatin1Char('/') + name))
            + QLatin1Char('\n') + formatError;
        return false;
    }
    // An argument may hold a line end of its own (a folder name can); every line of the
    // page still ends in CR LF.
    *bytes = encodeHtml(crLfLines(filled));
    return true;
}

bool makeSiteFolder(const QString &folder, QString *error)
{
    struct stat st = {};
    const QByteArray name = QFile::encodeName(folder);
    if (::stat(name.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        *error = QStringLiteral("「%1」はフォルダではないため、サイトを書き出せません。")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (::mkdir(name.constData(), 0777) == 0)
        return true;
    *error = QStringLiteral("フォルダ「%1」を作成できませんでした。")
                 .arg(QDir::toNativeSeparators(folder))
        + QLatin1Char('\n') + systemErrorText(errno);
    return false;
}

// Pages are independent of each other: each is read into a document of its own,
// converted and written by whichever worker takes it, while the calling thread reports
// progress in document order and decides on cancelling. Pages are taken in order, so
// after a failure or a cancel only the few pages already under way are finished.
class PageRun
{
public:
    PageRun(const std::vector<const TreeNode *> &nodes, const QString &folder,
        const NodeNumberLookup &lookup, const SiteExportOptions &options)
        : m_nodes(nodes),
          m_folder(folder),
          m_lookup(lookup),
          m_options(options),
          m_state(nodes.size(), Pending)
    { }

    // With one thread the pages are written here, in turn, and a cancel stops right
    // after the page it was given for.
    void runHere(SiteExportResult *result)
    {
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            QString error;
            if (!writePage(i, &error)) {
                result->error = error;
                return;
            }
            ++result->pages;
            if (m_options.progress && !m_options.progress(qint64(i) + 1, qint64(m_nodes.size()))) {
                result->cancelled = true;
                return;
            }
        }
        result->ok = true;
    }

    void start(int threads)
    {
        m_running = threads;
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }

    void finish(SiteExportResult *result)
    {
        const size_t total = m_nodes.size();
        size_t reported = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] {
                return m_running == 0 || (reported < total && m_state[reported] != Pending);
            });
            // Report the pages finished in order; the callback runs unlocked, as it may
            // repaint a window or take its time.
            while (reported < total && m_state[reported] == Written) {
                ++reported;
                if (m_options.progress) {
                    lock.unlock();
                    const bool goOn = m_options.progress(qint64(reported), qint64(total));
                    lock.lock();
                    if (!goOn && !m_stop) {
                        m_stop = true;
                        m_cancelled = true;
                    }
                }
            }
            if (m_running == 0 || (m_stop && reported < total && m_state[reported] != Written))
                break;
        }
        m_stop = true;
        lock.unlock();
        for (std::thread &t : m_threads)
            t.join();
        lock.lock();
        result->pages = int(std::count(m_state.begin(), m_state.end(), Written));
        if (m_failed < total) {
            result->error = m_error;
        } else if (m_cancelled) {
            result->cancelled = true;
        } else {
            result->ok = true;
        }
    }

private:
    enum State : unsigned char { Pending, Written, Failed };

    void work()
    {
        for (;;) {
            const size_t i = m_next++;
            {
                // A page taken before a failed one is still written, however late its
                // worker comes to it: every page before the failure stays.
                std::lock_guard<std::mutex> lock(m_mutex);
                if (i >= m_nodes.size() || m_cancelled || (m_stop && i > m_failed)) {
                    --m_running;
                    m_changed.notify_all();
                    return;
                }
            }
            QString error;
            const bool ok = writePage(i, &error);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_state[i] = ok ? Written : Failed;
            if (!ok) {
                m_stop = true;
                if (i < m_failed) {
                    m_failed = i;
                    m_error = error;
                }
            }
            m_changed.notify_all();
        }
    }

    bool writePage(size_t i, QString *error) const
    {
        const TreeNode &node = *m_nodes[i];
        QTextDocument doc;
        loadWorkingCopy(doc, node.data().content.toPageBytes(), m_options.defaultFont);
        return writePageHtml(doc, cp932::toUnicode(node.data().caption),
            m_folder + QLatin1Char('/') + pageFileName(int(i) + 1), m_lookup, error);
    }

    const std::vector<const TreeNode *> &m_nodes;
    const QString &m_folder;
    const NodeNumberLookup &m_lookup;
    const SiteExportOptions &m_options;
    std::vector<std::thread> m_threads;
    std::atomic<size_t> m_next {0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Guarded by m_mutex:
    std::vector<State> m_state;
    int m_running = 0;
    bool m_stop = false;
    bool m_cancelled = false;
    size_t m_failed = std::numeric_limits<size_t>::max();
    QString m_error;
};

// One worker per core, at most four (the disk, not the cores, bounds more), and none
// beside the calling thread's own for a handful of pages.
int automaticThreads(size_t pages)
{
    if (pages < 16)
        return 1;
    return qBound(1, QThread::idealThreadCount(), 4);
}

} // namespace

QString siteFolderFor(const QString &chosenPath)
{
    const QFileInfo info(chosenPath);
    const QString base = info.completeBaseName();
    if (base.isEmpty())
        return {};
    return QDir::cleanPath(info.absolutePath() + QLatin1Char('/') + base);
}

SiteExportResult exportSite(
    const DocumentModel &model, const QString &chosenPath, const SiteExportOptions &options)
{
    SiteExportResult result;
    const QString folder = siteFolderFor(chosenPath);
    if (folder.isEmpty()) {
        result.error = QStringLiteral("「%1」からはサイトのフォルダ名を作れません。")
                           .arg(QDir::toNativeSeparators(chosenPath));
        return result;
    }
    result.siteFolder = folder;

    QString parent = QFileInfo(folder).absolutePath();
    const QStringList frameArguments {escapeText(QDir::toNativeSeparators(parent)),
        QStringLiteral("./menu.htm"), QStringLiteral("./") + pageFileName(1)};
    QByteArray index;
    QByteArray menu;
    if (!fillSiteTemplate(options.templateFolder, QLatin1String(FrameTemplateName), frameArguments,
            &index, &result.error)
        || !fillSiteTemplate(options.templateFolder, QLatin1String(MenuTemplateName),
            {siteMenuText(model)}, &menu, &result.error))
        return result;

    if (!makeSiteFolder(folder, &result.error)
        || !replaceFile(folder + QStringLiteral("/index.htm"), index, &result.error)
        || !replaceFile(folder + QStringLiteral("/menu.htm"), menu, &result.error))
        return result;

    const NodeNumbers numbers(model);
    const NodeNumberLookup lookup = numbers.lookup();
    std::vector<const TreeNode *> nodes;
    nodes.reserve(size_t(model.nodeCount()));
    for (const TreeNode *node = model.firstNode(); node; node = model.nextNode(node))
        nodes.push_back(node);
    PageRun run(nodes, folder, lookup, options);
    const int threads = options.threads > 0 ? options.threads : automaticThreads(nodes.size());
    if (threads == 1) {
        run.runHere(&result);
    } else {
        run.start(threads);
        run.finish(&result);
    }
    if (!result.ok)
        return result;
    if (nodes.empty()) {
        // The start page names the first page; an empty document still gets one, empty.
        QTextDocument doc;
        result.ok = writePageHtml(doc, QFileInfo(folder).fileName(),
            folder + QLatin1Char('/') + pageFileName(1), lookup, &result.error);
    }
    return result;
}

} // namespace kelp::html

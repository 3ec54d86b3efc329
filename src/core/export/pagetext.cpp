#include "core/export/pagetext.h"

#include "core/model/pagelines.h"
#include "core/page/pagecontent.h"
#include "core/page/pagetextscan.h"
#include "core/system/cp932.h"

#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace kelp {
namespace {

// Control words that the scan and the page reader take the same way, sorted for a binary
// search. Anything else (tables, pictures, objects, fields, lists, hidden text, page and
// section breaks, every destination but the font and colour tables) sends the page to the
// reader.
const char *const ScanSafeWords[] = {
    "ansi",
    "ansicpg",
    "b",
    "blue",
    "caps",
    "cb",
    "cf",
    "charscalex",
    "chcbpat",
    "cs",
    "dbch",
    "deff",
    "deflang",
    "deflangfe",
    "dn",
    "emdash",
    "emspace",
    "endash",
    "enspace",
    "expnd",
    "expndtw",
    "f",
    "fbidi",
    "fcharset",
    "fdecor",
    "fi",
    "fmodern",
    "fnil",
    "fprq",
    "froman",
    "fs",
    "fscript",
    "fswiss",
    "ftech",
    "green",
    "hich",
    "highlight",
    "i",
    "kerning",
    "lang",
    "langfe",
    "langfenp",
    "langnp",
    "ldblquote",
    "li",
    "line",
    "loch",
    "lquote",
    "ltrch",
    "ltrpar",
    "nosupersub",
    "nouicompat",
    "nowidctlpar",
    "outl",
    "par",
    "pard",
    "plain",
    "qc",
    "qd",
    "qj",
    "ql",
    "qr",
    "rdblquote",
    "red",
    "ri",
    "rquote",
    "rtf",
    "rtlch",
    "sa",
    "sb",
    "scaps",
    "shad",
    "sl",
    "slmult",
    "strike",
    "sub",
    "super",
    "tab",
    "tqc",
    "tqdec",
    "tqr",
    "tx",
    "u",
    "uc",
    "ul",
    "uld",
    "uldash",
    "uldashd",
    "uldashdd",
    "uldb",
    "ulnone",
    "ulth",
    "ulw",
    "ulwave",
    "up",
    "viewkind",
    "widctlpar",
    "widowctrl",
};

bool isSafeWord(QByteArrayView word)
{
    const auto less = [](const char *a, QByteArrayView b) { return QByteArrayView(a) < b; };
    const auto it
        = std::lower_bound(std::begin(ScanSafeWords), std::end(ScanSafeWords), word, less);
    return it != std::end(ScanSafeWords) && QByteArrayView(*it) == word;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The fonttbl and colortbl destinations are the only groups the scan may meet.
bool isSafeDestination(QByteArrayView word)
{
    return word == "fonttbl" || word == "colortbl";
}

QString fromScan(QByteArrayView page)
{
    QString text = richtext::scanPageText(page);
    // The reader takes a last paragraph end as the end of the page, not as a new paragraph.
    if (text.endsWith(QChar::ParagraphSeparator))
        text.chop(1);
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (const QChar c : std::as_const(text)) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            out += QLatin1String("\r\n");
            break;
        case QChar::Nbsp:
            out += QLatin1Char(' ');
            break;
        case QChar::ObjectReplacementCharacter:
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

bool scanReadsPageExactly(QByteArrayView page)
{
    if (!page.startsWith("{\\rtf"))
        return false;
    const char *p = page.data();
    const char *const end = p + page.size();
    bool afterGroupStart = false;
    int depth = 0;
    while (p < end) {
        const char c = *p++;
        if (c == '{') {
            afterGroupStart = true;
            ++depth;
            continue;
        }
        if (c == '}') {
            --depth;
            afterGroupStart = false;
            continue;
        }
        if (c != '\\') {
            if (c != '\r' && c != '\n')
                afterGroupStart = false;
            continue;
        }
        if (p == end)
            return false;
        if (!isLetter(*p)) {
            // \'xx, escaped braces and backslash, the no-break characters: read alike; a
            // "\*" group, a line-end control (a paragraph end to the scan) or \| \: are not.
            const char s = *p++;
            // The rich edit control names itself in a group the scan and the reader both
            // skip whole; it holds only its name.
            if (s == '*' && afterGroupStart
                && QByteArrayView(p, end - p).startsWith("\\generator")) {
                const char *close = static_cast<const char *>(std::memchr(p, '}', size_t(end - p)));
                const char *open = static_cast<const char *>(std::memchr(p, '{', size_t(end - p)));
                const char *inner
                    = static_cast<const char *>(std::memchr(p + 1, '\\', size_t(end - p - 1)));
                if (!close || (open && open < close) || (inner && inner < close))
                    return false;
                p = close;
                afterGroupStart = false;
                continue;
            }
            if (s != '\'' && s != '\\' && s != '{' && s != '}' && s != '~' && s != '-' && s != '_')
                return false;
            afterGroupStart = false;
            continue;
        }
        const char *word = p;
        while (p < end && isLetter(*p))
            ++p;
        const QByteArrayView name(word, p - word);
        if (p < end && (*p == '-' || (*p >= '0' && *p <= '9'))) {
            ++p;
            while (p < end && *p >= '0' && *p <= '9')
                ++p;
        }
        if (p < end && *p == ' ')
            ++p;
        // A group inside the text may only be a plain formatting group or one of the
        // tables of the head.
        if (afterGroupStart && depth > 1 && isSafeDestination(name)) {
            afterGroupStart = false;
            continue;
        }
        afterGroupStart = false;
        if (!isSafeWord(name))
            return false;
    }
    return true;
}

QString pagePlainTextUnicode(const PageLines &content)
{
    if (content.isEmpty())
        return {};
    // Lines joined by CR LF, as the editor is given a page: a plain text page then gets no
    // empty paragraph after its last line.
    const QByteArray bytes = content.join("\r\n");
    if (scanReadsPageExactly(bytes))
        return fromScan(bytes);
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    richtext::loadPageBytes(doc, bytes);
    return richtext::plainText(doc);
}

QByteArray pagePlainText(const PageLines &content)
{
    return cp932::fromUnicode(pagePlainTextUnicode(content));
}

} // namespace kelp

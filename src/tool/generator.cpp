/*
 * Builds a reproducible synthetic document. One Random stream, seeded from the options, drives
 * every choice: first all the captions, then each node's depth, icon, page and expansion in turn.
 * The word lists are converted to CP932 and RTF-escaped once, and PageWriter adds paragraphs until
 * a page reaches the requested size. Adding, removing or reordering any draw from the stream
 * changes the whole document produced for a given seed.
 */
#include "tool/generator.h"

#include "core/model/documentmodel.h"
#include "core/system/cp932.h"

#include <vector>

namespace kelptool {
namespace {

// splitmix64: small, fast and identical on every platform.
class Random
{
public:
    explicit Random(quint64 seed) : m_state(seed) { }
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Returns next() modulo n, or 0 when n is not positive.
    int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }

private:
    quint64 m_state;
};

const char *const Words[] = {
    "日本語",
    "文書",
    "アウトライン",
    "ノード",
    "ページ",
    "編集",
    "検索",
    "保存",
    "印刷",
    "見出し",
    "段落",
    "書式",
    "太字",
    "斜体",
    "色",
    "リンク",
    "ツリー",
    "構造",
    "整理",
    "メモ",
    "計画",
    "会議",
    "議事録",
    "資料",
    "設計",
    "実装",
    "試験",
    "結果",
    "考察",
    "東京",
    "大阪",
    "春",
    "夏",
    "秋",
    "冬",
    "机",
    "窓",
    "空",
    "海",
    "山",
    "川",
};
const char *const Particles[] = {"は", "の", "を", "に", "と", "が", "で", "、", "。"};
const char *const CaptionHeads[] = {"第", "節", "章", "項", "メモ", "資料", "案"};

QByteArray hexEscaped(const QByteArray &cp932)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(cp932.size() * 4);
    // trail marks that the previous byte was a lead byte, so the byte now read is the second of a
    // pair and is escaped even below 0x80. Otherwise a trail byte such as a backslash would be
    // read as an RTF control.
    bool trail = false;
    for (const char ch : cp932) {
        const auto c = static_cast<unsigned char>(ch);
        // Both bytes of a double-byte character go out as escapes, as the rich edit
        // control writes them.
        const bool escape = c >= 0x80 || trail;
        trail = !trail && kelp::cp932::isLeadByte(c);
        if (escape) {
            out.append("\\'").append(digits[c >> 4]).append(digits[c & 15]);
        } else if (c == '\\' || c == '{' || c == '}') {
            out.append('\\').append(ch);
        } else {
            out.append(ch);
        }
    }
    return out;
}

class PageWriter
{
public:
    PageWriter(Random &random, const QList<QByteArray> &words, const QList<QByteArray> &particles)
        : m_random(random), m_words(words), m_particles(particles)
    { }

    QList<QByteArray> page(qint64 bytes, const QList<QByteArray> &captions)
    {
        QList<QByteArray> lines;
        lines.append(QByteArrayLiteral(
            "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl{\\f0\\fnil"
            "\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}"
            "{\\f1\\fswiss\\fcharset0 Arial;}}"));
        lines.append(
            QByteArrayLiteral("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"));
        // Counts the two header lines plus two bytes of line end for each; every paragraph line
        // later adds its length plus two in the same way.
        qint64 total = lines[0].size() + lines[1].size() + 4;
        bool first = true;
        // The loop runs at least once, so even a byte budget of zero gives one paragraph; the
        // first paragraph carries the view and paragraph controls.
        while (total < bytes || first) {
            QByteArray line = first
                ? QByteArrayLiteral("\\viewkind4\\uc1\\pard\\lang1041\\f0\\fs20 ")
                : QByteArray();
            first = false;
            const int pieces = 3 + m_random.below(12);
            for (int i = 0; i < pieces; ++i)
                appendPiece(line, captions);
            line.append("\\par");
            total += line.size() + 2;
            lines.append(line);
        }
        lines.append(QByteArrayLiteral("}"));
        return lines;
    }

private:
    void appendPiece(QByteArray &line, const QList<QByteArray> &captions)
    {
        const QByteArray &word = m_words[m_random.below(int(m_words.size()))];
        const QByteArray &particle = m_particles[m_random.below(int(m_particles.size()))];
        // Of 16 equal choices, three wrap the word in bold, italic or the second colour, and one
        // writes a fixed run in the second font instead of the word. One links a random caption,
        // and the rest write the plain word, as does the link case when there are no captions.
        switch (m_random.below(16)) {
        case 0:
            line.append("\\b ").append(word).append("\\b0 ");
            break;
        case 1:
            line.append("\\i ").append(word).append("\\i0 ");
            break;
        case 2:
            line.append("\\cf1 ").append(word).append("\\cf0 ");
            break;
        case 3:
            line.append("\\f1 Kelpwood 2026\\f0 ");
            break;
        case 4:
            if (!captions.isEmpty()) {
                line.append("<nlink>")
                    .append(captions[m_random.below(int(captions.size()))])
                    .append("</nlink>");
                break;
            }
            Q_FALLTHROUGH();
        default:
            line.append(word);
            break;
        }
        line.append(particle);
    }

    Random &m_random;
    const QList<QByteArray> &m_words;
    const QList<QByteArray> &m_particles;
};

QList<QByteArray> escapedList(const char *const *texts, size_t count)
{
    QList<QByteArray> list;
    for (size_t i = 0; i < count; ++i)
        list.append(hexEscaped(kelp::cp932::fromUnicode(QString::fromUtf8(texts[i]))));
    return list;
}

} // namespace

void generateDocument(kelp::DocumentModel &model, const GeneratorOptions &options)
{
    Random random(options.seed);
    const QList<QByteArray> words = escapedList(Words, std::size(Words));
    const QList<QByteArray> particles = escapedList(Particles, std::size(Particles));
    PageWriter pages(random, words, particles);

    // Captions first, so that pages can link to any node.
    QList<QByteArray> captions;
    QList<QByteArray> escapedCaptions;
    captions.reserve(options.nodes);
    for (int i = 0; i < options.nodes; ++i) {
        const QString head
            = QString::fromUtf8(CaptionHeads[random.below(int(std::size(CaptionHeads)))]);
        const QString word = QString::fromUtf8(Words[random.below(int(std::size(Words)))]);
        const QByteArray caption = kelp::cp932::fromUnicode(
            QString(head + QString::number(i + 1) + QLatin1Char(' ') + word));
        captions.append(caption);
        escapedCaptions.append(hexEscaped(caption));
    }

    std::vector<kelp::TreeNode *> lastAtDepth; // the latest node of each depth
    for (int i = 0; i < options.nodes; ++i) {
        // A node goes at most one level below the deepest current chain and never deeper than the
        // option allows. The first node is always top-level because lastAtDepth starts empty.
        const int maxDepth = std::min<int>(int(lastAtDepth.size()) + 1, std::max(1, options.depth));
        const int depth = 1 + random.below(maxDepth);
        kelp::TreeNode *parent = depth == 1 ? nullptr : lastAtDepth[size_t(depth - 2)];
        kelp::TreeNode *node = model.addChild(parent);
        // Dropping the deeper entries keeps later nodes from attaching under a node that this one
        // has already followed. With depths 1, 2, 3 and then 2, the next node can go no deeper
        // than 3, under the new depth-2 node.
        lastAtDepth.resize(size_t(depth));
        lastAtDepth[size_t(depth - 1)] = node;
        node->data().caption = captions[i];
        // below(10) gives 0 or 1 for about one node in five, and such a node gets no icon (-1).
        // Every other node gets an icon index from 0 to 7.
        node->data().imageIndex = random.below(10) - 2 < 0 ? -1 : random.below(8);
        node->data().content = pages.page(options.pageBytes, escapedCaptions);
        // The draw comes before the parent test, so it is taken for every node and the stream
        // stays in step. About one node in three opens its parent.
        if (random.below(3) == 0 && parent)
            model.setExpanded(parent, true);
    }
    model.setFocusedNode(model.firstNode());
}

} // namespace kelptool

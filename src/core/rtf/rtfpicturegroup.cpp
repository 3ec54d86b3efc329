#include "core/rtf/rtfpicturegroup.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace kelp::richtext {
namespace {

const char HexDigits[] = "0123456789abcdef";
// Hex digits per line of picture data, as the Windows rich edit control writes them.
constexpr qsizetype HexLineWidth = 128;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One control word at `pos` (which holds the backslash): its name, parameter and the
// position after it including a delimiting space.
struct ControlWord
{
    QByteArrayView name;
    qint64 value = 0;
    bool hasValue = false;
    qsizetype end = 0;
};

ControlWord readControlWord(QByteArrayView s, qsizetype pos)
{
    ControlWord w;
    qsizetype i = pos + 1;
    while (i < s.size() && isLetter(s[i]))
        ++i;
    w.name = s.sliced(pos + 1, i - pos - 1);
    qsizetype digits = i;
    if (digits < s.size() && s[digits] == '-')
        ++digits;
    qsizetype j = digits;
    while (j < s.size() && isDigit(s[j])) {
        if (w.value < 0x7FFFFFFF) // saturates; the digits are still one word
            w.value = w.value * 10 + (s[j] - '0');
        ++j;
    }
    if (j > digits) {
        w.hasValue = true;
        // RTF parameters are 32-bit; bounded, products of two of them cannot overflow.
        w.value = qMin<qint64>(w.value, 0x7FFFFFFF);
        if (s[i] == '-')
            w.value = -w.value;
        i = j;
    }
    if (i < s.size() && s[i] == ' ')
        ++i;
    w.end = i;
    return w;
}

void appendHexLines(QByteArray &out, QByteArrayView data)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i % (HexLineWidth / 2) == 0)
            out.append("\r\n");
        const auto b = quint8(data[i]);
        const char hex[2] = {HexDigits[b >> 4], HexDigits[b & 15]};
        out.append(hex, 2);
    }
}

} // namespace

void RtfPictureGroup::appendOriginal(QByteArray &out, QByteArrayView group)
{
    out.reserve(out.size() + group.size() + group.size() / 64);
    // A group cut short in the file it came from must not take the rest of the page into
    // itself: braces are balanced here whatever the group holds.
    int depth = 0;
    qsizetype i = 0;
    while (i < group.size()) {
        const char c = group[i];
        if (c == '\\' && i + 1 < group.size() && isLetter(group[i + 1])) {
            const ControlWord w = readControlWord(group, i);
            if (w.name == "bin" && !w.hasValue) {
                // No count is no bytes: the word says nothing, and some readers refuse the
                // whole file over it.
                i = w.end;
                continue;
            }
            if (w.name == "bin" && w.hasValue) {
                // Raw bytes cannot live in page lines; the same data as hex reads the same.
                const qsizetype n = qBound<qsizetype>(0, w.value, group.size() - w.end);
                appendHexLines(out, group.sliced(w.end, n));
                i = w.end + n;
                continue;
            }
            out.append(group.sliced(i, w.end - i));
            i = w.end;
            continue;
        }
        if (c == '\\') {
            if (i + 1 >= group.size())
                break; // a lone backslash would escape what follows the group
            const char next = group[i + 1];
            if (next == '\r' || next == '\n') {
                out.append("\\par "); // what a backslash before a line end means
                ++i;
                continue;
            }
            // A symbol, an escaped brace or \'xx: copied as it is.
            out.append(group.sliced(i, 2));
            i += 2;
            continue;
        }
        if (c == '\r' || c == '\n') {
            out.append("\r\n");
            i += (c == '\r' && i + 1 < group.size() && group[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == 0) {
                ++i;
                continue;
            }
            --depth;
        }
        if (c != '\0')
            out.append(c);
        ++i;
    }
    for (; depth > 0; --depth)
        out.append('}');
}

QByteArray RtfPictureGroup::binaryAsHex(QByteArrayView rtf)
{
    QByteArray out;
    out.reserve(rtf.size() + rtf.size() / 8);
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < rtf.size()) {
        if (rtf[i] != '\\' || i + 1 >= rtf.size()) {
            ++i;
            continue;
        }
        if (!isLetter(rtf[i + 1])) {
            i += 2; // an escaped backslash or brace cannot start a word
            continue;
        }
        const ControlWord w = readControlWord(rtf, i);
        if (w.name == "bin" && w.hasValue && w.value > 0) {
            const qsizetype n = qMin<qsizetype>(w.value, rtf.size() - w.end);
            out.append(rtf.sliced(copied, i - copied));
            appendHexLines(out, rtf.sliced(w.end, n));
            out.append("\r\n");
            copied = i = w.end + n;
            continue;
        }
        i = w.end;
    }
    out.append(rtf.sliced(copied));
    return out;
}

QSize RtfPictureGroup::displayTwips(QByteArrayView group)
{
    qint64 picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    bool inPict = false;
    bool metafile = false;
    int depth = 0;
    int pictDepth = -1;
    for (qsizetype i = 0; i < group.size();) {
        const char c = group[i];
        if (c == '{') {
            ++depth;
            ++i;
        } else if (c == '}') {
            if (depth == pictDepth)
                break; // only the first picture counts
            --depth;
            ++i;
        } else if (c == '\\' && i + 1 < group.size() && isLetter(group[i + 1])) {
            const ControlWord w = readControlWord(group, i);
            i = w.end;
            if (w.name == "pict") {
                inPict = true;
                pictDepth = depth;
            } else if (!inPict) {
                continue;
            } else if (w.name == "bin") {
                i += qBound<qsizetype>(0, w.value, group.size() - i);
            } else if (w.name == "wmetafile" || w.name == "emfblip") {
                metafile = true;
            } else if (w.name == "picw") {
                picw = w.value;
            } else if (w.name == "pich") {
                pich = w.value;
            } else if (w.name == "picwgoal") {
                goalw = w.value;
            } else if (w.name == "pichgoal") {
                goalh = w.value;
            } else if (w.name == "picscalex") {
                scalex = w.value;
            } else if (w.name == "picscaley") {
                scaley = w.value;
            }
        } else {
            i += (c == '\\') ? 2 : 1;
        }
    }
    // Without a goal size a metafile gives its size in 0.01 mm, a bitmap in pixels.
    const auto twipsOf = [metafile](qint64 pic) { return metafile ? pic * 1440 / 2540 : pic * 15; };
    const qint64 w = goalw > 0 ? goalw : twipsOf(picw);
    const qint64 h = goalh > 0 ? goalh : twipsOf(pich);
    if (w <= 0 || h <= 0)
        return QSize();
    return QSize(int(qBound(qint64(1), w * scalex / 100, qint64(1) << 30)),
        int(qBound(qint64(1), h * scaley / 100, qint64(1) << 30)));
}

QByteArray RtfPictureGroup::resized(QByteArrayView group, QSize twips)
{
    QByteArray out;
    out.reserve(group.size() + 64);
    const QByteArray size = "\\picscalex100\\picscaley100\\picwgoal"
        + QByteArray::number(twips.width()) + "\\pichgoal" + QByteArray::number(twips.height());
    qsizetype i = 0;
    while (i < group.size()) {
        const char c = group[i];
        if (c == '\\' && i + 1 < group.size() && isLetter(group[i + 1])) {
            const ControlWord w = readControlWord(group, i);
            if (w.name == "picwgoal" || w.name == "pichgoal" || w.name == "picscalex"
                || w.name == "picscaley") {
                // Its place keeps a space, so that the word before it cannot run into the
                // picture data after it; spaces among hex digits mean nothing.
                if (!out.endsWith(' '))
                    out.append(' ');
                i = w.end;
                continue;
            }
            if (w.name == "bin" && w.hasValue) {
                const qsizetype n = qBound<qsizetype>(0, w.value, group.size() - w.end);
                out.append(group.sliced(i, w.end + n - i));
                i = w.end + n;
                continue;
            }
            out.append(group.sliced(i, w.end - i));
            if (w.name == "pict") {
                // The words that follow need no delimiter of their own.
                if (out.endsWith(' '))
                    out.chop(1);
                out.append(size);
                if (w.end > 0 && group[w.end - 1] == ' ')
                    out.append(' ');
            }
            i = w.end;
            continue;
        }
        const qsizetype step = (c == '\\' && i + 1 < group.size()) ? 2 : 1;
        out.append(group.sliced(i, step));
        i += step;
    }
    return out;
}

void RtfPictureGroup::appendPng(QByteArray &out, const QImage &image, QSize twips)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    out.append("{\\pict\\pngblip\\picw").append(QByteArray::number(image.width()));
    out.append("\\pich").append(QByteArray::number(image.height()));
    out.append("\\picwgoal").append(QByteArray::number(twips.width()));
    out.append("\\pichgoal").append(QByteArray::number(twips.height()));
    out.reserve(out.size() + png.size() * 2 + png.size() / 32 + 8);
    appendHexLines(out, png);
    out.append('}');
}

namespace {

void putLe16(QByteArray &b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void putLe32(QByteArray &b, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

void putRecord(QByteArray &b, int function, const QByteArray &params)
{
    putLe32(b, (6 + params.size() + 1) / 2);
    putLe16(b, function);
    b.append(params);
    if (b.size() % 2)
        b.append('\0');
}

// A bottom-up 24-bit BI_RGB DIB with its BITMAPINFOHEADER.
QByteArray packedDib24(const QImage &source)
{
    QImage image(source.size(), QImage::Format_RGB888);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawImage(0, 0, source);
    }
    const int stride = ((image.width() * 24 + 31) / 32) * 4;
    QByteArray b;
    b.reserve(40 + qsizetype(stride) * image.height());
    putLe32(b, 40);
    putLe32(b, image.width());
    putLe32(b, image.height());
    putLe16(b, 1);
    putLe16(b, 24);
    putLe32(b, 0);
    putLe32(b, qint64(stride) * image.height());
    putLe32(b, 3780);
    putLe32(b, 3780);
    putLe32(b, 0);
    putLe32(b, 0);
    QByteArray row(stride, '\0');
    for (int y = image.height() - 1; y >= 0; --y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = char(line[3 * x + 2]);
            row[3 * x + 1] = char(line[3 * x + 1]);
            row[3 * x + 2] = char(line[3 * x]);
        }
        b.append(row);
    }
    return b;
}

} // namespace

QByteArray RtfPictureGroup::bitmapMetafile(const QImage &image, QSize twips)
{
    // Metafile coordinates are 16-bit; the frame is the shown size in twips, which fits
    // any page.
    const int w = qBound(1, twips.width(), 32767);
    const int h = qBound(1, twips.height(), 32767);
    QByteArray records;
    putRecord(records, 0x0103, [] { // SETMAPMODE MM_ANISOTROPIC
        QByteArray p;
        putLe16(p, 8);
        return p;
    }());
    putRecord(records, 0x020B, [] { // SETWINDOWORG 0, 0
        QByteArray p;
        putLe16(p, 0);
        putLe16(p, 0);
        return p;
    }());
    putRecord(records, 0x020C, [w, h] { // SETWINDOWEXT h, w
        QByteArray p;
        putLe16(p, h);
        putLe16(p, w);
        return p;
    }());
    QByteArray stretch;
    putLe32(stretch, 0x00CC0020); // SRCCOPY
    putLe16(stretch, 0); // DIB_RGB_COLORS
    putLe16(stretch, image.height()); // source height, width, y, x
    putLe16(stretch, image.width());
    putLe16(stretch, 0);
    putLe16(stretch, 0);
    putLe16(stretch, h); // destination height, width, y, x
    putLe16(stretch, w);
    putLe16(stretch, 0);
    putLe16(stretch, 0);
    stretch.append(packedDib24(image));
    const qint64 maxRecordWords = (6 + stretch.size() + 1) / 2;
    putRecord(records, 0x0F43, stretch);
    putRecord(records, 0x0000, {}); // EOF

    QByteArray wmf;
    putLe16(wmf, 1); // memory metafile
    putLe16(wmf, 9); // header words
    putLe16(wmf, 0x0300);
    putLe32(wmf, (18 + records.size()) / 2); // whole size in words
    putLe16(wmf, 0); // no objects
    putLe32(wmf, maxRecordWords);
    putLe16(wmf, 0);
    wmf.append(records);
    return wmf;
}

void RtfPictureGroup::appendBitmapMetafile(QByteArray &out, const QImage &image, QSize twips)
{
    const QByteArray wmf = bitmapMetafile(image, twips);
    // \picw and \pich of a metafile are its extent in hundredths of a millimetre.
    out.append("{\\pict\\wmetafile8\\picw")
        .append(QByteArray::number(qRound(twips.width() * 2540.0 / 1440.0)));
    out.append("\\pich").append(QByteArray::number(qRound(twips.height() * 2540.0 / 1440.0)));
    out.append("\\picwgoal").append(QByteArray::number(twips.width()));
    out.append("\\pichgoal").append(QByteArray::number(twips.height()));
    out.reserve(out.size() + wmf.size() * 2 + wmf.size() / 32 + 8);
    appendHexLines(out, wmf);
    out.append('}');
}

} // namespace kelp::richtext

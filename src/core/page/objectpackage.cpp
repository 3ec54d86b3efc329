/*
 * Builds and reads the OLE 1 Package object that embeds a file in RTF. Writing goes
 * packageNativeData, then packageObjectData, which wraps the native data in an object header, then
 * packageObjectGroup, which hex-encodes that into \objdata with a \result picture, then
 * insertPackage, which reads the group into the cursor as a small RTF document. Reading goes the
 * other way: packagedFileFromGroup collects the \objdata hex digits, and
 * packagedFileFromObjectData checks the header and class and parses both layers with Reader. A
 * Reader fails for good at the first overrun, and any failure gives no file. Texts are CP932.
 */
#include "core/page/objectpackage.h"

#include "core/rtf/rtfpicturegroup.h"
#include "core/rtf/rtfreader.h"
#include "core/system/cp932.h"

#include <QTextCursor>

namespace kelp::richtext {

namespace {

// Low byte first; only the low 16 bits of v are written.
void le16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void le32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray ansi(const QString &text)
{
    // A NUL byte is replaced because the fields are zero-terminated: left in place, it would end
    // the field early when read back.
    QByteArray bytes = cp932::fromUnicode(text);
    bytes.replace('\0', '_');
    return bytes;
}

void lengthPrefixed(QByteArray &b, const QByteArray &text)
{
    // An empty text is a bare zero length with no bytes; otherwise the length counts the
    // terminator, so "Package" gives 8, then its 7 bytes and a NUL. Reader::lengthPrefixed undoes
    // both cases.
    if (text.isEmpty()) {
        le32(b, 0);
        return;
    }
    le32(b, quint32(text.size() + 1));
    b.append(text).append('\0');
}

// Reads little-endian fields, failing once anything runs past the end.
class Reader
{
public:
    explicit Reader(QByteArrayView data) : m_data(data) { }
    bool ok() const { return m_ok; }
    quint32 u16()
    {
        // On an overrun, returns 0 and leaves the reader failed.
        if (!need(2))
            return 0;
        const quint32 v = quint8(m_data[m_at]) | (quint8(m_data[m_at + 1]) << 8);
        m_at += 2;
        return v;
    }
    quint32 u32()
    {
        if (!need(4))
            return 0;
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(quint8(m_data[m_at + i])) << (8 * i);
        m_at += 4;
        return v;
    }
    QByteArray zeroTerminated()
    {
        // Reads up to the next NUL and consumes it; with no NUL left, the reader fails.
        const qsizetype end = m_data.sliced(m_at).indexOf('\0');
        if (end < 0) {
            m_ok = false;
            return {};
        }
        const QByteArray s = m_data.sliced(m_at, end).toByteArray();
        m_at += end + 1;
        return s;
    }
    QByteArray bytes(quint32 n)
    {
        if (!need(n))
            return {};
        const QByteArray s = m_data.sliced(m_at, n).toByteArray();
        m_at += n;
        return s;
    }
    QByteArray lengthPrefixed()
    {
        const quint32 n = u32();
        if (n == 0)
            return {};
        QByteArray s = bytes(n);
        if (s.endsWith('\0'))
            s.chop(1);
        return s;
    }

private:
    bool need(qint64 n)
    {
        // Failure is sticky: once set, every later read returns 0 or empty and ok() stays false.
        if (!m_ok || n < 0 || m_at + n > m_data.size())
            m_ok = false;
        return m_ok;
    }
    QByteArrayView m_data;
    qsizetype m_at = 0;
    bool m_ok = true;
};

} // namespace

QByteArray packageNativeData(const PackagedFile &file)
{
    const QByteArray label = ansi(file.label);
    const QByteArray path = ansi(file.fileName);
    QByteArray b;
    // Native layout: u16 2, label and path each NUL-terminated, u16 0, u16 3 for an embedded file,
    // a u32 length and the path again (the temporary path field), a u32 size and the bytes. The
    // reader below walks the same order.
    le16(b, 2);
    b.append(label).append('\0');
    b.append(path).append('\0');
    le16(b, 0);
    le16(b, 3); // an embedded file
    le32(b, quint32(path.size() + 1));
    b.append(path).append('\0');
    le32(b, quint32(file.contents.size()));
    b.append(file.contents);
    return b;
}

QByteArray packageObjectData(const PackagedFile &file)
{
    const QByteArray native = packageNativeData(file);
    QByteArray b;
    le32(b, 0x00000501); // OLE version
    // Format 2 marks an embedded object; the reader accepts nothing else.
    le32(b, 2); // embedded
    lengthPrefixed(b, "Package");
    lengthPrefixed(b, {}); // topic
    lengthPrefixed(b, {}); // item
    le32(b, quint32(native.size()));
    b.append(native);
    // The presentation header of "no presentation": the \result picture shows it.
    le32(b, 0x00000501);
    le32(b, 0);
    return b;
}

std::optional<PackagedFile> packagedFileFromObjectData(QByteArrayView data)
{
    Reader r(data);
    r.u32(); // version
    if (r.u32() != 2)
        return std::nullopt;
    if (r.lengthPrefixed() != "Package")
        return std::nullopt;
    r.lengthPrefixed();
    r.lengthPrefixed();
    const quint32 nativeSize = r.u32();
    // A native size past the end of the data fails the reader, and the check below catches it.
    const QByteArray native = r.bytes(nativeSize);
    if (!r.ok())
        return std::nullopt;

    Reader n(native);
    if (n.u16() != 2)
        return std::nullopt;
    PackagedFile file;
    file.label = cp932::toUnicode(n.zeroTerminated());
    file.fileName = cp932::toUnicode(n.zeroTerminated());
    // Skips the u16 that the writer sets to 0.
    n.u16();
    if (n.u16() != 3) // a link to a file or a command line: nothing to open here
        return std::nullopt;
    n.bytes(n.u32()); // the packager's temporary path
    file.contents = n.bytes(n.u32());
    // Any overrun in the native data, such as a content size larger than what remains, rejects the
    // whole package.
    if (!n.ok())
        return std::nullopt;
    return file;
}

std::optional<PackagedFile> packagedFileFromGroup(QByteArrayView group)
{
    const qsizetype word = group.indexOf("\\objdata");
    if (word < 0)
        return std::nullopt;
    // The hex digits up to the group's close; blanks and line ends mean nothing.
    QByteArray hex;
    int depth = 0;
    // Starts past the 8 characters of "\objdata". Braces are counted so that digits inside nested
    // groups are ignored, and the first '}' at depth 0 ends the data. Other characters are
    // skipped.
    for (qsizetype i = word + 8; i < group.size(); ++i) {
        const char c = group[i];
        if (c == '{')
            ++depth;
        else if (c == '}') {
            if (depth == 0)
                break;
            --depth;
        } else if (depth == 0 && std::isxdigit(static_cast<unsigned char>(c)))
            hex.append(c);
    }
    // Drops a dangling digit so that fromHex sees whole bytes only.
    if (hex.size() % 2)
        hex.chop(1);
    return packagedFileFromObjectData(QByteArray::fromHex(hex));
}

QByteArray packageObjectGroup(const PackagedFile &file, const QImage &shown)
{
    // 15 twips per pixel is 1440 / 96, so a 32-pixel picture is 480 twips; an empty image still
    // gets 1.
    const QSize twips(qMax(1, shown.width() * 15), qMax(1, shown.height() * 15));
    QByteArray g = "{\\object\\objemb{\\*\\objclass Package}\\objw"
        + QByteArray::number(twips.width()) + "\\objh" + QByteArray::number(twips.height())
        + "{\\*\\objdata\r\n";
    const QByteArray data = packageObjectData(file).toHex();
    // Lines of 128 hex digits, that is 64 bytes each.
    for (qsizetype i = 0; i < data.size(); i += 128)
        g += data.mid(i, 128) + "\r\n";
    g += "}{\\result";
    RtfPictureGroup::appendBitmapMetafile(g, shown, twips);
    g += "}}";
    return g;
}

void insertPackage(QTextCursor &cursor, const PackagedFile &file, const QImage &shown)
{
    // Wrapped as a complete RTF document so that insertRtf reads the group as it would any page.
    const QByteArray rtf = "{\\rtf1 " + packageObjectGroup(file, shown) + "}";
    insertRtf(cursor, rtf);
}

} // namespace kelp::richtext

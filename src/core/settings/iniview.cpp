/*
 * Keeps one ini file parsed in memory and records each write or removal twice. It is applied at
 * once to the memory copy, so later reads see it. It is also appended to a pending list, together
 * with the section that was current at the time. load() rebuilds the memory copy from disk and
 * replays that list; flush() replays it onto a fresh parse of the file and empties the list only
 * once QSaveFile has committed. Typed reads fetch the raw bytes of the current section and convert
 * them through inivalue or CP932, giving the caller's default when that fails.
 */
#include "core/settings/iniview.h"

#include "core/settings/inivalue.h"
#include "core/system/cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelp {

namespace {

// The file's bytes, or nothing when it exists but cannot be read. A missing file is an
// empty one.
std::optional<QByteArray> readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// "Read-only" is the owner's write bit, so that it holds for root too, who may write
// anything; QSaveFile would otherwise rename a new file over a protected one.
bool isWriteProtected(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && (!(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable());
}

} // namespace

IniView::IniView(QString filePath) : m_path(std::move(filePath)) { }

void IniView::load()
{
    // An unreadable file parses as empty here, unlike in flush(), which refuses to write over it;
    // the replay that follows keeps unflushed writes visible after a reload.
    m_doc = IniDocument::parse(readFileBytes(m_path).value_or(QByteArray()));
    for (const PendingWrite &w : m_pending)
        apply(m_doc, w);
}

void IniView::apply(IniDocument &doc, const PendingWrite &w)
{
    if (w.remove)
        doc.removeValue(w.section, w.key);
    else
        doc.setValue(w.section, w.key, w.value);
}

void IniView::removeKey(QByteArrayView key)
{
    // The section is copied now, so a later selectSection() does not move this removal to another
    // section.
    PendingWrite w {m_section, key.toByteArray(), QByteArray(), true};
    apply(m_doc, w);
    m_pending.push_back(std::move(w));
}

void IniView::selectSection(QByteArrayView section)
{
    m_section = section.toByteArray();
}

std::optional<QByteArray> IniView::rawValue(QByteArrayView section, QByteArrayView key) const
{
    return m_doc.value(section, key);
}

void IniView::setRaw(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    m_doc.setValue(section, key, value);
    // Logged after being applied, in call order; replaying the list in that order makes the last
    // write to a key the one that counts.
    m_pending.push_back({section.toByteArray(), key.toByteArray(), value.toByteArray()});
}

std::optional<QByteArray> IniView::readRaw(QByteArrayView key) const
{
    return rawValue(m_section, key);
}

QByteArray IniView::readBytes(QByteArrayView key, const QByteArray &def) const
{
    return readRaw(key).value_or(def);
}

QString IniView::readString(QByteArrayView key, const QString &def) const
{
    const auto raw = readRaw(key);
    return raw ? cp932::toUnicode(*raw) : def;
}

int IniView::readInteger(QByteArrayView key, int def) const
{
    const auto raw = readRaw(key);
    // A present but malformed value also gives def, so "12x" or "2147483648" fall back, while an
    // empty value reads as 0 because parseInt takes an empty text as zero.
    return raw ? inivalue::parseInt(*raw).value_or(def) : def;
}

bool IniView::readBool(QByteArrayView key, bool def) const
{
    const auto raw = readRaw(key);
    return raw ? inivalue::parseBool(*raw).value_or(def) : def;
}

double IniView::readRealHex(QByteArrayView key, double def) const
{
    const auto raw = readRaw(key);
    return raw ? inivalue::parseRealHex(*raw).value_or(def) : def;
}

double IniView::readRealText(QByteArrayView key, double def) const
{
    const auto raw = readRaw(key);
    return raw ? inivalue::parseRealText(*raw).value_or(def) : def;
}

void IniView::writeBytes(QByteArrayView key, QByteArrayView value)
{
    setRaw(m_section, key, value);
}

void IniView::writeString(QByteArrayView key, const QString &value)
{
    setRaw(m_section, key, cp932::fromUnicode(value));
}

void IniView::writeInteger(QByteArrayView key, int value)
{
    setRaw(m_section, key, inivalue::formatInt(value));
}

void IniView::writeBool(QByteArrayView key, bool value)
{
    setRaw(m_section, key, inivalue::formatBool(value));
}

void IniView::writeRealHex(QByteArrayView key, double value)
{
    setRaw(m_section, key, inivalue::formatRealHex(value));
}

bool IniView::flush()
{
    if (isWriteProtected(m_path))
        return false;
    // Never write over a file we could not read: its other sections would be lost.
    const auto current = readFileBytes(m_path);
    if (!current)
        return false;
    // Pending writes go on top of the file as it is now, so keys that other views flushed since
    // load() are kept.
    IniDocument merged = IniDocument::parse(*current);
    for (const PendingWrite &w : m_pending)
        apply(merged, w);

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = merged.toBytes();
    // On a short write or a failed commit the file is untouched, and m_pending is kept for the
    // next flush.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // Only now does memory take the merged content, which picks up the other views' keys.
    m_doc = std::move(merged);
    m_pending.clear();
    return true;
}

} // namespace kelp

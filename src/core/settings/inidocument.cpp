#include "core/settings/inidocument.h"

#include "core/system/sjistext.h"

#include <algorithm>
#include <limits>

namespace kelp {

namespace {

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// Blanks at the end are found walking forward: a blank byte right after a lead byte is
// the second half of that character, and cutting it would leave a lone lead byte that
// pairs with whatever the writer puts after it (the "]" of a section line).
QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    qsizetype end = begin;
    for (qsizetype i = begin; i < text.size();) {
        const qsizetype len = sjistext::charLength(text, i);
        i += len;
        if (len == 2 || !isBlank(text[i - 1]))
            end = i;
    }
    return text.sliced(begin, end - begin);
}

// A "]" at the end only closes a section when it is a character of its own, not the
// trail byte of a double-byte character.
bool isSectionLine(QByteArrayView line)
{
    if (line.size() < 2 || line[0] != '[')
        return false;
    const qsizetype last = sjistext::lastCharStart(line);
    return last == line.size() - 1 && line[last] == ']';
}

QByteArray withoutLineBreaks(QByteArrayView text)
{
    QByteArray out(text.data(), text.size());
    out.replace('\r', ' ');
    out.replace('\n', ' ');
    return out;
}

} // namespace

template<typename Matches> qint32 IniDocument::Index::find(size_t hash, Matches matches) const
{
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.id < 0)
            return -1;
        if (slot.hash == quint32(hash) && matches(slot.id))
            return slot.id;
    }
}

void IniDocument::Index::insert(size_t hash, qint32 id)
{
    if ((m_count + 1) * 2 > qsizetype(m_slots.size()))
        grow();
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].id >= 0)
        i = (i + 1) & mask;
    m_slots[i] = Slot {quint32(hash), id};
    ++m_count;
}

void IniDocument::Index::grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(std::max<size_t>(16, old.size() * 2), Slot {0, -1});
    const size_t mask = m_slots.size() - 1;
    // Only the low 32 bits of a hash are kept; they still spread tables of any size a
    // settings file can reach.
    for (const Slot &slot : old) {
        if (slot.id < 0)
            continue;
        size_t i = slot.hash & mask;
        while (m_slots[i].id >= 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

QByteArray IniDocument::fold(QByteArrayView name)
{
    return sjistext::lowerCase(name);
}

size_t IniDocument::keyHash(qint32 section, QByteArrayView foldedKey)
{
    return qHash(foldedKey) ^ (size_t(section) * size_t(0x9E3779B97F4A7C15ULL));
}

QByteArrayView IniDocument::lineKey(const Line &l) const
{
    return trimmed(lineText(l).first(l.eq));
}

QByteArrayView IniDocument::lineValue(const Line &l) const
{
    return text(l.begin + l.valueOffset, l.valueSize);
}

qsizetype IniDocument::store(QByteArrayView bytes)
{
    const qsizetype at = m_text.size();
    m_text.append(bytes.data(), bytes.size());
    return at;
}

qint32 IniDocument::addSection(QByteArrayView name)
{
    const auto id = qint32(m_sections.size());
    Section section;
    section.nameSize = qint32(name.size());
    section.nameBegin = store(name);
    m_sections.push_back(section);
    // A repeated section is kept for the rewrite, but the first one is read.
    if (findSection(name) < 0)
        m_sectionIndex.insert(qHash(QByteArrayView(fold(name))), id);
    return id;
}

qint32 IniDocument::findSection(QByteArrayView name) const
{
    const QByteArray folded = fold(name);
    return m_sectionIndex.find(qHash(QByteArrayView(folded)),
        [&](qint32 id) { return fold(sectionName(m_sections[size_t(id)])) == folded; });
}

qint32 IniDocument::findKey(qint32 section, QByteArrayView key) const
{
    if (section < 0)
        return -1;
    const QByteArray folded = fold(key);
    return m_keyIndex.find(keyHash(section, folded), [&](qint32 id) {
        const Line &line = m_lines[size_t(id)];
        return line.section == section && fold(lineKey(line)) == folded;
    });
}

void IniDocument::indexLine(qint32 id)
{
    const Line &line = m_lines[size_t(id)];
    if (line.eq < 0)
        return;
    // The first occurrence of a key counts; later ones are kept but not read.
    const QByteArrayView key = lineKey(line);
    if (findKey(line.section, key) < 0)
        m_keyIndex.insert(keyHash(line.section, fold(key)), id);
}

void IniDocument::addLine(qint32 section, QByteArrayView text)
{
    Line line;
    line.size = qint32(text.size());
    line.begin = store(text);
    line.section = section;
    line.eq = qint32(text.indexOf('='));
    if (line.eq >= 0) {
        const QByteArrayView after = text.sliced(line.eq + 1);
        const QByteArrayView value = trimmed(after);
        line.valueOffset = qint32(line.eq + 1 + (value.data() - after.data()));
        line.valueSize = qint32(value.size());
    }
    const auto id = qint32(m_lines.size());
    m_lines.push_back(line);
    Section &s = m_sections[size_t(section)];
    if (s.last >= 0)
        m_lines[size_t(s.last)].next = id;
    else
        s.first = id;
    s.last = id;
    indexLine(id);
}

void IniDocument::rebuildKeyIndex()
{
    m_keyIndex.clear();
    for (const Section &s : m_sections) {
        for (qint32 id = s.first; id >= 0; id = m_lines[size_t(id)].next)
            indexLine(id);
    }
}

IniDocument IniDocument::parse(QByteArrayView bytes)
{
    IniDocument doc;
    // Records keep 32-bit sizes; no settings file comes near, and a larger one is read
    // as far as that reaches rather than overflowing.
    bytes = bytes.first(std::min<qsizetype>(bytes.size(), std::numeric_limits<qint32>::max()));
    doc.m_text.reserve(bytes.size());
    // Sized up front: growing the record arrays by doubling would briefly hold them
    // three times over, the largest part of the memory a huge file needs.
    const auto lineEnds = qsizetype(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    const auto brackets = qsizetype(std::count(bytes.begin(), bytes.end(), '['));
    doc.m_lines.reserve(size_t(lineEnds));
    doc.m_sections.reserve(size_t(std::min(brackets, lineEnds)));

    qint32 current = -1;
    qsizetype pos = 0;
    const qsizetype n = bytes.size();
    while (pos < n) {
        // Lines end at CR LF, and also at a lone CR or LF as hand-edited files may have.
        qsizetype end = pos;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = trimmed(bytes.sliced(pos, end - pos));
        pos = end;
        if (pos < n && bytes[pos] == '\r')
            ++pos;
        if (pos < n && bytes[pos] == '\n' && (pos == end || bytes[pos - 1] == '\r'))
            ++pos;

        if (line.isEmpty() || line[0] == ';')
            continue;
        if (isSectionLine(line)) {
            current = doc.addSection(trimmed(line.sliced(1, line.size() - 2)));
            continue;
        }
        if (current >= 0)
            doc.addLine(current, line);
    }
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray out;
    for (const Section &section : m_sections) {
        out += '[';
        out += sectionName(section);
        out += "]\r\n";
        for (qint32 id = section.first; id >= 0; id = m_lines[size_t(id)].next) {
            out += lineText(m_lines[size_t(id)]);
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

bool IniDocument::hasSection(QByteArrayView section) const
{
    return findSection(section) >= 0;
}

std::optional<QByteArray> IniDocument::value(QByteArrayView section, QByteArrayView key) const
{
    const qint32 id = findKey(findSection(section), key);
    if (id < 0)
        return std::nullopt;
    return lineValue(m_lines[size_t(id)]).toByteArray();
}

qint32 IniDocument::sectionForWrite(QByteArrayView name)
{
    const qint32 found = findSection(name);
    return found >= 0 ? found : addSection(name);
}

void IniDocument::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    // A key or value with blanks at its ends would read back trimmed; names in our
    // tables have none, and values are kept exactly as the caller gives them.
    const QByteArray cleanSection = withoutLineBreaks(trimmed(section));
    const QByteArray cleanKey = withoutLineBreaks(trimmed(key));
    const QByteArray cleanValue = withoutLineBreaks(value);
    const qint32 s = sectionForWrite(cleanSection);
    const qint32 id = findKey(s, cleanKey);
    if (id >= 0) {
        // The key keeps the letter case it has in the file; the old text stays unused in
        // the buffer, which only a long session of edits would notice.
        Line &line = m_lines[size_t(id)];
        const QByteArray text = lineKey(line).toByteArray() + '=' + cleanValue;
        line.size = qint32(text.size());
        line.eq = qint32(text.size() - cleanValue.size() - 1);
        line.begin = store(text);
        line.valueOffset = line.eq + 1;
        line.valueSize = qint32(cleanValue.size());
        return;
    }
    const qint32 before = qint32(m_lines.size());
    addLine(s, QByteArray(cleanKey + '=' + cleanValue));
    Line &line = m_lines[size_t(before)];
    // The value as given, even with blanks at its ends.
    line.eq = qint32(cleanKey.size());
    line.valueOffset = line.eq + 1;
    line.valueSize = qint32(cleanValue.size());
}

void IniDocument::removeValue(QByteArrayView section, QByteArrayView key)
{
    const qint32 s = findSection(withoutLineBreaks(trimmed(section)));
    const qint32 id = findKey(s, withoutLineBreaks(trimmed(key)));
    if (id < 0)
        return;
    Section &sec = m_sections[size_t(s)];
    qint32 previous = -1;
    for (qint32 i = sec.first; i != id; i = m_lines[size_t(i)].next)
        previous = i;
    const qint32 next = m_lines[size_t(id)].next;
    if (previous < 0)
        sec.first = next;
    else
        m_lines[size_t(previous)].next = next;
    if (sec.last == id)
        sec.last = previous;
    m_lines[size_t(id)].eq = -1; // unlinked; no longer an entry
    // A later line with the same key now counts.
    rebuildKeyIndex();
}

QList<QByteArray> IniDocument::sectionNames() const
{
    QList<QByteArray> names;
    for (const Section &s : m_sections)
        names.append(sectionName(s).toByteArray());
    return names;
}

QList<QByteArray> IniDocument::keys(QByteArrayView section) const
{
    QList<QByteArray> out;
    const qint32 s = findSection(section);
    if (s < 0)
        return out;
    for (qint32 id = m_sections[size_t(s)].first; id >= 0; id = m_lines[size_t(id)].next) {
        const Line &line = m_lines[size_t(id)];
        if (line.eq >= 0 && findKey(s, lineKey(line)) == id)
            out.append(lineKey(line).toByteArray());
    }
    return out;
}

} // namespace kelp

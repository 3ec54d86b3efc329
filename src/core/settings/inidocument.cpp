#include "core/settings/inidocument.h"

#include "core/system/sjistext.h"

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

QByteArray IniDocument::fold(QByteArrayView name)
{
    return sjistext::lowerCase(name);
}

IniDocument IniDocument::parse(QByteArrayView bytes)
{
    IniDocument doc;
    Section *current = nullptr;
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
            const QByteArrayView name = trimmed(line.sliced(1, line.size() - 2));
            doc.m_sections.push_back(Section {name.toByteArray(), {}, {}});
            current = &doc.m_sections.back();
            // A repeated section is kept for the rewrite, but the first one is read.
            const QByteArray folded = fold(name);
            if (!doc.m_sectionIndex.contains(folded))
                doc.m_sectionIndex.insert(folded, qsizetype(doc.m_sections.size() - 1));
            continue;
        }
        if (!current)
            continue;
        Line entry;
        entry.raw = line.toByteArray();
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0) {
            entry.isEntry = true;
            entry.key = trimmed(line.first(eq)).toByteArray();
            entry.value = trimmed(line.sliced(eq + 1)).toByteArray();
        }
        doc.addLine(*current, std::move(entry));
    }
    return doc;
}

void IniDocument::addLine(Section &section, Line line)
{
    if (line.isEntry) {
        // QHash::insert would let a later duplicate win; the first one counts.
        const QByteArray folded = fold(line.key);
        if (!section.keyIndex.contains(folded))
            section.keyIndex.insert(folded, qsizetype(section.lines.size()));
    }
    section.lines.push_back(std::move(line));
}

QByteArray IniDocument::toBytes() const
{
    QByteArray out;
    for (const Section &section : m_sections) {
        out += '[' + section.name + "]\r\n";
        for (const Line &line : section.lines)
            out += line.raw + "\r\n";
        out += "\r\n";
    }
    return out;
}

const IniDocument::Section *IniDocument::findSection(QByteArrayView name) const
{
    const auto it = m_sectionIndex.constFind(fold(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

bool IniDocument::hasSection(QByteArrayView section) const
{
    return findSection(section) != nullptr;
}

std::optional<QByteArray> IniDocument::value(QByteArrayView section, QByteArrayView key) const
{
    const Section *s = findSection(section);
    if (!s)
        return std::nullopt;
    const auto it = s->keyIndex.constFind(fold(key));
    if (it == s->keyIndex.constEnd())
        return std::nullopt;
    return s->lines[size_t(*it)].value;
}

IniDocument::Section &IniDocument::sectionForWrite(QByteArrayView name)
{
    const QByteArray folded = fold(name);
    const auto it = m_sectionIndex.constFind(folded);
    if (it != m_sectionIndex.constEnd())
        return m_sections[size_t(*it)];
    m_sections.push_back(Section {name.toByteArray(), {}, {}});
    m_sectionIndex.insert(folded, qsizetype(m_sections.size() - 1));
    return m_sections.back();
}

void IniDocument::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    // A key or value with blanks at its ends would read back trimmed; names in our
    // tables have none, and values are kept exactly as the caller gives them.
    const QByteArray cleanSection = withoutLineBreaks(trimmed(section));
    const QByteArray cleanKey = withoutLineBreaks(trimmed(key));
    const QByteArray cleanValue = withoutLineBreaks(value);
    Section &s = sectionForWrite(cleanSection);
    const auto it = s.keyIndex.constFind(fold(cleanKey));
    if (it != s.keyIndex.constEnd()) {
        Line &line = s.lines[size_t(*it)];
        line.value = cleanValue;
        line.raw = line.key + '=' + cleanValue;
        return;
    }
    Line line;
    line.isEntry = true;
    line.key = cleanKey;
    line.value = cleanValue;
    line.raw = cleanKey + '=' + cleanValue;
    addLine(s, std::move(line));
}

void IniDocument::removeValue(QByteArrayView section, QByteArrayView key)
{
    const Section *found = findSection(withoutLineBreaks(trimmed(section)));
    if (!found)
        return;
    Section &s = const_cast<Section &>(*found);
    const auto it = s.keyIndex.constFind(fold(withoutLineBreaks(trimmed(key))));
    if (it == s.keyIndex.constEnd())
        return;
    s.lines.erase(s.lines.begin() + *it);
    std::vector<Line> lines;
    lines.swap(s.lines);
    s.keyIndex.clear();
    for (Line &line : lines)
        addLine(s, std::move(line));
}

QList<QByteArray> IniDocument::sectionNames() const
{
    QList<QByteArray> names;
    for (const Section &s : m_sections)
        names.append(s.name);
    return names;
}

QList<QByteArray> IniDocument::keys(QByteArrayView section) const
{
    QList<QByteArray> out;
    const Section *s = findSection(section);
    if (!s)
        return out;
    for (qsizetype i = 0; i < qsizetype(s->lines.size()); ++i) {
        const Line &line = s->lines[size_t(i)];
        if (line.isEntry && s->keyIndex.value(fold(line.key)) == i)
            out.append(line.key);
    }
    return out;
}

} // namespace kelp

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <vector>

namespace kelp {

// The memory copy of one ini file, in the byte form our settings files keep: CP932
// text, CR LF line ends. Reading trims every line of blanks and control bytes, skips
// empty lines and ";" comments, drops lines before the first section and keeps every
// other line of a section, so that keys the program does not know survive a rewrite.
// Section and key names match without regard to the case of ASCII letters; when a key
// (or a section) occurs twice, the first occurrence counts, the later one is kept
// untouched.
class IniDocument
{
public:
    static IniDocument parse(QByteArrayView bytes);

    // Sections in the order they were first created, each "[name]", its lines, and an
    // empty line, all ended by CR LF.
    QByteArray toBytes() const;

    bool isEmpty() const { return m_sections.empty(); }
    bool hasSection(QByteArrayView section) const;
    // The value of the key, or nothing when the section or the key is missing.
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;

    // Sets the key, keeping the letter case of the section and key names already in the
    // file; a new section goes to the end of the file, a new key to the end of its
    // section. Line breaks in a name or a value become blanks: they would otherwise
    // split the line and could start a section of their own.
    void setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    // Deletes the first occurrence of the key; the section stays, even when empty.
    void removeValue(QByteArrayView section, QByteArrayView key);
    QList<QByteArray> sectionNames() const;
    // Keys of a section in file order (first occurrences only).
    QList<QByteArray> keys(QByteArrayView section) const;

private:
    // A hostile file of a million one-line sections must not cost gigabytes, so the text
    // of every line lives in one buffer and sections and lines are small records of
    // offsets; the lines of a section are chained, so a new key goes to its end without
    // moving the others.
    struct Line
    {
        qsizetype begin = 0; // in m_text: the trimmed line as read, or key=value once set
        qint32 size = 0;
        qint32 eq = -1; // offset of the first "=", -1 for a line that is no entry
        qint32 valueOffset = 0; // the value within the line
        qint32 valueSize = 0;
        qint32 section = 0;
        qint32 next = -1; // the section's next line
    };
    struct Section
    {
        qsizetype nameBegin = 0;
        qint32 nameSize = 0;
        qint32 first = -1;
        qint32 last = -1;
    };
    // Open addressing over record numbers: 8 bytes a slot, half full at most.
    class Index
    {
    public:
        void clear() { m_slots.clear(), m_count = 0; }
        // The record whose folded name equals folded, or -1; matches(id) compares.
        template<typename Matches> qint32 find(size_t hash, Matches matches) const;
        // Adds id (known not to be present).
        void insert(size_t hash, qint32 id);

    private:
        struct Slot
        {
            quint32 hash;
            qint32 id; // -1 when empty
        };
        void grow();
        std::vector<Slot> m_slots;
        qsizetype m_count = 0;
    };

    static QByteArray fold(QByteArrayView name);
    QByteArrayView text(qsizetype begin, qsizetype size) const
    {
        return QByteArrayView(m_text).sliced(begin, size);
    }
    QByteArrayView sectionName(const Section &s) const { return text(s.nameBegin, s.nameSize); }
    QByteArrayView lineText(const Line &l) const { return text(l.begin, l.size); }
    QByteArrayView lineKey(const Line &l) const;
    QByteArrayView lineValue(const Line &l) const;
    static size_t keyHash(qint32 section, QByteArrayView foldedKey);
    qint32 findSection(QByteArrayView name) const;
    qint32 findKey(qint32 section, QByteArrayView key) const;
    qint32 sectionForWrite(QByteArrayView name);
    qint32 addSection(QByteArrayView name);
    qsizetype store(QByteArrayView bytes);
    void addLine(qint32 section, QByteArrayView line);
    void indexLine(qint32 id);
    void rebuildKeyIndex();

    QByteArray m_text;
    std::vector<Section> m_sections;
    std::vector<Line> m_lines;
    Index m_sectionIndex; // first section of each folded name
    Index m_keyIndex; // first entry of each folded key within its section
};

} // namespace kelp

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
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
    struct Line
    {
        QByteArray raw; // the trimmed line as read, or key=value once set
        QByteArray key; // empty for a line without "="
        QByteArray value;
        bool isEntry = false;
    };
    struct Section
    {
        QByteArray name;
        std::vector<Line> lines;
        QHash<QByteArray, qsizetype> keyIndex; // folded key -> first line holding it
    };

    static QByteArray fold(QByteArrayView name);
    const Section *findSection(QByteArrayView name) const;
    Section &sectionForWrite(QByteArrayView name);
    void addLine(Section &section, Line line);

    std::vector<Section> m_sections;
    QHash<QByteArray, qsizetype> m_sectionIndex; // folded name -> first section
};

} // namespace kelp

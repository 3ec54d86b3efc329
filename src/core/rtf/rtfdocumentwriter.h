#pragma once

#include "core/rtf/rtffonttable.h"
#include "core/rtf/rtftextencoder.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextFormat>
#include <QTextListFormat>

class QTextCharFormat;
class QTextDocument;
class QTextFrame;
class QTextImageFormat;
class QTextList;
class QTextTable;
class QTextTableCell;

namespace kelp::richtext {

// Writes one QTextDocument as RTF in the style of the Windows rich edit control; used
// once per document. The entry points in rtfwriter.h wrap it.
class RtfDocumentWriter
{
public:
    // `resources` is the document whose image resources pictures are looked up in (the
    // written document itself, or the one a selection was copied from).
    RtfDocumentWriter(const QTextDocument &doc, const QTextDocument &resources);
    // For writePart: the documents to come are written as if they were one with this
    // default font.
    explicit RtfDocumentWriter(const QFont &defaultFont);

    // Every paragraph is closed by \par, the last one too, as the rich edit control writes
    // a page; readers take a last \par as the end of the page, not as a new paragraph.
    // `skippedBlock` (a top-level paragraph) is left out.
    QByteArray write(const QTextBlock &skippedBlock = QTextBlock());

    // A document too large for one QTextDocument, written a part at a time: each part's
    // paragraphs follow those of the part before as in one document, with the fonts and
    // colours of all parts in one table. body() grows with every part; head() gives the
    // tables that the parts so far need, to be written before the body, and "}\r\n"
    // closes the document after it. Each part is read while it is written and may be
    // cleared and refilled afterwards.
    void writePart(const QTextDocument &doc);
    QByteArray head() const;
    QByteArray &body() { return m_out; }

private:
    struct CharState
    {
        int font = -1;
        int halfPoints = -1;
        int color = 0;
        int highlight = 0;
        int underline = 0; // a QTextCharFormat::UnderlineStyle, 0 for none
        int underlineKind = 0; // an UnderlineKind for a single underline, 0 for a plain one
        int caps = 0; // a QFont::Capitalization: MixedCase, AllUppercase or SmallCaps
        int verticalAlign = 0; // 0 normal, 1 superscript, 2 subscript
        int baselineShift = 0; // half-points, \up (positive) or \dn (negative)
        int field = -1; // index of the field instruction, -1 outside fields
        bool image = false;
        bool bold = false;
        bool italic = false;
        bool strike = false;
    };
    struct TabStop
    {
        int position;
        int type;
        int leader = 0; // as the TabLeaders property gives it
        bool operator==(const TabStop &o) const
        {
            return position == o.position && type == o.type && leader == o.leader;
        }
    };
    struct ParaState
    {
        int align = 0; // 0 left, 1 centre, 2 right, 3 justified
        int leftIndent = 0;
        int rightIndent = 0;
        int firstIndent = 0;
        int spaceBefore = 0;
        int spaceAfter = 0;
        int lineRule = 0; // 0 single, else the \sl value
        bool lineMultiple = false;
        int tableDepth = 0; // 0 outside tables, 1 in a cell, more in nested tables
        bool pageBreakBefore = false;
        QList<TabStop> tabs;
        const QTextList *list = nullptr;
        bool operator==(const ParaState &o) const;
    };

    void collect();
    const CharState &charState(int formatIndex);
    CharState resolveCharState(const QTextCharFormat &format);
    int colorIndex(const QColor &color);
    ParaState paraState(const QTextBlock &block, int tableDepth) const;

    void writeHeader(QByteArray &out) const;
    void writeFrame(const QTextFrame *frame, int tableDepth);
    void writeTable(const QTextTable *table, int depth);
    void writeCell(const QTextTableCell &cell, int depth);
    void writeBlock(const QTextBlock &block, int tableDepth, const char *end);
    void writeParagraphStart(const QTextBlock &block, int tableDepth);
    void writeListProperties(const QTextBlock &block);
    void writeListText(const QTextBlock &block);
    void writeListLevel(const QTextListFormat &format);
    void writeCharState(const CharState &target);
    void writeField(const QString &instruction);
    void hideCutMarkers(qsizetype from);
    void writeImage(const QTextImageFormat &format);
    void writeHiddenText(const CharState &state, const QString &text);
    void writeText(QStringView text);
    int currentCharset() const;
    void word(const char *name);
    void word(const char *name, int value);
    void endLine();

    const QTextDocument *m_doc = nullptr;
    const QTextDocument *m_resources = nullptr;
    bool m_partsStarted = false;
    QByteArray m_out;
    bool m_needDelimiter = false;
    CharState m_char;
    bool m_charUnknown = false; // write every attribute at the next change
    ParaState m_para;
    bool m_paraValid = false;
    QHash<const QTextList *, int> m_listItems; // items written so far

    QString m_defaultFamily;
    int m_defaultHalfPoints = 20;
    RtfFontTable m_fontTable;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    QList<CharState> m_charStates; // by char format index
    QList<bool> m_charStateKnown;
    int m_symbolFont = -1;
    QList<QTextFormat> m_formats;
    QStringList m_fieldInstructions;
    QTextBlock m_skippedBlock;
};

} // namespace kelp::richtext

#pragma once

#include <vector>

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

#include "core/rtf/rtffontcolorbuilder.h"
#include "core/rtf/rtfgroupstate.h"
#include "core/rtf/rtflistbuilder.h"
#include "core/rtf/rtfpicture.h"
#include "core/rtf/rtftablebuilder.h"
#include "core/rtf/rtftokenizer.h"

namespace kelp::richtext {

struct RtfKeyword;
enum class RtfKey : unsigned short;

// Reads RTF tokens and builds the document at a cursor. One object per read.
//
// Text is gathered before it reaches the document: "\'xx" and plain bytes are collected and
// decoded together with the code page of the current font when anything else comes, and the
// decoded text is inserted as one run per format. Group states live on an explicit stack
// (never recursion); past kMaxDepth groups share the deepest state and their destinations
// are skipped.
class RtfInterpreter
{
public:
    RtfInterpreter(QTextCursor cursor, QByteArrayView rtf);

    // Reads everything. Returns the cursor after the inserted content.
    QTextCursor run();

    static constexpr int kMaxDepth = 1000;

private:
    void groupStart(qsizetype offset);
    void groupEnd(qsizetype end);
    void endDestination(const RtfGroupState &closed, qsizetype end);
    void controlWord(const RtfToken &t);
    // Handlers by kind of word; each returns false for a word that is not its kind.
    bool documentWord(RtfKey key, const RtfToken &t, int value);
    bool characterWord(RtfKey key, int value, bool on);
    bool paragraphWord(RtfKey key, int value, bool on);
    bool tableWord(RtfKey key, int value);
    bool listWord(RtfKey key, int value);
    bool objectWord(RtfKey key, int value);
    void unknownDestination(QByteArrayView word);
    void unicodeChar(int code);
    void endSurrogate(); // a high surrogate waiting for its low half gets none
    void destination(const RtfKeyword &k, const RtfToken &t);
    void controlSymbol(char c);
    void text(QByteArrayView bytes);
    void hexByte(char byte);
    void skipToken(const RtfToken &t);
    void enterSkip(RtfDestination dest = RtfDestination::Skip);

    void flushBytes();
    void emitText(QStringView s);
    void emitDocumentText(QStringView s);
    void emitChar(char16_t c);
    void flushRun();
    int codePage() const;

    // Document building.
    void prepareBlock();
    void endParagraph();
    void pageBreak();
    void endCell(int depth);
    void endRow(int depth);
    void applyBlockFormat();
    void finishPicture(const RtfGroupState &closed, qsizetype end);
    // group: the picture's bytes; objectGroup: for an object without a result picture.
    void insertPicture(const QImage &image, const RtfPicture &picture, QByteArrayView group,
        QByteArrayView objectGroup = {});
    void finishObject(const RtfGroupState &closed, qsizetype end);
    // Groups the page holds but does not show: kept whole, as a marker where they stand.
    void keepGroup(QByteArrayView word);
    void keptToken(const RtfToken &t);
    void finishKeptGroup(const RtfGroupState &closed, qsizetype end);
    void insertMarker(const QImage &image, QSizeF size, const QTextCharFormat &properties);
    void insertHiddenText(const QString &text, const QTextCharFormat &format);
    QTextCharFormat charFormat(const RtfCharState &s);
    QTextBlockFormat blockFormat(const RtfParaState &p) const;

    RtfTokenizer m_tokens;
    QTextCursor m_cursor;
    RtfGroupState m_state;
    std::vector<RtfGroupState> m_stack;
    int m_overflow = 0; // groups opened beyond kMaxDepth
    int m_skipDepth = 0; // > 0 while a group is skipped whole
    bool m_star = false; // "\*" seen, the next word decides
    bool m_ended = false; // the outermost group has closed

    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    RtfFontColorBuilder m_fontsColors;

    char16_t m_highSurrogate = 0; // of a \u pair, waiting for the low half
    QByteArray m_bytes; // undecoded text bytes
    QString m_run; // decoded text not yet in the document
    RtfCharState m_runState;
    std::vector<std::pair<RtfCharState, QTextCharFormat>> m_formats; // recently made

    // The formats last given to a block, and whether the current block has them.
    QTextBlockFormat m_appliedBlockFormat;
    QTextCharFormat m_appliedBlockCharFormat;
    bool m_blockFormatKnown = false;

    bool m_pendingBlock = false; // a paragraph has ended; the next content opens a new one
    bool m_blockEnded = false; // the cursor's block is a cell's, ended by \cell or \row
    // The paragraph and character state in force when the document's group closed.
    RtfParaState m_endPara;
    RtfCharState m_endChr;
    bool m_pendingPageBreak = false;
    bool m_blockPageBreak = false; // the current block starts a page

    QList<QString> m_fields; // instructions, by field number
    QString m_destText; // text of \pntxta, \pntxtb, \leveltext

    RtfListBuilder m_lists;

    RtfTableBuilder m_tables;

    RtfPicture m_picture;
    RtfHexCollector m_hex;
    QImage m_shapeImage; // picture of a \shppict, shown when the wrapper closes
    RtfPicture m_shapePicture;
    bool m_hasShapeImage = false;
    int m_lastImagePosition = -1; // where the last picture went in the document
    qsizetype m_lastImageGroupStart = -1; // its group in the input
    qsizetype m_lastImageGroupEnd = -1;
    // Decoded pictures a page may hold, in pixels; beyond it pictures show as empty frames,
    // so that a page of picture bombs cannot take all memory.
    qint64 m_pixelBudget = 64LL * 1024 * 1024;
    bool m_hasEmptyFrame = false; // the shared image of undecodable pictures is added
    // The kept group being stepped over: its first word, the text it would show (a text
    // box's), and the skip depth of a group within it whose text is not shown (-1 none).
    QByteArray m_keptWord;
    QString m_keptText;
    QByteArray m_keptBytes;
    int m_keptCodePage = 1252;
    int m_keptQuietDepth = -1;
    int m_keptUnicodeSkip = 0;
    bool m_keptGroupOpened = false;
    int m_openObjects = 0; // \object groups being read
    int m_objectImagePosition = -1; // picture shown for the \object being read
    int m_objectWidth = 0, m_objectHeight = 0;
};

} // namespace kelp::richtext

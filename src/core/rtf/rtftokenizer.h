#pragma once

#include <QByteArrayView>

namespace kelp::richtext {

// The value of one hexadecimal digit, or -1 for any other byte (\'xx escapes and the
// hex data of pictures).
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One lexical unit of RTF. Views point into the tokenizer's input, which must outlive them.
struct RtfToken
{
    enum Kind {
        End,
        GroupStart,
        GroupEnd,
        ControlWord, // name in text, optional numeric parameter
        ControlSymbol, // one non-letter after the backslash, in symbol ("\~", "\*", "\{")
        HexByte, // "\'xx", the byte in symbol
        Text, // a run of bytes without backslash, brace, CR or LF
    };
    Kind kind = End;
    QByteArrayView text;
    int param = 0;
    bool hasParam = false;
    char symbol = 0;
    qsizetype offset = 0; // where the token starts in the input
};

// Splits RTF bytes into tokens; knows nothing of what words mean. Never reads past the end
// of its input: a word, parameter or "\'" cut short by the end gives what was there.
class RtfTokenizer
{
public:
    explicit RtfTokenizer(QByteArrayView data) : m_data(data) { }

    RtfToken next();

    // The bytes that follow a "\binN" word: n of them, fewer when the input ends first.
    QByteArrayView readBinary(qint64 n);

    qsizetype position() const { return m_pos; }
    QByteArrayView data() const { return m_data; }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

} // namespace kelp::richtext

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace kelp::richtext {

// The font table of a written page: faces in order of first use, each with the \fcharset
// it is written with (a face used with two character sets has two entries).
class RtfFontTable
{
public:
    // The \f number of a face, added at the end when new.
    int index(const QString &family, int charset);
    int charset(int index) const { return m_fonts.at(index).charset; }
    int size() const { return int(m_fonts.size()); }

    // "{\fonttbl...}" with each face in the code page a reader decodes it with.
    void write(QByteArray &out) const;

    // The character set a face needs when the page does not say: the Japanese faces of
    // Windows (named in Japanese or by their Latin names) need 128, symbol faces 2, the
    // rest of the world's Latin faces 0.
    static int charsetOfFace(const QString &family);

private:
    struct Font
    {
        QString family;
        int charset = 0;
    };
    QList<Font> m_fonts;
    QHash<QString, int> m_index;
};

} // namespace kelp::richtext

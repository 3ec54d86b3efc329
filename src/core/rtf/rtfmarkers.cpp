/*
 * Draws the marker images for groups a page keeps but does not show, and finds where an RTF group
 * closes. keptGroupMarker picks a drawing from the group's control word: footnotes and
 * annotations, shapes, headers and footers, bookmarks and comment ranges, or a fallback box. Only
 * the shape branch measures and draws text, and only when a QGuiApplication exists. rtfGroupEnd
 * scans from an opening brace and counts depth. It steps over control words, their parameters and
 * \bin payloads, so braces inside binary data are not counted.
 */
#include "core/rtf/rtfmarkers.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

namespace kelp::richtext {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Text can only be drawn where fonts are, that is under a QGuiApplication; the command
// line tool reads pages without one.
bool canDrawText()
{
    // qobject_cast gives null both when no application exists and when it is only a
    // QCoreApplication.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Pixels left undrawn stay fully transparent, so the page shows through around the marks.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage keptGroupMarker(QByteArrayView word, const QString &text)
{
    const QColor ink(0x40, 0x60, 0xa0);
    if (word == "footnote" || word == "annotation") {
        // A raised asterisk, as a reference mark stands.
        QImage image = blank(8, 14);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, 1.2));
        const QPointF c(4, 4);
        // Three strokes of half-length about 3.2 through the centre (4, 4), one vertical and two
        // about 30 degrees off horizontal, make a six-pointed star.
        for (const auto &d : {QPointF(0, 3.2), QPointF(2.8, 1.6), QPointF(2.8, -1.6)})
            p.drawLine(c - d, c + d);
        return image;
    }
    if (word == "shp" || word == "shpgrp" || word == "do") {
        // A text box: its frame with its text on one line.
        const QString shown = text.simplified().left(60);
        int w = 24, h = 18;
        QFont font;
        font.setPixelSize(11);
        if (canDrawText() && !shown.isEmpty()) {
            const QFontMetrics m(font);
            // Width is the text's advance plus 4 px on each side, kept between 24 and 400: text
            // 150 px wide gives 158.
            w = qBound(24, m.horizontalAdvance(shown) + 8, 400);
            h = m.height() + 6;
        }
        QImage image = blank(w, h);
        // The frame is opaque, unlike the other markers.
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        p.drawRect(0, 0, w - 1, h - 1);
        if (canDrawText() && !shown.isEmpty()) {
            p.setFont(font);
            p.setPen(Qt::black);
            // The rectangle is inset 4 px on each side, so text past the 400 px cap is cut at its
            // edge.
            p.drawText(QRect(4, 0, w - 8, h), Qt::AlignVCenter | Qt::AlignLeft, shown);
        }
        return image;
    }
    if (word.startsWith("header") || word.startsWith("footer")) {
        // Lines of a page's edge.
        QImage image = blank(12, 12);
        QPainter p(&image);
        p.setPen(QPen(ink, 1, Qt::DotLine));
        p.drawRect(0, 0, 11, 11);
        p.setPen(QPen(ink, 1));
        // The inner line is at y = 3 for a header, near the top, and at y = 8 for a footer, near
        // the bottom.
        p.drawLine(3, word.startsWith("header") ? 3 : 8, 8, word.startsWith("header") ? 3 : 8);
        return image;
    }
    if (word.startsWith("bkmk") || word.startsWith("atrf")) {
        // Bookmarks and comment ranges only mark a place: a thin bracket.
        QImage image = blank(3, 12);
        QPainter p(&image);
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1));
        p.drawLine(1, 0, 1, 11);
        return image;
    }
    // Anything else: a small dotted box.
    QImage image = blank(8, 12);
    QPainter p(&image);
    p.setPen(QPen(ink, 1, Qt::DotLine));
    p.drawRect(0, 1, 7, 10);
    return image;
}

// Expects data[open] to be "{": it raises depth to 1, and the "}" that brings depth back to 0 ends
// the group.
qsizetype rtfGroupEnd(QByteArrayView data, qsizetype open)
{
    int depth = 0;
    qsizetype i = open;
    while (i < data.size()) {
        const char c = data[i];
        if (c == '\\') {
            if (i + 1 < data.size() && isLetter(data[i + 1])) {
                qsizetype j = i + 1;
                while (j < data.size() && isLetter(data[j]))
                    ++j;
                const QByteArrayView name = data.sliced(i + 1, j - i - 1);
                const bool negative = j < data.size() && data[j] == '-';
                if (negative)
                    ++j;
                qint64 value = 0;
                bool digits = false;
                while (j < data.size() && data[j] >= '0' && data[j] <= '9') {
                    // The parameter is capped at data.size(), so a huge \bin count cannot
                    // overflow.
                    value = qMin<qint64>(value * 10 + (data[j] - '0'), data.size());
                    digits = true;
                    ++j;
                }
                // A single space after a word is its delimiter and belongs to it.
                if (j < data.size() && data[j] == ' ')
                    ++j;
                // \binN is followed by N raw bytes, which are skipped whole even when they hold
                // braces. A negative count or one without digits skips nothing.
                if (name == "bin" && digits && !negative)
                    j = qMin<qsizetype>(data.size(), j + value);
                i = j;
            } else {
                // For \'xx only the backslash and quote are passed here; the hex digits are then
                // read as plain characters. A backslash as the last byte ends the scan.
                i += 2; // an escaped brace or backslash, or another symbol
            }
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return i + 1;
        }
        ++i;
    }
    // No matching close brace was found.
    return data.size();
}

} // namespace kelp::richtext

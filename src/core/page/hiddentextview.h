#pragma once

#include <QObject>
#include <QPointer>
#include <QTextObjectInterface>

class QTextDocument;

namespace kelp::richtext {

// Draws the markers that hold hidden text (\v) on a page: nothing while the text is
// hidden, and the text itself, grey over a dotted line, while it is shown (the editor
// shows it with its layout marks, as word processors do). Showing it lays the page out
// again around the text; the page itself is not changed, so nothing is modified and no
// undo step is made. Every other picture is drawn by the handler this one stands in for.
class HiddenTextView : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    // The view of the document's layout, made and registered on first use.
    static HiddenTextView *of(QTextDocument &doc);

    bool shown() const { return m_shown; }
    void setShown(bool shown);

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
        const QTextFormat &format) override;

private:
    HiddenTextView(QTextDocument &doc, QObject *fallbackObject);

    QTextDocument &m_doc;
    QPointer<QObject> m_fallbackObject; // the handler of pictures before this one
    QTextObjectInterface *m_fallback = nullptr;
    bool m_shown = false;
};

} // namespace kelp::richtext

#pragma once

#include "core/page/pageeditor.h"
#include "core/page/undolimit.h"
#include "gui/editor/editmarks.h"

#include <QTextCharFormat>
#include <QTextEdit>

#include <memory>

class QImage;
class QTextDocument;

namespace kelp::gui {

// The page editor control: a rich text editor that paints layout marks over the page
// (end of page, tabs, paragraph ends, line breaks, ideographic spaces), keeps at most 100
// undo steps, and moves pages in and out as RTF bytes for the page binding. Every page
// shown gets a document of its own: connect to the control's signals, not to document().
class TKelpRichEdit : public QTextEdit, public kelp::PageEditor
{
    Q_OBJECT

public:
    explicit TKelpRichEdit(QWidget *parent = nullptr);
    ~TKelpRichEdit() override;

    TEditMarks &editMarks() { return *m_marks; }

    // kelp::PageEditor
    QByteArray pageRtf() const override;
    void loadPage(const QByteArray &bytes) override;
    void clearPage() override;
    int selectionStart() const override;
    int selectionLength() const override;
    void setSelection(int start, int length) override;
    bool isModified() const override;
    void setModified(bool modified) override;
    void clearUndoHistory() override;
    void setUpdatesSuspended(bool suspended) override;

    // Undo and redo within the last 100 steps; the history before them is out of reach.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    int undoSteps() const;
    bool canPaste() const;

    // Number of characters of the page (a paragraph end counts one).
    int textLength() const;

    // The attributes a cleared page starts with, and that new text gets.
    void setDefaultCharFormat(const QTextCharFormat &format);
    QTextCharFormat defaultCharFormat() const { return m_defaultFormat; }

    // Tab typing: on, the Tab key types a tab; off, Tab moves the focus and Ctrl+Tab
    // types the tab.
    void setTabInput(bool on);
    bool tabInput() const { return m_tabInput; }

    // Left edge of the text area, in client pixels (the formatting rectangle's left).
    void setEditRectLeft(int left);
    int editRectLeft() const { return m_editRectLeft; }

    // What the control shows on screen, marks included, into the image's rectangle.
    void copyCanvas(QImage &image);

signals:
    // After every paint, marks included.
    void painted();
    // A page was loaded or cleared: another document, other typing attributes.
    void pageReplaced();
    // The control itself changed the paragraph under the caret (the caret stayed).
    void paragraphFormatChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void paintMarks();
    void selectLineAt(int y);
    QTextDocument *newPageDocument() const;
    void showDocument(QTextDocument *doc);

    std::unique_ptr<TEditMarks> m_marks;
    QTextCharFormat m_defaultFormat;
    // Lives with the page's document, which every page shown replaces.
    kelp::richtext::UndoLimit *m_undo = nullptr;
    bool m_tabInput = false;
    int m_editRectLeft = 0;
    int m_reserve = 0; // page's own left margin inside the viewport
};

} // namespace kelp::gui

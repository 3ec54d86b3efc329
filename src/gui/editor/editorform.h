#pragma once

#include "core/page/textattributes.h"

#include <QColor>
#include <QWidget>

class QFrame;

namespace kelp {
struct AppliedSettings;
struct EditorSettings;
} // namespace kelp

namespace kelp::gui {

class EditorRuler;
class TKelpRichEdit;

// The editor pane: the ruler above the page editor and the line at the page's left
// margin. Keeps the ruler in step with the paragraph under the caret and writes ruler
// changes back into the paragraphs, and tells the window the caret position text.
class TEditorForm : public QWidget
{
    Q_OBJECT

public:
    explicit TEditorForm(QWidget *parent = nullptr);
    ~TEditorForm() override;

    TKelpRichEdit *editor() const { return m_editor; }
    EditorRuler *ruler() const { return m_ruler; }
    QFrame *marginLine() const { return m_marginLine; }

    void setRulerVisible(bool visible);
    bool isRulerVisible() const;

    // The Editor section's values: tab typing, ruler snapping, the default font, word
    // wrap, in-place object editing and the layout marks.
    void applySettings(const kelp::EditorSettings &settings);
    void applySettings(const kelp::AppliedSettings &settings);
    bool inplaceEditOle() const { return m_inplaceEditOle; }
    QColor defaultFontColor() const;

    // Recomputes the text area from the ruler's left margin and places the margin line.
    void setEditRect();
    // Refreshes the ruler, the font controls and the caret panel from the selection; the
    // window calls it after a page has been shown.
    void editorSelectionChange();
    QString caretPositionText() const;
    // True while the ruler is being loaded from the paragraph; commands that change
    // paragraphs do nothing then.
    bool isSyncing() const { return m_syncing; }

    // The selection's character attributes, recomputed only after the selection or the
    // page changed.
    const kelp::richtext::CharAttributes &selectionFormat() const;
    // After a change of the typing attributes, which the editor does not announce.
    void invalidateSelectionFormat() { m_formatDirty = true; }

    // x of the dragged ruler item's guide line over the page, -1 for none.
    int guidePosition() const { return m_guidePosition; }

signals:
    void caretPositionTextChanged(const QString &text);
    // The font name and size controls follow the selection.
    void selectionFormatChanged();
    void defaultFontColorChanged(const QColor &color);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rulerIndentChanged();
    void rulerTabChanged();
    void rulerItemSelected(int x);
    void rulerItemMoved(int x, bool removing);
    void rulerItemReleased();
    void placeMarginLine();

    EditorRuler *m_ruler = nullptr;
    TKelpRichEdit *m_editor = nullptr;
    QFrame *m_marginLine = nullptr;
    QWidget *m_guide = nullptr;
    int m_guidePosition = -1;
    bool m_syncing = false;
    bool m_inplaceEditOle = false;
    mutable bool m_formatDirty = true;
    mutable kelp::richtext::CharAttributes m_format;
};

} // namespace kelp::gui

#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kelp::gui {

// The panel above the page: the image button of the focused node (its drop-down holds
// the image commands) and the title box that shows and edits the node's caption.
class TitlePanel : public QWidget
{
    Q_OBJECT

public:
    explicit TitlePanel(QWidget *parent = nullptr);

    QToolButton *stateButton() const { return m_stateButton; }
    QLineEdit *editTitle() const { return m_editTitle; }

    // Shows a caption without reporting it as an edit; the caret stays where it is when
    // the text is already the same (the box is being typed in).
    void showCaption(const QString &caption);

signals:
    // The user changed the text of the title box.
    void captionEdited(const QString &text);

private:
    QToolButton *m_stateButton;
    QLineEdit *m_editTitle;
};

} // namespace kelp::gui

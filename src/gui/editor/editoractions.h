#pragma once

#include "core/commands/commandtable.h"
#include "core/page/paragraphattributes.h"
#include "core/page/textattributes.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace kelp::gui {

class ActionRegistry;
class TEditorForm;
class TFormImage;

// The editor pane's commands: character and paragraph formatting, the editor's
// clipboard and undo commands, the page snapshot window, and the format toolbar's font
// name, size and colour controls. Actions are named after their commands (the names are
// also the keys of the key assignment); the idle pass calls updateActions.
class EditorActions : public QObject
{
    Q_OBJECT

public:
    // The actions are made in the registry given (the window's), or in one of the pane's
    // own.
    EditorActions(TEditorForm &form, QWidget *window, ActionRegistry *registry = nullptr);
    ~EditorActions() override;

    QAction *action(const QString &name) const;
    QAction *action(kelp::commands::Command command) const;
    QList<QAction *> allActions() const;
    void fillEditMenu(QMenu *menu);
    void fillFormatMenu(QMenu *menu);
    QToolBar *formatToolBar() const { return m_toolBar; }
    void updateActions();

    QComboBox *fontComboBox() const { return m_fontBox; }
    QComboBox *fontSizeComboBox() const { return m_sizeBox; }
    QToolButton *colorButton() const { return m_colorButton; }

    // The colour of the colour button; invalid while none has been chosen. Choosing one
    // applies it to the selection.
    QColor paletteColor() const { return m_paletteColor; }
    void choosePaletteColor(const QColor &color);

    // Snapshot windows take their caption from here (the window's title box); without a
    // provider, from the window's line edit named "EditTitle".
    void setPageTitleProvider(std::function<QString()> provider);

    // The snapshot command; returns the window opened, or null at the limit.
    TFormImage *openSnapshot();

    // The size box's text as the user confirmed it: a whole number of points is applied to
    // the selection, anything else is ignored.
    void applyFontSizeText(const QString &text);
    void applyFontFace(const QString &face);

private:
    QAction *add(kelp::commands::Command command, bool checkable = false);
    void buildActions();
    void buildToolBar();
    void updateFontControls();
    void updateColorIcon();
    void showContextMenu(const QPoint &pos);

    void actionStyleExecute(int flag);
    void actionAlignExecute(kelp::richtext::Alignment alignment);
    void actionBulletsExecute();
    void actionNumberingExecute();
    void actionSuperScriptExecute();
    void actionSubScriptExecute();
    void actionFontDlgExecute();
    void actionEditFormatPasteExecute();
    void applyColor(const QColor &color);
    void mergeFormat(const kelp::richtext::CharChange &change);

    TEditorForm &m_form;
    QWidget *m_window;
    ActionRegistry &m_registry;
    QList<QAction *> m_order;
    QToolBar *m_toolBar = nullptr;
    QComboBox *m_fontBox = nullptr;
    QComboBox *m_sizeBox = nullptr;
    QToolButton *m_colorButton = nullptr;
    QAction *m_defaultColorItem = nullptr;
    QColor m_paletteColor;
    std::function<QString()> m_titleProvider;
};

} // namespace kelp::gui

#pragma once

#include "core/settings/userfontstyles.h"

#include <QFont>
#include <QObject>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace kelp::gui {

class ActionRegistry;
class TEditorForm;

// The user font style commands of the main window: the sixteen style commands, the
// "keep face and size" toggle and the style dialog, with the style menu that the format
// menu and the format toolbar's drop-down share.
class FontStyleActions : public QObject
{
    Q_OBJECT

public:
    FontStyleActions(TEditorForm &form, QWidget *window, ActionRegistry &registry);

    // "フォントスタイル(&S)": the sixteen styles, the toggle, the dialog.
    QMenu *menu() const { return m_menu; }
    // The drop-down button for the format toolbar, opening the same menu.
    QToolButton *toolButton() const { return m_button; }

    // Re-reads section UserFonts: which commands show, their captions, their fonts.
    void rebuild();
    // The style of slot n as last rebuilt.
    const kelp::UserFontSlot &slot(int n) const { return m_slots[static_cast<size_t>(n)]; }

    // Style n to the selection (face and size too unless the toggle is ticked).
    void applyStyle(int n);
    // The dialog; after OK the styles are stored and the menu rebuilt.
    void editStyles();

private:
    TEditorForm &m_form;
    QWidget *m_window;
    ActionRegistry &m_registry;
    QMenu *m_menu;
    QToolButton *m_button;
    std::array<kelp::UserFontSlot, 16> m_slots;
};

} // namespace kelp::gui

/*
 * Creates one hidden action per user font slot, plus the keep-face toggle and the style dialog
 * command, and puts them in one menu that the toolbar drop-down also opens. rebuild copies each
 * slot from the settings into m_slots and shows only the slots in use, with their captions.
 * applyStyle reads m_slots and the toggle to restyle the editor's selection. Until rebuild runs,
 * every style action stays hidden.
 */
#include "gui/editor/fontstyleactions.h"

#include "core/page/textattributes.h"
#include "core/settings/colorref.h"
#include "core/settings/settingsview.h"
#include "gui/actionregistry.h"
#include "gui/editor/editfontstyledlg.h"
#include "gui/editor/editorform.h"
#include "gui/editor/kelprichedit.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace kelp::gui {

using commands::Command;

namespace {

// Relies on the style commands being consecutive in the enum from FontStyle0, so slot 3 maps to
// FontStyle0 plus 3.
Command styleCommand(int n)
{
    return static_cast<Command>(static_cast<int>(Command::FontStyle0) + n);
}

} // namespace

FontStyleActions::FontStyleActions(TEditorForm &form, QWidget *window, ActionRegistry &registry)
    : QObject(window),
      m_form(form),
      m_window(window),
      m_registry(registry),
      m_menu(new QMenu(QStringLiteral("フォントスタイル(&S)"), window)),
      m_button(new QToolButton(window))
{
    m_menu->setObjectName(QStringLiteral("MenuFontStyle"));
    for (int n = 0; n < settings::kUserFontSlots; ++n) {
        QAction *a = registry.add(styleCommand(n));
        a->setVisible(false);
        // The lambda captures n by value, so each action applies its own slot.
        connect(a, &QAction::triggered, this, [this, n] { applyStyle(n); });
        m_menu->addAction(a);
        if (window)
            window->addAction(a);
    }
    m_menu->addSeparator();
    // applyStyle reads its checked state each time a style is applied.
    QAction *keep = registry.add(Command::FontStyleNoChangeFont);
    keep->setCheckable(true);
    m_menu->addAction(keep);
    m_menu->addSeparator();
    QAction *setting = registry.add(Command::FontStyleSetting);
    connect(setting, &QAction::triggered, this, &FontStyleActions::editStyles);
    m_menu->addAction(setting);
    if (window) {
        window->addAction(keep);
        window->addAction(setting);
    }

    m_button->setObjectName(QStringLiteral("SubmenuItemFontStyle"));
    m_button->setText(QStringLiteral("フォントスタイル"));
    m_button->setToolTip(QStringLiteral("フォントスタイル"));
    m_button->setStatusTip(QStringLiteral("フォントスタイルを選択します。"));
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setMenu(m_menu);
}

void FontStyleActions::rebuild()
{
    const SettingsView view;
    for (int n = 0; n < settings::kUserFontSlots; ++n) {
        // The slot is stored before its action is updated, so applyStyle later works from this
        // copy rather than rereading the settings.
        m_slots[static_cast<size_t>(n)] = readUserFontSlot(view, n);
        const UserFontSlot &s = m_slots[static_cast<size_t>(n)];
        QAction *a = m_registry.action(styleCommand(n));
        a->setText(userFontStyleCaption(s.style.styleName, n));
        a->setVisible(s.isUse);
    }
}

void FontStyleActions::applyStyle(int n)
{
    if (m_form.isSyncing())
        return;
    const UserFontStyle &s = m_slots[static_cast<size_t>(n)].style;
    richtext::CharChange change;
    // With the toggle ticked, face and size stay unset in the change, so the selection keeps its
    // own.
    if (!m_registry.action(Command::FontStyleNoChangeFont)->isChecked()) {
        change.face = s.fontName;
        change.size = s.size;
    }
    // A system colour is the page's own text colour.
    change.color = editor::colorFromRef(s.color, m_form.defaultFontColor());
    // The style bits are 1 bold, 2 italic, 4 underline and 8 strike-out; for example, styles 5
    // gives bold and underline.
    change.bold = (s.styles & 1) != 0;
    change.italic = (s.styles & 2) != 0;
    change.underline = (s.styles & 4) != 0;
    change.strikeOut = (s.styles & 8) != 0;
    QTextCursor cursor = m_form.editor()->textCursor();
    richtext::applyCharChange(cursor, change);
    m_form.editor()->setTextCursor(cursor);
    m_form.invalidateSelectionFormat();
}

void FontStyleActions::editStyles()
{
    TEditFontStyleDlg dialog(m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Rebuilt only after OK, so cancelling leaves captions, visibility and m_slots as they were.
    rebuild();
}

} // namespace kelp::gui

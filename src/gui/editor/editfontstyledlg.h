#pragma once

#include "core/settings/userfontstyles.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelp::gui {

// The font style dialog: the user's styles by name, renamed in place, with a preview of
// the focused one; add, delete, move, edit the font, load and save .kpf files. The dialog
// works on its own copy; only OK stores the list into section UserFonts.
class TEditFontStyleDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TEditFontStyleDlg(QWidget *parent = nullptr);

    // The styles in list order, names as edited.
    std::vector<kelp::UserFontStyle> styles() const;
    QTreeWidget *list() const { return m_list; }
    QLabel *preview() const { return m_preview; }
    QPushButton *button(const char *objectName) const;

    // The buttons' work, for the buttons, the keyboard and tests.
    void addStyle();
    void deleteStyle();
    void moveStyle(int delta);
    void editStyle();
    void loadStyles();
    void saveStyles();
    // Enabled states of the buttons; run after every change of the list.
    void updateStates();

    // What "編集(&E)..." asks; replaced by tests. Nothing when the user cancels.
    std::function<std::optional<QFont>(const QFont &initial)> chooseFont;

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *appendStyle(const kelp::UserFontStyle &style);
    void setStyles(const std::vector<kelp::UserFontStyle> &styles);
    QTreeWidgetItem *focusedItem() const;
    void showPreview();

    QTreeWidget *m_list;
    QLabel *m_previewCaption;
    QLabel *m_preview;
};

} // namespace kelp::gui

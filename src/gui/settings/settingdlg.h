#pragma once

#include "core/settings/settingsview.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace kelp::gui {

class ColorBox;

// The settings dialog: every key of sections General, Editor, Tree and PrnEtc of
// Kelpwood.ini on four tabs. OK writes every key and the file; the window then applies
// the settings. Numbers the settings readers could not convert are refused here, with a
// hint beside the box, so no such text ever reaches the file.
class TSettingDlg : public QDialog
{
    Q_OBJECT

public:
    // Reads Kelpwood.ini through a view of its own.
    explicit TSettingDlg(QWidget *parent = nullptr);
    ~TSettingDlg() override;

    // The chosen default editor font, as the file holds it.
    struct EditorFont
    {
        QString name;
        int size = 10;
        int color = 0;
        int style = 0;
    };

    QTabWidget *pages() const { return m_pages; }
    QCheckBox *checkBox(kelp::settings::Key key) const;
    ColorBox *colorBox(kelp::settings::Key key) const;
    QLineEdit *textBox(kelp::settings::Key key) const;
    QSpinBox *indentBox() const { return m_indent; }
    QLabel *fontLabel() const { return m_fontLabel; }
    // The hint shown under a refused number box (hidden while all are readable).
    QLabel *numberHint() const { return m_numberHint; }
    const EditorFont &editorFont() const { return m_font; }
    void setEditorFont(const EditorFont &font);

    // What "変更..." asks; replaced by tests. Nothing when the user cancels.
    std::function<std::optional<QFont>(const QFont &initial)> chooseFont;

    // The texts of the number boxes that the readers cannot convert, in tab order.
    QList<QLineEdit *> unreadableNumbers() const;

    void accept() override;

private:
    void buildGeneral();
    void buildEditor();
    void buildTree();
    void buildPrint();
    void readKeys();
    void writeKeys();
    void changeFont();
    void showFont();
    void checkNumbers();

    SettingsView m_view;
    QTabWidget *m_pages;
    std::vector<std::pair<kelp::settings::Key, QCheckBox *>> m_checks;
    std::vector<std::pair<kelp::settings::Key, ColorBox *>> m_colors;
    std::vector<std::pair<kelp::settings::Key, QLineEdit *>> m_texts;
    QSpinBox *m_indent = nullptr;
    QLabel *m_fontLabel = nullptr;
    QLabel *m_numberHint = nullptr;
    EditorFont m_font;
};

} // namespace kelp::gui

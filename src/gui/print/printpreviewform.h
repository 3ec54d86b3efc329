#pragma once

#include "core/print/printlayout.h"
#include "core/settings/appliedsettings.h"

#include <QDialog>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QSpinBox;
class QTextDocument;
class QTimer;
class QToolButton;
class QPushButton;

namespace kelp::gui {

class PagePreview;

// The print preview: the text to print (PreviewEdit, never shown) laid out for the current
// printer, shown in a page view with five scale modes, printed whole or in part through
// the system's print dialog. With no printer installed the pages are laid out for A4 at
// 600 dpi and printing writes a PDF file.
//
// One window per print command, shown modally; its size is read from section PreviewForm
// when it is made and written there when it goes.
class TPrintPreviewForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPrintPreviewForm(QWidget *parent = nullptr);
    ~TPrintPreviewForm() override;

    // The applied print values: page number adjustment, margins, header and footer.
    void setPrintValues(const kelp::PrintSettings &print);
    // The text to print. Fill it, then setupPreview().
    QTextDocument &previewEdit() { return *m_text; }

    // Lays the text out for the current printer (its resolution, paper and unprintable
    // margins) with the margins and lines of the print values. False, after telling the
    // user, when the margins leave no room.
    bool setupPreview();

    // The pages after the first: a long text shows its first page at once; the window
    // then lays out the rest in steps between which it stays responsive (the page count
    // grows, the window can be closed), and printing waits for the rest. This completes
    // the layout at once; nothing to do when it is complete.
    void finishLayout();

    // ActionPrint: the print dialog (all pages, or a range when there are pages), then the
    // pages to the chosen printer or PDF file with the dialog's copies and collation.
    void printPages();
    // ActionPrintSetting: the page setup dialog; the pages are laid out again after it.
    void printerSetup();

    QPrinter &printer() { return *m_printer; }
    PagePreview *previewControl() const { return m_preview; }
    const kelp::print::PrintLayout &renderer() const { return *m_layout; }
    // True when the system has no printer and the pages go to a PDF file.
    bool printsToFile() const { return m_noPrinter; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void restoreSize();
    void storeSize();
    void previewChanged();
    void refreshLayoutPanel();
    void refreshEnabled();
    void moveTopRow(int by);
    void layoutStep();
    bool ensureOutputFile();

    std::unique_ptr<QTextDocument> m_text;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<kelp::print::PrintLayout> m_layout;
    kelp::print::PageSettings m_settings;
    bool m_noPrinter = false;
    QTimer *m_layoutTimer = nullptr;

    QAction *m_print = nullptr;
    QAction *m_setting = nullptr;
    QComboBox *m_scale = nullptr;
    QSpinBox *m_zoom = nullptr;
    QSpinBox *m_cols = nullptr;
    QSpinBox *m_rows = nullptr;
    QPushButton *m_close = nullptr;
    PagePreview *m_preview = nullptr;
    QLabel *m_pagePanel = nullptr;
    QLabel *m_layoutPanel = nullptr;
};

} // namespace kelp::gui

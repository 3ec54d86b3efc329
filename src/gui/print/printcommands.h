#pragma once

#include <QObject>
#include <QPageLayout>

#include <optional>

class QMenu;

namespace kelp::gui {

class ActionRegistry;
class TMainForm;
class TPrintPreviewForm;

// ActionPagePrint and ActionDocPrint: the page in the editor, or the whole document as its
// assembled rich text, into a print preview window made for the one command, shown
// modally and released afterwards.
class PrintCommands : public QObject
{
    Q_OBJECT

public:
    PrintCommands(TMainForm &window, ActionRegistry &registry);

    // The "印刷(&P)" entries of the File menu.
    void fillPrintMenu(QMenu *menu) const;

    void pagePrint();
    void docPrint();
    // The page setup for the printer the previews start with: paper, orientation and
    // margins chosen here stay for every preview until the program ends.
    void printerSetup();
    // What printerSetup chose; none until it was accepted once.
    const std::optional<QPageLayout> &pageLayout() const { return m_pageLayout; }
    void setPageLayout(const QPageLayout &layout) { m_pageLayout = layout; }

signals:
    // The preview is about to be shown modally (tests look at it, then close it).
    void previewReady(kelp::gui::TPrintPreviewForm *form);

private:
    void showPreview(TPrintPreviewForm &form);

    TMainForm &m_window;
    ActionRegistry &m_registry;
    std::optional<QPageLayout> m_pageLayout;
};

} // namespace kelp::gui

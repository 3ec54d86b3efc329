/*
 * Builds the print preview dialog: a toolbar with print, page setup, scale mode, zoom, column and
 * row boxes, above a PagePreview and a status bar with a page count panel and a grid panel. It
 * owns the text document, the printer and the print layout. Callers fill the text, then
 * setupPreview lays out the first page at 600 dpi, and after each paint a zero-interval timer lays
 * out the rest in steps of about 50 ms until the layout is complete. The boxes write into the
 * preview, and the preview's changed signal writes its values back into the boxes under signal
 * blockers, so the fit modes show what they worked out. Printing finishes the layout, lays it out
 * again if the print dialog changed the device, and sends the chosen page order to the layout.
 */
#include "gui/print/printpreviewform.h"

#include "core/commands/commandtable.h"
#include "core/settings/settingsview.h"
#include "gui/busycursor.h"
#include "gui/print/pagepreview.h"
#include "gui/print/printerlist.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelp::gui {

using kelp::settings::Key;

namespace {

// The header and footer rise and drop are device pixels meant for this resolution, and
// PDF and CUPS output on Linux take any resolution, so the pages are always laid out at it.
constexpr int kPrintDpi = 600;

QAction *commandAction(kelp::commands::Command command, QObject *parent)
{
    // The command table's caption becomes the action's text, and the command's name becomes its
    // object name.
    auto *action = new QAction(kelp::commands::caption(command), parent);
    action->setObjectName(kelp::commands::name(command));
    return action;
}

QSpinBox *numberBox(const QString &name, int maximum, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range starts at 1, so 0 cannot be entered. With keyboard tracking off, valueChanged
    // comes on Enter, on focus loss or from the arrows, and not on every digit typed.
    box->setRange(1, maximum);
    box->setKeyboardTracking(false);
    return box;
}

bool sameDevice(const kelp::print::PrintDevice &a, const kelp::print::PrintDevice &b)
{
    // Compares what the layout depends on: resolution, paper and unprintable margins. A difference
    // makes printPages lay the text out again.
    return a.dpiX == b.dpiX && a.dpiY == b.dpiY && a.paper == b.paper
        && a.unprintable == b.unprintable;
}

} // namespace

TPrintPreviewForm::TPrintPreviewForm(QWidget *parent)
    : QDialog(parent),
      m_text(std::make_unique<QTextDocument>()),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("PrintPreviewForm"));
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    // Without a printer the pages are laid out for A4 and go to a PDF file.
    m_noPrinter = printerNames().isEmpty();
    if (m_noPrinter) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
    } else if (const QString name = defaultPrinterName(); !name.isEmpty()) {
        m_printer->setPrinterName(name);
    } else {
        m_printer->setPrinterName(printerNames().constFirst());
    }
    // The layout works on the owned text document, which callers fill through previewEdit.
    m_layout = std::make_unique<kelp::print::PrintLayout>(*m_text);

    buildControls();
    restoreSize();
    setupPreview(); // the text is still empty: no page yet
    // Applies combo index 0 (WholePage) before the change handler is connected; the previewChanged
    // call at the end shows the result in the boxes.
    m_preview->setScaleMode(m_scale->currentIndex());
    connect(m_preview, &PagePreview::changed, this, &TPrintPreviewForm::previewChanged);
    connect(m_preview, &PagePreview::scrolled, this, &TPrintPreviewForm::refreshLayoutPanel);
    // Once the first page is on screen, the rest of a long text is laid out in steps.
    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &TPrintPreviewForm::layoutStep);
    // A paint of an incomplete layout starts the timer. layoutStep stops it when the layout is
    // done, and a later paint restarts it if a new setup left pages to lay out.
    connect(m_preview, &PagePreview::painted, this, [this] {
        if (!m_layout->isComplete() && !m_layoutTimer->isActive())
            m_layoutTimer->start();
    });
    previewChanged();
}

TPrintPreviewForm::~TPrintPreviewForm()
{
    // The window size is stored on every destruction, however the dialog was closed.
    storeSize();
    // The text's layout refers to the printer; let go of the text first.
    m_layout.reset();
    m_text.reset();
}

void TPrintPreviewForm::buildControls()
{
    using kelp::commands::Command;
    m_print = commandAction(Command::Print, this);
    m_print->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_setting = commandAction(Command::PrintSetting, this);
    m_setting->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(m_print, &QAction::triggered, this, &TPrintPreviewForm::printPages);
    connect(m_setting, &QAction::triggered, this, &TPrintPreviewForm::printerSetup);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 4);
    // Each tool button takes its text, icon and enabled state from its action.
    const auto button = [&](QAction *action, const QString &name) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setDefaultAction(action);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        top->addWidget(b);
    };
    button(m_print, QStringLiteral("ButtonPrint"));
    button(m_setting, QStringLiteral("ButtonSetting"));
    top->addSpacing(8);

    const auto labelled = [&](const QString &text, QWidget *box) {
        auto *label = new QLabel(text, this);
        label->setBuddy(box);
        top->addWidget(label);
        top->addWidget(box);
        top->addSpacing(6);
    };
    m_scale = new QComboBox(this);
    m_scale->setObjectName(QStringLiteral("ScaleComboBox"));
    // The items follow the order of PagePreview::ScaleMode, so a combo index is a mode.
    m_scale->addItems({QStringLiteral("ページ全体"), QStringLiteral("幅基準"),
        QStringLiteral("拡大率指定"), QStringLiteral("自動"), QStringLiteral("段列指定")});
    m_scale->setCurrentIndex(0);
    labelled(QStringLiteral("拡大方法"), m_scale);
    m_zoom = numberBox(QStringLiteral("ZoomSpinEdit"), 1000, this);
    m_zoom->setSuffix(QStringLiteral(" %"));
    labelled(QStringLiteral("拡大率"), m_zoom);
    m_cols = numberBox(QStringLiteral("ColsSpinEdit"), 100, this);
    labelled(QStringLiteral("列数"), m_cols);
    m_rows = numberBox(QStringLiteral("RowsSpinEdit"), 100, this);
    labelled(QStringLiteral("段数"), m_rows);
    top->addStretch(1);

    m_close = new QPushButton(
        style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("閉じる(&X)"), this);
    m_close->setObjectName(QStringLiteral("ButtonClose"));
    // With autoDefault off, Enter in a number box does not press Close.
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(m_close);

    m_preview = new PagePreview(this);
    m_preview->setLayout(m_layout.get());
    m_preview->setShowMargins(true);
    // The view's own starting values; the window shows them through the change handler.
    m_preview->setZoom(72);
    m_preview->setColumns(1);
    m_preview->setRows(1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    m_pagePanel = new QLabel(status);
    m_pagePanel->setFixedWidth(200);
    m_layoutPanel = new QLabel(status);
    m_layoutPanel->setFixedWidth(200);
    status->addWidget(m_pagePanel);
    status->addWidget(m_layoutPanel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(m_preview, 1);
    layout->addWidget(status);

    // activated comes only from the user, not from setCurrentIndex, so previewChanged setting the
    // index does not feed back.
    connect(m_scale, &QComboBox::activated, this,
        [this](int index) { m_preview->setScaleMode(index); });
    connect(m_zoom, &QSpinBox::valueChanged, this, [this](int v) { m_preview->setZoom(v); });
    connect(m_cols, &QSpinBox::valueChanged, this, [this](int v) { m_preview->setColumns(v); });
    connect(m_rows, &QSpinBox::valueChanged, this, [this](int v) { m_preview->setRows(v); });

    // The window sees Page Up and Page Down before any of its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // The form itself is filtered too, for key presses that reach it directly.
    installEventFilter(this);
}

void TPrintPreviewForm::restoreSize()
{
    const kelp::SettingsView view;
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const QSize screenSize = screen ? screen->size() : QSize(1280, 1024);
    const int width = view.readInt(Key::PreviewForm_Width, screenSize);
    const int height = view.readInt(Key::PreviewForm_Height, screenSize);
    // Stored sizes below 320 by 240 are raised to that minimum.
    resize(std::max(320, width), std::max(240, height));
    if (view.readBool(Key::PreviewForm_Maximized))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TPrintPreviewForm::storeSize()
{
    kelp::SettingsView view;
    // A maximised window keeps the normal size stored before.
    if (isMaximized()) {
        view.writeBool(Key::PreviewForm_Maximized, true);
    } else {
        view.writeBool(Key::PreviewForm_Maximized, false);
        view.writeInt(Key::PreviewForm_Width, width());
        view.writeInt(Key::PreviewForm_Height, height());
    }
    // Writes the values out now rather than leaving them pending.
    view.flush();
}

void TPrintPreviewForm::setPrintValues(const kelp::PrintSettings &print)
{
    // Only stored here; the next setupPreview passes these settings to the layout.
    m_settings = kelp::print::PageSettings::from(print);
}

bool TPrintPreviewForm::setupPreview()
{
    BusyCursor busy;
    m_printer->setResolution(kPrintDpi);
    // Full-page mode makes positions count from the paper's corner rather than from the printable
    // area. printPages sets the same values, so sameDevice compares devices set up alike.
    m_printer->setFullPage(true);
    // Lays out only the first page; the rest follows through layoutStep or finishLayout.
    const bool ok = m_layout->setupFirstPage(
        kelp::print::PrintDevice::of(*m_printer), m_printer.get(), m_settings);
    m_preview->layoutChanged();
    if (!ok) {
        // Lifts the application's override cursor while the warning is shown, then sets a wait
        // cursor again.
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(this, windowTitle(), m_layout->error());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return ok;
}

void TPrintPreviewForm::finishLayout()
{
    // Stopping the timer first means no layoutStep runs after the layout is finished here.
    m_layoutTimer->stop();
    if (m_layout->isComplete())
        return;
    BusyCursor busy;
    m_layout->finish();
    m_preview->layoutChanged();
}

void TPrintPreviewForm::layoutStep()
{
    // About a twentieth of a second of layout per step keeps the window answering.
    QElapsedTimer spent;
    spent.start();
    bool done = false;
    // Calls layOutMore(100) until it reports done or 50 ms have passed; the view is told after
    // every step, so the page count grows on screen.
    while (!done && spent.elapsed() < 50)
        done = m_layout->layOutMore(100);
    if (done)
        m_layoutTimer->stop();
    m_preview->layoutChanged();
}

void TPrintPreviewForm::printerSetup()
{
    QPageSetupDialog dialog(m_printer.get(), this);
    // The layout is set up again whatever the dialog returns.
    dialog.exec();
    setupPreview();
}

bool TPrintPreviewForm::ensureOutputFile()
{
    // A file is asked for only for PDF output with no file name set. A cancelled file dialog
    // cancels printing, and a chosen name stays on the printer for later prints from this preview.
    if (m_printer->outputFormat() != QPrinter::PdfFormat || !m_printer->outputFileName().isEmpty())
        return true;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("PDF に印刷"), QString(), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    m_printer->setOutputFileName(path);
    return true;
}

void TPrintPreviewForm::printPages()
{
    // The page range in the print dialog needs the final page count.
    finishLayout();
    const int pages = m_layout->pageCount();
    const kelp::print::PrintDevice before = kelp::print::PrintDevice::of(*m_printer);
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    // With no pages, the page-range option is switched off.
    if (pages > 0) {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, pages);
        dialog.setFromTo(1, pages);
    } else {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Another printer or paper chosen in the dialog: the pages must fit it.
    m_printer->setResolution(kPrintDpi);
    m_printer->setFullPage(true);
    // A changed device means the first page is laid out again; if that fails, printing stops,
    // after setupPreview has shown the warning.
    if (!sameDevice(before, kelp::print::PrintDevice::of(*m_printer)) && !setupPreview())
        return;
    // Lays out the rest again after a new setup.
    finishLayout();
    if (m_layout->pageCount() == 0)
        return;
    if (!ensureOutputFile())
        return;

    int from = 1;
    int to = m_layout->pageCount();
    // The range is clamped to the pages that exist: with 10 pages, from 3 to 2 becomes 3 to 3, and
    // from 3 to 20 becomes 3 to 10.
    if (m_printer->printRange() == QPrinter::PageRange && m_printer->fromPage() > 0) {
        from = std::max(1, m_printer->fromPage());
        to = std::min(to, std::max(from, m_printer->toPage()));
    }
    // A printer that makes the copies itself gets each page once.
    const QList<int> order = m_printer->supportsMultipleCopies()
        ? kelp::print::printOrder(from, to, 1, true)
        : kelp::print::printOrder(from, to, m_printer->copyCount(), m_printer->collateCopies());

    QProgressDialog progress(QStringLiteral("印刷しています..."), QStringLiteral("キャンセル"), 0,
        int(order.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    bool cancelled = false;
    const bool ok = m_layout->print(*m_printer, order, [&](int done, int) {
        progress.setValue(done);
        if (progress.wasCanceled()) {
            cancelled = true;
            // Cancel aborts the printer job and returns false to stop printing; cancelled keeps
            // that from being reported as a failure.
            m_printer->abort();
            return false;
        }
        return true;
    });
    progress.reset();
    if (!ok && !cancelled) {
        QMessageBox::warning(this, windowTitle(),
            QStringLiteral("印刷できませんでした（%1）。")
                .arg(m_printer->outputFormat() == QPrinter::PdfFormat ? m_printer->outputFileName()
                                                                      : m_printer->printerName()));
    }
}

void TPrintPreviewForm::previewChanged()
{
    {
        // The blockers keep these calls from going back into the preview through the valueChanged
        // connections.
        const QSignalBlocker a(m_scale), b(m_zoom), c(m_cols), d(m_rows);
        m_scale->setCurrentIndex(m_preview->scaleMode());
        m_zoom->setValue(m_preview->zoom());
        m_cols->setValue(m_preview->columns());
        m_rows->setValue(m_preview->rows());
    }
    m_pagePanel->setText(QStringLiteral("%1 ページ").arg(m_preview->pageCount()));
    refreshLayoutPanel();
    refreshEnabled();
}

void TPrintPreviewForm::refreshLayoutPanel()
{
    // The top row is shown counted from 1.
    m_layoutPanel->setText(QStringLiteral("列: %1,　段: %2,　%3 段目")
                               .arg(m_preview->columns())
                               .arg(m_preview->rows())
                               .arg(m_preview->topRow() + 1));
}

void TPrintPreviewForm::refreshEnabled()
{
    const int mode = m_preview->scaleMode();
    // Zoom can be edited only where the mode keeps it (Manual, Auto), and columns and rows only
    // where the mode keeps them as given (Manual, ColsRows).
    m_zoom->setEnabled(mode == PagePreview::Manual || mode == PagePreview::Auto);
    const bool grid = mode == PagePreview::Manual || mode == PagePreview::ColsRows;
    m_cols->setEnabled(grid);
    m_rows->setEnabled(grid);
}

void TPrintPreviewForm::moveTopRow(int by)
{
    // setTopRow clamps the row to the last one, so moving past either end stays there.
    m_preview->setTopRow(m_preview->topRow() + by);
    refreshLayoutPanel();
}

bool TPrintPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only unmodified or keypad Page Up and Page Down move by one row and are consumed, so the
        // view's scroll bar never sees them; all other keys pass on.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_PageUp) {
                moveTopRow(-1);
                return true;
            }
            if (key->key() == Qt::Key_PageDown) {
                moveTopRow(1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kelp::gui

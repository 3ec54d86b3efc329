/*
 * Supplies the prompter installed by default, which answers each request with a modal QMessageBox
 * or QFileDialog, along with the base versions that other prompters inherit. instance() returns
 * whatever s_current points at; install() swaps it. The save dialog takes its default suffix from
 * the chosen name filter, so a name typed without an extension gets that filter's extension. When
 * the user switches filters, the suffix changes with them.
 */
#include "gui/prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>

namespace kelp::gui {

namespace {

// "kpzファイル(*.kpz)" -> "kpz"; empty for "*.*" or a filter without patterns.
QString filterSuffix(const QString &nameFilter)
{
    // The last opening parenthesis is taken, so a label that has parentheses of its own still
    // yields its pattern list: "Text (plain) (*.txt)" leaves "*.txt)".
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    // Only the first pattern counts, with its closing parenthesis stripped: "Images (*.png *.jpg)"
    // gives "*.png", and so the suffix "png".
    const QString first
        = nameFilter.mid(open + 1).section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(')'));
    // Patterns such as "*" or a bare file name carry no extension and give no suffix.
    if (!first.startsWith(QStringLiteral("*.")))
        return {};
    const QString suffix = first.mid(2);
    // A suffix that still holds a wildcard, as in "*.*" or "*.t?t", cannot be added to a name, so
    // it yields empty.
    return suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')) ? QString()
                                                                                  : suffix;
}

// An index out of range, including the -1 from shownFilterIndex, makes value() return an empty
// filter, so defaultSuffix is used.
QString suffixFor(const QStringList &nameFilters, int index, const QString &defaultSuffix)
{
    const QString suffix = filterSuffix(nameFilters.value(index));
    return suffix.isEmpty() ? defaultSuffix : suffix;
}

// The dialog names its filter as shown, without the patterns it hides: "kpzファイル(*.kpz)"
// for "kpzファイル(*.kpz) (*.kpz)".
int shownFilterIndex(const QStringList &nameFilters, const QString &shown)
{
    // The first entry whose label matches wins, so repeated labels always resolve to the earliest
    // filter.
    for (int i = 0; i < nameFilters.size(); ++i) {
        if (nameFilters[i] == shown || nameFilters[i].startsWith(shown + QStringLiteral(" (")))
            return i;
    }
    // No match: suffixFor then falls back to defaultSuffix, and the caller's filterIndex receives
    // -1.
    return -1;
}

// The implementation installed at start; each call blocks in a modal dialog until the user answers
// it.
class MessageBoxPrompter final : public Prompter
{
public:
    Answer message(QWidget *parent, const QString &text, Buttons buttons, Icon icon,
        const QString &title) override
    {
        QMessageBox box(parent);
        // An empty title falls back to the application's display name.
        box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
        box.setText(text);
        switch (icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        // Any result other than Ok, Yes or No, Cancel included, comes back as Answer::Cancel.
        switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }

    QString openFileName(
        QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        // HideNameFilterDetails shows the filter labels without Qt repeating their patterns after
        // them.
        return QFileDialog::getOpenFileName(
            parent, caption, dir, filter, nullptr, QFileDialog::HideNameFilterDetails);
    }

    QStringList openFileNames(
        QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        return QFileDialog::getOpenFileNames(
            parent, caption, dir, filter, nullptr, QFileDialog::HideNameFilterDetails);
    }

    QString saveFileName(QWidget *parent, const QString &caption, const QString &proposal,
        const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, proposal, filter);
    }

    QString saveDocumentName(QWidget *parent, const QString &caption, const QString &proposal,
        const QStringList &nameFilters, int *filterIndex, const QString &defaultSuffix) override
    {
        QFileDialog dialog(parent, caption);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The labels already name their patterns; Qt's copy of them is not shown twice.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(nameFilters);
        // A null filterIndex starts on the first filter and reports nothing back.
        const int index = filterIndex ? *filterIndex : 0;
        dialog.selectNameFilter(nameFilters.value(index));
        // Set before the dialog runs, so a name typed without changing the filter still gets the
        // first filter's suffix.
        dialog.setDefaultSuffix(suffixFor(nameFilters, index, defaultSuffix));
        // Capturing by reference holds because the dialog and nameFilters outlive exec(), which
        // runs inside this function.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &) {
            // The signal carries the label as shown, without the patterns; the dialog
            // knows the whole filter.
            dialog.setDefaultSuffix(suffixFor(nameFilters,
                shownFilterIndex(nameFilters, dialog.selectedNameFilter()), defaultSuffix));
        });
        dialog.selectFile(proposal);
        // Cancelled, or accepted with no file: an empty string, leaving *filterIndex as it was.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        if (filterIndex)
            *filterIndex = shownFilterIndex(nameFilters, dialog.selectedNameFilter());
        return dialog.selectedFiles().constFirst();
    }

    QString openPictureName(QWidget *parent, const QString &caption, const QString &filter) override
    {
        // Qt's own dialog, as only it takes a preview beside its list.
        QFileDialog dialog(parent, caption, QString(), filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Owned by the dialog, so it goes with it.
        auto *preview = new QLabel(&dialog);
        preview->setObjectName(QStringLiteral("PicturePreview"));
        preview->setFixedSize(200, 200);
        preview->setAlignment(Qt::AlignCenter);
        preview->setFrameShape(QFrame::StyledPanel);
        // Placed in a new column that spans every row, right of the dialog's controls. If the
        // layout is not a grid, the label is made but not placed.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
            grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
        QObject::connect(
            &dialog, &QFileDialog::currentChanged, preview, [preview](const QString &path) {
                // size() reads only the header. An invalid size, meaning the format does not tell
                // it, shows no preview.
                QImageReader reader(path);
                const QSize size = reader.size();
                // A preview never decodes more than a screenful.
                if (size.isValid() && qint64(size.width()) * size.height() <= 64LL * 1024 * 1024)
                    reader.setScaledSize(size.scaled(200, 200, Qt::KeepAspectRatio));
                const QImage image
                    = size.isValid() && qint64(size.width()) * size.height() <= 64LL * 1024 * 1024
                    ? reader.read()
                    : QImage();
                // A failed read or a skipped picture clears the previous preview instead of
                // leaving it up.
                preview->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
            });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

// The fallback for install(nullptr) and the initial target of s_current.
MessageBoxPrompter s_messageBoxes;
Prompter *s_current = &s_messageBoxes;

} // namespace

// Single selection only: a cancelled or empty result becomes an empty list.
QStringList Prompter::openFileNames(
    QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    const QString one = openFileName(parent, caption, dir, filter);
    return one.isEmpty() ? QStringList() : QStringList {one};
}

QString Prompter::saveDocumentName(QWidget *parent, const QString &caption, const QString &proposal,
    const QStringList &nameFilters, int *filterIndex, const QString &defaultSuffix)
{
    // The filters are joined with ";;", QFileDialog's separator. With filterIndex 1 on "Text
    // (*.txt)", a typed "report" becomes "report.txt", while "notes.md" keeps its own suffix.
    QString path = saveFileName(parent, caption, proposal, nameFilters.join(QStringLiteral(";;")));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.')
            + suffixFor(nameFilters, filterIndex ? *filterIndex : 0, defaultSuffix);
    return path;
}

Prompter &Prompter::instance()
{
    return *s_current;
}

void Prompter::install(Prompter *prompter)
{
    // Not owned: the caller keeps the prompter alive while it is installed.
    s_current = prompter ? prompter : &s_messageBoxes;
}

QString Prompter::openPictureName(QWidget *parent, const QString &caption, const QString &filter)
{
    // Shows no preview and opens in the dialog's default directory.
    return openFileName(parent, caption, QString(), filter);
}

} // namespace kelp::gui

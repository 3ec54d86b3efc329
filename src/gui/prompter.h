#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kelp::gui {

// Every message box and file dialog of the windows goes through here, so that GUI tests
// answer them with a script instead of a modal loop. The program installs the message box
// implementation; a test installs its own for the duration of a case.
class Prompter
{
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Icon { Information, Warning, Error, Question };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompter() = default;

    virtual Answer message(QWidget *parent, const QString &text, Buttons buttons, Icon icon,
        const QString &title = QString())
        = 0;
    // An empty result is a cancel.
    virtual QString openFileName(
        QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
        = 0;
    // The open dialog with multiple selection: the files in the order the dialog gives
    // them, empty when cancelled. The base version offers one file through openFileName.
    virtual QStringList openFileNames(
        QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
    virtual QString saveFileName(
        QWidget *parent, const QString &caption, const QString &proposal, const QString &filter)
        = 0;

    // The document save dialog: *filterIndex selects the name filter shown first and
    // receives the one chosen; a name typed without an extension gets the chosen filter's
    // (defaultSuffix when the filter has none). Overwriting an existing file is asked
    // first. An empty result is a cancel. The base version goes through saveFileName.
    virtual QString saveDocumentName(QWidget *parent, const QString &caption,
        const QString &proposal, const QStringList &nameFilters, int *filterIndex,
        const QString &defaultSuffix);

    // The prompter in use; never null.
    static Prompter &instance();
    // Installs another prompter (not owned); null restores the message box one.
    static void install(Prompter *prompter);

    // The picture open dialog: an open dialog that previews the picture chosen. The base
    // version goes through openFileName.
    virtual QString openPictureName(QWidget *parent, const QString &caption, const QString &filter);
};

} // namespace kelp::gui

// The kelpwood program: one copy per document, then the main window.

#include "core/export/sitetemplates.h"
#include "core/system/fontsubstitutions.h"
#include "core/system/programfolder.h"
#include "gui/kelpapplication.h"
#include "gui/mainform.h"
#include "gui/prompter.h"
#include "gui/singleinstance.h"
#include "gui/streamprompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

Q_LOGGING_CATEGORY(lcInstance, "kelp.instance", QtWarningMsg)

namespace {

// The standard buttons and dialogs speak Japanese like the rest of the program, whatever
// the desktop's language: their texts from Qt's own translation, dates, numbers and
// file sizes from the Japanese locale.
void installQtTranslation(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    kelp::gui::KelpApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelpwood"));
    // The desktop shell finds the menu entry and its icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("kelpwood"));
    QApplication::setWindowIcon(QIcon::fromTheme(
        QStringLiteral("kelpwood"), QIcon(QStringLiteral(":/kelpwood/icons/kelpwood.png"))));
    kelp::installFontSubstitutions();
    // The user interface font of Japanese desktops the layout was made for; it maps to
    // IPA P Gothic, so Japanese captions never fall back glyph by glyph.
    QApplication::setFont(QFont(QStringLiteral("MS UI Gothic"), 9));
    installQtTranslation(app);
    kelp::gui::StreamPrompter::installFromEnvironment();

    const QStringList arguments = QApplication::arguments().mid(1);
    const QString document = arguments.value(0);

    // One copy per document: a second start on it brings the first copy forward.
    kelp::SingleInstance instance;
    const QString program = QFileInfo(QApplication::applicationFilePath()).fileName();
    if (!instance.claim(program, document)) {
        kelp::gui::Prompter::instance().message(nullptr,
            kelp::SingleInstance::alreadyEditingMessage(document), kelp::gui::Prompter::Buttons::Ok,
            kelp::gui::Prompter::Icon::Information, QStringLiteral("Kelpwood"));
        if (!instance.askHolderToRaise())
            qCInfo(lcInstance) << "the copy editing" << document << "did not answer";
        return 0;
    }
    if (!document.isEmpty())
        qCInfo(lcInstance) << "the only copy editing" << document;

    // The site templates are at hand in the program folder from the first start on, to
    // be changed there by the user.
    kelp::html::installSiteTemplates(kelp::ProgramFolder::path());

    kelp::gui::TMainForm form(arguments);
    QObject::connect(&instance, &kelp::SingleInstance::raiseRequested, &form, [&form] {
        const bool wasMinimized = form.isMinimized();
        form.raiseFromAnotherCopy();
        qCInfo(lcInstance) << "raised for another copy; was minimised:" << wasMinimized
                           << "now minimised:" << form.isMinimized();
    });
    form.show();

    // KELPWOOD_EXIT_AFTER_FIRST_PAGE=1 measures the start: the time until the start
    // document's first page is laid out and painted, then the program ends.
    if (qEnvironmentVariableIntValue("KELPWOOD_EXIT_AFTER_FIRST_PAGE") == 1) {
        QCoreApplication::processEvents();
        std::printf(
            "first page shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
        return 0;
    }
    // KELPWOOD_QUIT_AFTER_START=1 closes the window as the user would once the start
    // document is shown, storing the layout and the settings (the install test uses it).
    if (qEnvironmentVariableIntValue("KELPWOOD_QUIT_AFTER_START") == 1)
        QTimer::singleShot(0, &form, &QWidget::close);
    return app.exec();
}

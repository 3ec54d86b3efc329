/*
 * Registers the picture, object and table insert commands; each edits the form's editor at its
 * cursor and does nothing while the editor is read-only. Pictures are decoded through the loaded
 * plug-ins, and objects are read whole into a package shown as a picture or an icon. Activating an
 * object through the picture resizer calls openObject, which writes the embedded file to a
 * temporary folder and hands it to openFile.
 */
#include "gui/editor/insertactions.h"

#include "core/page/embeddedobject.h"
#include "core/page/objectpackage.h"
#include "core/page/tabletext.h"
#include "gui/actionregistry.h"
#include "gui/busycursor.h"
#include "gui/editor/editorform.h"
#include "gui/editor/inserttabledlg.h"
#include "gui/editor/kelprichedit.h"
#include "gui/editor/pictureresizer.h"
#include "gui/prompter.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QTextCursor>
#include <QUrl>

namespace kelp::gui {

using commands::Command;

InsertActions::InsertActions(TEditorForm &form, QWidget *window, ActionRegistry &registry)
    : QObject(window), m_form(form), m_window(window), m_registry(registry)
{
    // Both hooks get their defaults before any command can run; replacing them later changes what
    // insertTable and openObject do.
    runTableDialog = [](TInsertTableDlg &dialog) { return dialog.exec(); };
    m_resizer = new PictureResizer(form.editor());
    connect(m_resizer, &PictureResizer::objectActivated, this, &InsertActions::openObject);
    openFile
        = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    QAction *picture = registry.add(Command::InsertPicture);
    connect(picture, &QAction::triggered, this, &InsertActions::insertPicture);
    QAction *object = registry.add(Command::InsertObject);
    connect(object, &QAction::triggered, this, &InsertActions::insertObject);
    QAction *table = registry.add(Command::InsertTable);
    connect(table, &QAction::triggered, this, &InsertActions::insertTable);
    // Adding the actions to the window lets their shortcuts work there even when no menu shows
    // them.
    if (window) {
        window->addAction(picture);
        window->addAction(object);
        window->addAction(table);
    }
}

void InsertActions::fillInsertMenu(QMenu *menu)
{
    for (const Command c : {Command::InsertLink, Command::InsertPicture, Command::InsertObject,
             Command::InsertTable}) {
        // Commands with no registered action, such as InsertLink, which this class never adds, are
        // skipped.
        if (QAction *a = m_registry.action(c))
            menu->addAction(a);
    }
}

void InsertActions::loadPlugins(const QString &folder)
{
    m_plugins.load(folder);
}

void InsertActions::insertPicture()
{
    TKelpRichEdit *editor = m_form.editor();
    if (editor->isReadOnly())
        return;
    const QString path = Prompter::instance().openPictureName(
        m_window, QString(), richtext::pictureFilter(m_plugins.formats()));
    if (path.isEmpty())
        return;
    // Declared outside the busy block so its error is still at hand after the busy cursor is gone;
    // the message box then shows with the normal cursor.
    richtext::LoadedPicture loaded;
    {
        const BusyCursor busy;
        loaded = richtext::loadPicture(path, &m_plugins);
        if (!loaded.image.isNull()) {
            QTextCursor cursor = editor->textCursor();
            richtext::insertPicture(cursor, loaded.image);
            editor->setTextCursor(cursor);
            editor->ensureCursorVisible();
        }
    }
    if (loaded.image.isNull())
        Prompter::instance().message(
            m_window, loaded.error, Prompter::Buttons::Ok, Prompter::Icon::Error);
}

namespace {

// What an object shown as an icon looks like: the file type's icon over its name.
QImage iconPicture(const QString &path, const QString &label)
{
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    QFont font;
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    const QString text = metrics.elidedText(label, Qt::ElideMiddle, 200);
    // For a label 100 pixels wide: the width is max(48, 108) = 108, the 32-pixel icon sits at x
    // 38, y 4, the text starts at y 40, and the height is 32 + 8 + text height + 4. Labels wider
    // than 200 pixels are elided in the middle.
    const int width = qMax(48, metrics.horizontalAdvance(text) + 8);
    QImage image(width, 32 + 8 + metrics.height() + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    icon.paint(&p, QRect((width - 32) / 2, 4, 32, 32));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 40, width, metrics.height()), Qt::AlignHCenter, text);
    return image;
}

} // namespace

void InsertActions::insertObject()
{
    TKelpRichEdit *editor = m_form.editor();
    if (editor->isReadOnly())
        return;
    const QString path = Prompter::instance().openFileName(
        m_window, QString(), QString(), QStringLiteral("すべてのファイル (*)"));
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    const Prompter::Answer shape = Prompter::instance().message(m_window,
        QStringLiteral("「%1」をアイコンとして表示しますか？").arg(info.fileName()),
        Prompter::Buttons::YesNoCancel, Prompter::Icon::Question);
    // Yes shows the object as an icon, No as its picture when it has one; Cancel inserts nothing.
    if (shape == Prompter::Answer::Cancel)
        return;
    QFile file(path);
    // The size is checked from the file info before the file is opened, so an oversized file is
    // never read into memory.
    if (info.size() > richtext::kMaxEmbeddedFileBytes) {
        Prompter::instance().message(m_window,
            QStringLiteral("「%1」は大きすぎて埋め込めません (%2 MB まで)。")
                .arg(info.fileName())
                .arg(richtext::kMaxEmbeddedFileBytes / (1024 * 1024)),
            Prompter::Buttons::Ok, Prompter::Icon::Error);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        Prompter::instance().message(m_window,
            QStringLiteral("%1 を開けません: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString()),
            Prompter::Buttons::Ok, Prompter::Icon::Error);
        return;
    }
    // The busy cursor lasts to the end of the method, over the read, the picture decoding and the
    // insertion.
    const BusyCursor busy;
    richtext::PackagedFile packaged;
    packaged.label = info.fileName();
    packaged.fileName = QDir::toNativeSeparators(info.absoluteFilePath());
    packaged.contents = file.readAll();
    // Shown as its content when that is a picture, else (and when asked) as an icon.
    QImage shown;
    if (shape == Prompter::Answer::No) {
        shown = richtext::loadPicture(path, &m_plugins).image;
        // Pictures over 640 on either side are scaled to fit 640 by 640 keeping proportions, so
        // 1280 by 960 becomes 640 by 480.
        if (!shown.isNull() && (shown.width() > 640 || shown.height() > 640))
            shown = shown.scaled(640, 640, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // A No answer on a file the plug-ins cannot read as a picture also falls back to the icon.
    if (shown.isNull())
        shown = iconPicture(path, packaged.label);
    QTextCursor cursor = editor->textCursor();
    richtext::insertPackage(cursor, packaged, shown);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
}

void InsertActions::openObject(int position)
{
    const richtext::EmbeddedObject object
        = richtext::objectAt(*m_form.editor()->document(), position);
    const std::optional<richtext::PackagedFile> file
        = richtext::packagedFileFromGroup(object.originalGroup);
    // An object whose group holds no packaged file only gets a message.
    if (!file) {
        Prompter::instance().message(m_window,
            QStringLiteral("このオブジェクトには開けるファイルが入っていません。"),
            Prompter::Buttons::Ok, Prompter::Icon::Information);
        return;
    }
    // The temporary folder is made on the first open and reused; it is removed only when this
    // object is destroyed.
    if (!m_openedCopies)
        m_openedCopies = std::make_unique<QTemporaryDir>();
    // The stored name may carry a Windows path; only its last part names the copy.
    QString name = file->fileName.isEmpty() ? file->label : file->fileName;
    // For example, C:\docs\report.pdf and docs/report.pdf both become report.pdf.
    name = name.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    // These names would point at the folder itself or its parent, so a fixed name is used instead.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("object");
    QDir folder(m_openedCopies->path());
    // Each open gets its own subfolder named from the position and the current time in
    // milliseconds, so reopening an object never overwrites a copy another application may still
    // hold.
    const QString sub = QString::number(position) + QLatin1Char('-')
        + QString::number(QDateTime::currentMSecsSinceEpoch());
    folder.mkpath(sub);
    const QString copy = folder.filePath(sub + QLatin1Char('/') + name);
    QFile out(copy);
    if (!m_openedCopies->isValid() || !out.open(QIODevice::WriteOnly)
        || out.write(file->contents) != file->contents.size()) {
        Prompter::instance().message(m_window,
            QStringLiteral("一時ファイル %1 を書き込めません。")
                .arg(QDir::toNativeSeparators(copy)),
            Prompter::Buttons::Ok, Prompter::Icon::Error);
        return;
    }
    out.close();
    // A false result means no application took the file; the copy stays in the temporary folder
    // either way.
    if (!openFile(copy))
        Prompter::instance().message(m_window,
            QStringLiteral("%1 を開くアプリケーションがありません。").arg(name),
            Prompter::Buttons::Ok, Prompter::Icon::Information);
}

void InsertActions::insertTable()
{
    TKelpRichEdit *editor = m_form.editor();
    if (editor->isReadOnly())
        return;
    // A new dialog for each use, so it always starts from its initial counts and width.
    TInsertTableDlg dialog(m_window);
    if (runTableDialog(dialog) != QDialog::Accepted)
        return;
    QTextCursor cursor = editor->textCursor();
    richtext::insertTable(cursor, dialog.rows(), dialog.columns(), dialog.tableWidth());
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
}

} // namespace kelp::gui

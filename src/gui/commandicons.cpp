/*
 * Gives each command a freedesktop icon name and builds its icon from it. QIcon::fromTheme looks
 * the name up in the desktop theme, and falls back to the PNGs compiled into the program's
 * resources. The resource bundle is registered once, on the first bundledIcon call, before any
 * resource path is checked. Commands that are one action in different panes share a name, so they
 * show the same picture.
 */
#include "gui/commandicons.h"

#include <QFile>

// Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper sits at file scope.
static void initBundledIcons()
{
    // The icons live in a static library: its resources are registered by hand.
    Q_INIT_RESOURCE(kelpwood_icons);
}

namespace kelp::gui {

using commands::Command;

QString commandIconName(Command command)
{
    // Copies of one action in different panes map to one name; Copy, EditCopy and TreeCopy all
    // give edit-copy.
    switch (command) {
    case Command::New:
        return QStringLiteral("document-new");
    case Command::Open:
        return QStringLiteral("document-open");
    case Command::Save:
        return QStringLiteral("document-save");
    case Command::SaveAs:
        return QStringLiteral("document-save-as");
    case Command::AddFromFile:
        return QStringLiteral("insert-text");
    case Command::PagePrint:
        return QStringLiteral("document-print");
    case Command::DocPrint:
        return QStringLiteral("printer");
    case Command::PrinterSetup:
    case Command::PrintSetting:
        return QStringLiteral("document-page-setup");
    case Command::Exit:
        return QStringLiteral("application-exit");
    case Command::NaviPrev:
        return QStringLiteral("go-previous");
    case Command::NaviNext:
        return QStringLiteral("go-next");
    case Command::EditUndo:
        return QStringLiteral("edit-undo");
    case Command::EditRedo:
        return QStringLiteral("edit-redo");
    case Command::Copy:
    case Command::EditCopy:
    case Command::TreeCopy:
        return QStringLiteral("edit-copy");
    case Command::Cut:
    case Command::EditCut:
    case Command::TreeCut:
        return QStringLiteral("edit-cut");
    case Command::Paste:
    case Command::EditPaste:
    case Command::TreePaste:
        return QStringLiteral("edit-paste");
    case Command::SelectAll:
    case Command::EditSelectAll:
        return QStringLiteral("edit-select-all");
    case Command::Find:
        return QStringLiteral("edit-find");
    case Command::FindReplace:
        return QStringLiteral("edit-find-replace");
    case Command::InsertLink:
        return QStringLiteral("insert-link");
    case Command::InsertPicture:
        return QStringLiteral("insert-image");
    case Command::InsertObject:
        return QStringLiteral("insert-object");
    case Command::InsertTable:
        return QStringLiteral("x-office-spreadsheet");
    case Command::DispNew:
        return QStringLiteral("camera-photo");
    case Command::NodeCopy:
        return QStringLiteral("view-list");
    case Command::About:
        return QStringLiteral("help-about");
    case Command::Setting:
        return QStringLiteral("preferences-system");
    case Command::KeySetting:
        return QStringLiteral("preferences-desktop-keyboard-shortcuts");
    case Command::InsertNode:
        return QStringLiteral("go-first");
    case Command::AddNode:
        return QStringLiteral("go-last");
    case Command::AddChildNode:
        return QStringLiteral("folder-new");
    case Command::MovePrev:
        return QStringLiteral("go-up");
    case Command::MoveNext:
        return QStringLiteral("go-down");
    case Command::MoveUp:
        return QStringLiteral("format-indent-less");
    case Command::MoveDown:
        return QStringLiteral("format-indent-more");
    case Command::DeleteNode:
        return QStringLiteral("edit-delete");
    case Command::ExpandAll:
        return QStringLiteral("view-more");
    case Command::TreeMergeNode:
        return QStringLiteral("view-paged");
    case Command::TreeSplitNode:
        return QStringLiteral("view-dual");
    case Command::SortNode:
        return QStringLiteral("view-sort-ascending");
    case Command::ChangeCaption:
        return QStringLiteral("document-edit");
    case Command::FontDlg:
        return QStringLiteral("font-select");
    case Command::Bold:
        return QStringLiteral("format-text-bold");
    case Command::Italic:
        return QStringLiteral("format-text-italic");
    case Command::Underline:
        return QStringLiteral("format-text-underline");
    case Command::StrikeOut:
        return QStringLiteral("format-text-strikethrough");
    case Command::AlignLeft:
        return QStringLiteral("format-justify-left");
    case Command::AlignCenter:
        return QStringLiteral("format-justify-center");
    case Command::AlignRight:
        return QStringLiteral("format-justify-right");
    case Command::Bullets:
        return QStringLiteral("view-list-bullet");
    case Command::Numbering:
        return QStringLiteral("view-list-ordered");
    // Any command not listed gets an empty name, which commandIcon turns into a null icon without
    // asking the theme.
    default:
        // Superscript and subscript have no freedesktop name; the editor draws them.
        return {};
    }
}

QIcon bundledIcon(const QString &iconName)
{
    // A static local's initialiser runs once, and thread-safely, so the resources are registered
    // on the first call only.
    static const bool registered = [] {
        initBundledIcons();
        return true;
    }();
    Q_UNUSED(registered);
    QIcon icon;
    // Each size that exists is added to the same icon so Qt can pick the closer one; with neither
    // file present the icon stays null. For "document-save" the paths checked are
    // :/kelpwood/icons/16x16/document-save.png and the same under 32x32.
    for (const char *size : {"16x16", "32x32"}) {
        const QString path
            = QStringLiteral(":/kelpwood/icons/%1/%2.png").arg(QLatin1String(size), iconName);
        if (QFile::exists(path))
            icon.addFile(path);
    }
    return icon;
}

QIcon commandIcon(Command command)
{
    const QString name = commandIconName(command);
    if (name.isEmpty())
        return {};
    // The bundled icon is built on every call, even when the theme has the name, because it is
    // passed as the fallback.
    return QIcon::fromTheme(name, bundledIcon(name));
}

} // namespace kelp::gui

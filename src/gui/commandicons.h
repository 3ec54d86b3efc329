#pragma once

#include "core/commands/commandtable.h"

#include <QIcon>
#include <QString>

namespace kelp::gui {

// The one place a command is given its picture: a freedesktop icon name, looked up in the
// desktop's icon theme, else in the icons that ship inside the program (so that every
// toolbar and menu shows the same set on a desktop without a theme). Commands without a
// picture answer an empty name and a null icon.
QString commandIconName(kelp::commands::Command command);
QIcon commandIcon(kelp::commands::Command command);
// The shipped picture alone, whatever the desktop's theme holds; null when none ships.
QIcon bundledIcon(const QString &iconName);

} // namespace kelp::gui

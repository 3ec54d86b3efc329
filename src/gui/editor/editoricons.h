#pragma once

#include "core/commands/commandtable.h"

#include <QColor>
#include <QIcon>
#include <QString>

class QPalette;

namespace kelp::gui {

// Toolbar images of the formatting commands, drawn rather than shipped as files.
QIcon editorIcon(kelp::commands::Command command);

// The font colour button: a letter over a 4-pixel bar in the chosen colour, or an empty
// framed bar while no colour is chosen.
QIcon colorButtonIcon(const QColor &color, const QPalette &palette);

} // namespace kelp::gui

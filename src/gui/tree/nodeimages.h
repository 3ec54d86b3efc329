#pragma once

#include <QIcon>
#include <QPixmap>

namespace kelp::gui {

// The small pictures of the tree: the structure images (a page for a leaf, a closed and
// an open folder for a parent) and the eight user images a node can carry. They are
// drawn once at run time, so they stay sharp at any device pixel ratio and need no
// resource files.
namespace nodeimages {

inline constexpr int ImageSize = 16;

enum class Structure { Leaf = 0, Collapsed = 1, Expanded = 2 };

QPixmap structureImage(Structure kind, qreal devicePixelRatio = 1.0);
// imageIndex 0..7; any other value gives a null pixmap.
QPixmap userImage(int imageIndex, qreal devicePixelRatio = 1.0);
// The icon of an image command: the user image, or an empty framed square for "none".
QIcon userImageIcon(int imageIndex);
// The user image (when there is one) and the structure image side by side, 2 pixels
// apart, as the tree shows them in front of a caption.
QPixmap nodeDecoration(int imageIndex, Structure kind, qreal devicePixelRatio = 1.0);

} // namespace nodeimages
} // namespace kelp::gui

#pragma once

#include "core/model/pagelines.h"

#include <QByteArray>
#include <QList>

namespace kelp {

// The record every node of a document carries. The caption and the page lines stay in
// their CP932 bytes, so whatever a file held is written back byte for byte.
struct TNodeData
{
    bool initialized = false;
    QByteArray caption; // never holds CR LF
    qint32 selStart = 0; // caret when the node last lost the focus (characters)
    qint32 selLength = 0;
    qint32 imageIndex = -1; // -1 none, 0..7 user images 1..8
    PageLines content; // the page's RTF, one entry per line; empty = never stored
    qint32 id = 0;
};

// How a new node is placed relative to an anchor node; the numbers are the codes the
// document readers are called with.
enum class AttachMode : int {
    NoPosition = 0,
    InsertBefore = 1,
    InsertAfter = 2,
    AddChildLast = 4,
};

// Where a node is moved relative to a target node.
enum class MoveMode { Before, After, LastChild, FirstChild };

inline constexpr int UserImageCount = 8;

} // namespace kelp

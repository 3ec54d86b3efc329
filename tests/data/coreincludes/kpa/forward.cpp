// Every include here runs with the layers: the checker must not name this file.
#include "core/kpa/kpareader.h"
#include "core/model/treenode.h"
#include "core/rtf/rtfreader.h"
#include "core/system/cp932.h"
#include "kpawriter.moc"
#include "moc_kpareader.cpp"

#include <QFile>

#pragma once

#include <QByteArray>
#include <QList>

namespace kelp {
class DocumentModel;
}

namespace kelptool {

struct GeneratorOptions
{
    int nodes = 100;
    qint64 pageBytes = 2000;
    int depth = 3;
    quint64 seed = 1;
};

// Fills an empty tree with a synthetic document: the same options always give the same
// tree, and so the same file bytes. Pages look like what the Windows rich edit control
// writes: \ansicpg932, a "ＭＳ ゴシック" font, Japanese text as \'xx pairs, bold, italic and
// colour runs, one paragraph per line, and <nlink> links to other nodes' captions.
void generateDocument(kelp::DocumentModel &model, const GeneratorOptions &options);

} // namespace kelptool

// The hierarchical text import on arbitrary bytes. Whatever it builds must survive a save:
// written and read back, the tree has the same shape and captions, and no page line
// reads as markup.
#include "core/kpa/kpareader.h"
#include "core/kpa/kpawriter.h"
#include "core/kpa/textimport.h"
#include "core/model/documentmodel.h"

#include <cstdlib>

namespace {

// The depth is carried along the walk: a line of full stops makes a deep chain, and
// asking each node for its depth would cost the square of its length.
QByteArray shape(const kelp::DocumentModel &m)
{
    QByteArray out;
    int depth = 1;
    for (const kelp::TreeNode *n = m.firstNode(); n;) {
        out += QByteArray::number(depth) + ' ' + n->data().caption + '\n';
        if (n->hasChildren()) {
            n = n->firstChild();
            ++depth;
            continue;
        }
        while (n && !n->nextSibling()) {
            n = n->parent();
            --depth;
        }
        if (n)
            n = n->nextSibling();
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kelp;
    DocumentModel model;
    importTextBytes(
        model, QByteArrayView(data, qsizetype(size)), nullptr, AttachMode::AddChildLast);
    DocumentModel back;
    if (!readDocumentText(back, documentText(model), nullptr, AttachMode::AddChildLast, false).ok)
        std::abort();
    if (shape(back) != shape(model))
        std::abort();
    return 0;
}

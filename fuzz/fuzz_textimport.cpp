// The hierarchical text import on arbitrary bytes. Whatever it builds must survive a save:
// written and read back, the tree has the same shape and captions, and no page line
// reads as markup.
#include "core/document/documentmodel.h"
#include "core/document/kpareader.h"
#include "core/document/kpawriter.h"
#include "core/document/textimport.h"

#include <cstdlib>

namespace {

QByteArray shape(const kelp::DocumentModel &m)
{
    QByteArray out;
    for (const kelp::TreeNode *n = m.firstNode(); n; n = m.nextNode(n))
        out += QByteArray::number(n->depth()) + ' ' + n->data().caption + '\n';
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kelp;
    DocumentModel model;
    importTextBytes(model, QByteArrayView(data, qsizetype(size)), nullptr, AttachMode::AddChildLast);
    DocumentModel back;
    if (!readDocumentText(back, documentText(model), nullptr, AttachMode::AddChildLast, false).ok)
        std::abort();
    if (shape(back) != shape(model))
        std::abort();
    return 0;
}

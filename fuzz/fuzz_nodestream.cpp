// The node stream reader on arbitrary bytes, as they may arrive on the clipboard or in a
// drop from another process. Whatever it builds must write out and read back to the same
// stream: the writer's output is a fixed point.
#include "core/kpa/nodestream.h"
#include "core/model/documentmodel.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kelp;
    DocumentModel model;
    QByteArrayView stream;
    const QByteArrayView bytes(data, qsizetype(size));
    // The clipboard form first; bytes that do not fit it are taken as a bare stream.
    if (!nodestream::unwrap(bytes, &stream))
        stream = bytes;
    nodestream::read(model, stream, nullptr, AttachMode::AddChildLast);
    QList<TreeNode *> top;
    for (int i = 0; i < model.topLevelCount(); ++i)
        top.append(model.topLevelNode(i));
    const QByteArray written = nodestream::write(model, top);
    DocumentModel again;
    if (!nodestream::read(again, written, nullptr, AttachMode::AddChildLast).ok)
        std::abort();
    QList<TreeNode *> againTop;
    for (int i = 0; i < again.topLevelCount(); ++i)
        againTop.append(again.topLevelNode(i));
    if (nodestream::write(again, againTop) != written)
        std::abort();
    return 0;
}

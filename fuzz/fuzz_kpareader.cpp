// The tagged text reader on arbitrary bytes. Beyond not crashing, whatever it reads must
// be written so that it reads back to the same file: the writer's output is a fixed point.
#include "core/kpa/kpareader.h"
#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kelp;
    const bool restore = size > 0 && (data[0] & 1);
    DocumentModel model;
    const ReadResult first = readDocumentText(
        model, QByteArrayView(data, qsizetype(size)), nullptr, AttachMode::AddChildLast, restore);
    if (!first.ok)
        return 0;
    const QByteArray written = documentText(model);
    DocumentModel again;
    if (!readDocumentText(again, written, nullptr, AttachMode::AddChildLast, true).ok)
        std::abort();
    if (documentText(again) != written)
        std::abort();
    return 0;
}

// A compressed document on arbitrary bytes: inflate (bounded) and read the text.
#include "core/kpa/compression.h"
#include "core/kpa/kpareader.h"
#include "core/model/documentmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kelp;
    QByteArray text;
    QString error;
    if (!decompressText(QByteArrayView(data, qsizetype(size)), &text, &error, 64 * 1024 * 1024))
        return 0;
    DocumentModel model;
    readDocumentText(model, text, nullptr, AttachMode::AddChildLast, true);
    return 0;
}

// Arbitrary bytes as Kelpwood.ini: the reader must neither crash nor hang, the typed
// reads must cope with any value, and what the store writes must read back to itself.
#include "core/settings/inidocument.h"
#include "core/settings/inivalue.h"
#include "core/settings/settingskeys.h"

#include <cstdint>
#include <cstdlib>

using namespace kelp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniDocument doc = IniDocument::parse(bytes);

    for (const settings::KeyDef &def : settings::keyTable()) {
        const auto value = doc.value(def.section, settings::keyName(def.key, 0));
        if (!value)
            continue;
        (void)inivalue::parseInt(*value);
        (void)inivalue::parseBool(*value);
        (void)inivalue::parseRealHex(*value);
        (void)inivalue::parseRealText(*value);
    }

    const QByteArray written = doc.toBytes();
    if (IniDocument::parse(written).toBytes() != written)
        std::abort();

    // A value written into a read file reads back as itself, less blanks at its ends
    // (reading trims) and with line breaks made blanks.
    QByteArray value = bytes.first(qMin<qsizetype>(bytes.size(), 64)).toByteArray();
    doc.setValue("General", "Backup", value);
    value.replace('\r', ' ').replace('\n', ' ');
    const auto back = IniDocument::parse(doc.toBytes()).value("general", "BACKUP");
    if (!back)
        std::abort();
    const qsizetype at = value.indexOf(*back);
    if (at < 0)
        std::abort();
    for (qsizetype i = 0; i < value.size(); ++i) {
        const bool outside = i < at || i >= at + back->size();
        if (outside && static_cast<unsigned char>(value[i]) > 0x20)
            std::abort();
    }
    return 0;
}

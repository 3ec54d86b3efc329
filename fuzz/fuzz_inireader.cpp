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

    // A value written into a read file reads back as itself, less the blanks at its
    // ends (reading trims) and with line breaks made blanks.
    QByteArray value = bytes.first(qMin<qsizetype>(bytes.size(), 64)).toByteArray();
    doc.setValue("General", "Backup", value);
    value.replace('\r', ' ').replace('\n', ' ');
    qsizetype b = 0, e = value.size();
    while (b < e && static_cast<unsigned char>(value[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(value[e - 1]) <= 0x20)
        --e;
    if (IniDocument::parse(doc.toBytes()).value("general", "BACKUP") != value.mid(b, e - b))
        std::abort();
    return 0;
}

// Arbitrary text as a KeyBind value: the parser must neither crash nor hang, and a
// shortcut it accepts must print to a text that parses back to the same shortcut.
#include "core/commands/shortcuttext.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace kelp::commands;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Shortcut parsed = parseShortcutText(text);
    if (parsed.isEmpty())
        return 0;
    const QString printed = shortcutText(parsed);
    if (printed.isEmpty() || !(parseShortcutText(printed) == parsed))
        std::abort();
    (void)toKeySequence(parsed);
    return 0;
}

/*
 * Example: abc//=note\par is appended as abc\par, while //=note\par stays whole.
 */
#include "core/export/cutmarker.h"

namespace kelp {

void appendCutLine(QByteArray &out, QByteArrayView line)
{
    if (line.endsWith("\\par")) {
        const qsizetype at = line.indexOf("//=");
        if (at > 0) {
            out.append(line.first(at)).append("\\par");
            return;
        }
    }
    out.append(line);
}

} // namespace kelp

#include "core/system/fontsubstitutions.h"

#include <QFont>
#include <QStringList>

namespace kelp {

void installFontSubstitutions()
{
    struct Pair
    {
        const char *windowsFace;
        const char *ipaFace;
    };
    // Fixed-pitch gothic and mincho faces map to IPAGothic / IPAMincho, the proportional
    // ("Ｐ") ones and MS UI Gothic to IPAPGothic / IPAPMincho.
    static const Pair pairs[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"MS Gothic", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"MS PGothic", "IPAPGothic"},
        {"MS UI Gothic", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"MS Mincho", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"MS PMincho", "IPAPMincho"},
        {"メイリオ", "IPAPGothic"},
        {"Meiryo", "IPAPGothic"},
        {"Meiryo UI", "IPAPGothic"},
    };
    for (const Pair &p : pairs)
        QFont::insertSubstitutions(QString::fromUtf8(p.windowsFace),
            {QString::fromUtf8(p.ipaFace), QStringLiteral("Noto Sans CJK JP")});
}

} // namespace kelp

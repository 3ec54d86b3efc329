#include "core/settings/settingranges.h"

namespace kelp::settings {

std::optional<SaneRange> saneRange(Key key)
{
    switch (key) {
    case Key::Editor_FontSize:
    case Key::UserFonts_Size:
        return SaneRange {0, 1638}; // 0 is an empty value; 1638 the largest rich text size
    case Key::Editor_FontStyle:
    case Key::UserFonts_Styles:
        return SaneRange {0, 15}; // the four style bits
    case Key::Tree_Indent:
        return SaneRange {0, 200}; // pixels per level
    case Key::PrnEtc_CPage:
    case Key::PrnEtc_CStage:
        return SaneRange {-100000, 100000};
    case Key::PrnEtc_Top:
    case Key::PrnEtc_Left:
    case Key::PrnEtc_Right:
    case Key::PrnEtc_Bottom:
        return SaneRange {0, 40}; // inches, beyond any paper
    case Key::Form_LeftMargin:
    case Key::Form_RightMargin:
        return SaneRange {0, 21}; // centimetres on the ruler's page width
    case Key::PreviewForm_Width:
    case Key::PreviewForm_Height:
        return SaneRange {100, 16384};
    default:
        return std::nullopt;
    }
}

} // namespace kelp::settings

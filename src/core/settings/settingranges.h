#pragma once

#include "core/settings/settingskeys.h"

#include <optional>

namespace kelp::settings {

// The values a numeric setting may take once it is applied. Kelpwood.ini is edited by
// hand and by other programs; an indent of 2147483647 or an infinite margin would make
// the tree or the ruler draw for minutes, so values outside are brought to the nearest
// end when read. The file keeps what it holds. Keys without a range (colours, whose
// negative values name system colours, and the text keys) have none.
struct SaneRange
{
    double low;
    double high;
};

std::optional<SaneRange> saneRange(Key key);

} // namespace kelp::settings

#pragma once

namespace kelp {

// Pages and settings keep Windows face names verbatim ("ＭＳ ゴシック", "ＭＳ 明朝", ...).
// For display and printing they are mapped to the metric-compatible IPA fonts; the names
// written to files never change. Call once after the application object exists.
void installFontSubstitutions();

} // namespace kelp

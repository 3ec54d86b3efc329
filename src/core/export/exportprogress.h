#pragma once

#include <QtGlobal>

#include <functional>

namespace kelp {

// Called as a long export or assembly goes on: done of total steps (nodes). Returning
// false cancels the work; nothing is written then.
using ExportProgress = std::function<bool(qint64 done, qint64 total)>;

} // namespace kelp

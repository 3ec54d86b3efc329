#pragma once

#include <QtGlobal>

namespace kelp {

// About how many more bytes this process can allocate: the smaller of the memory the
// system reports available and what the address-space limit (ulimit -v) leaves. Readers
// use it to refuse input that would expand past it, with a message, instead of running
// out of memory half way.
qsizetype availableMemoryBytes();

} // namespace kelp

#pragma once

#include <QString>

namespace kelp {

// The reason for a failed file operation in words the user reads: the common causes of a
// failed save in Japanese, anything rarer in the system's own text. errno values are
// kept rather than Qt's error strings because Qt reports a short write on a full disk as
// an unknown error.
QString systemErrorText(int errorNumber);

// The text shown when an operation ran out of memory.
QString outOfMemoryText();

} // namespace kelp

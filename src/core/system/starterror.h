#pragma once

#include <QString>

namespace kelp {

// The texts shown when a new copy of the program cannot be started, by the error number
// of the Windows program loader the table was written for. Numbers without a text of
// their own give "未定義のエラー".
QString startErrorText(int errorNumber);

// The row of that table a POSIX errno from starting a process belongs to, so the message
// describes the Linux failure as closely as the table allows: a missing program is 2, a
// missing folder on the way 3, a refused permission 5, no memory 8, a file that is no
// executable 11, a missing or broken shared library 20; anything else falls to -1, which
// has no text of its own.
int startErrorNumber(int posixErrno);

} // namespace kelp

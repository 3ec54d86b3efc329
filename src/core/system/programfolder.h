#pragma once

#include <QString>

namespace kelp {

// The folder that holds the program's own files: the ini files, the HTML templates and
// the plug-in folder. KELPWOOD_HOME names it when set (tests and portable set-ups use
// it); otherwise it is the executable's folder when that is writable, as on Windows
// where everything lives beside the program; otherwise, as for a system-wide install,
// $XDG_CONFIG_HOME/Kelpwood (default ~/.config/Kelpwood).
class ProgramFolder
{
public:
    // The folder, created when it does not exist yet. Creation failures are not
    // reported here: the files in it then simply cannot be written.
    static QString path();

    // The path of Kelpwood.ini in the program folder.
    static QString settingsFile();

    // The choice itself, from its inputs, for the tests: kelpwoodHome and xdgConfigHome
    // as the environment gives them (empty when unset), exeDir the executable's folder.
    static QString choose(const QString &kelpwoodHome, const QString &exeDir,
        const QString &xdgConfigHome, const QString &homeDir);
};

} // namespace kelp

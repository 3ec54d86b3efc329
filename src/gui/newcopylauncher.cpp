/*
 * Starts a detached copy of the program with the document path and "aa" as its arguments. Before
 * starting, it checks the program file itself. A failure is turned into a POSIX error number and
 * then into the message text, which ends with the command line that was tried.
 */
#include "gui/newcopylauncher.h"

#include "core/system/starterror.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstring>

namespace kelp::gui {

NewCopyLauncher::NewCopyLauncher(const QString &program) : m_program(program) { }

QString NewCopyLauncher::commandLine(const QString &documentPath) const
{
    // The command line is only built for the message; the process receives the path and "aa" as
    // separate arguments, not this quoted string.
    return m_program + QStringLiteral(" \"") + documentPath + QStringLiteral("\" aa");
}

int NewCopyLauncher::failureErrno(const QString &qtError) const
{
    // QProcess reports an exec failure only as text; the usual causes are checked on the
    // file itself, the rest recognised by the system's own wording.
    const QFileInfo program(m_program);
    // A missing program inside an existing folder gives ENOENT; a missing folder gives ENOTDIR.
    if (!program.exists())
        return program.absoluteDir().exists() ? ENOENT : ENOTDIR;
    // A directory, or a file that cannot be executed, gives EACCES.
    if (!program.isFile() || !program.isExecutable())
        return EACCES;
    for (int e :
        {ENOENT, ENOTDIR, EACCES, EPERM, ENOMEM, EAGAIN, E2BIG, ENOEXEC, ELIBBAD, ETXTBSY}) {
        if (qtError.contains(QString::fromLocal8Bit(std::strerror(e))))
            return e;
    }
    return 0;
}

bool NewCopyLauncher::start(const QString &documentPath)
{
    m_error.clear();
    // Called with empty text, only the file checks can match, so an obvious cause is reported
    // before any start is tried.
    int error = failureErrno(QString());
    if (error == 0) {
        QProcess process;
        process.setProgram(m_program);
        process.setArguments({documentPath, QStringLiteral("aa")});
        // The started copy does not belong to this process, so it keeps running after `process`
        // goes out of scope.
        if (process.startDetached())
            return true;
        // When neither the file checks nor the system's wording gives a cause, the error stays 0
        // and the message is built from that.
        error = failureErrno(process.errorString());
    }
    m_error = startErrorText(startErrorNumber(error)) + QStringLiteral(" PATH=")
        + commandLine(documentPath);
    return false;
}

} // namespace kelp::gui

#pragma once

#include <QString>

namespace kelp::gui {

// Starts another copy of the program on a document, as the second recent-files list
// does: the path as the first argument and "aa" as the second, which places the new
// window at the top left. The new copy runs on its own (and refuses to start when a copy
// already edits that document).
class NewCopyLauncher
{
public:
    explicit NewCopyLauncher(const QString &program);

    // True when the copy started; otherwise errorMessage() holds the text to show: the
    // reason, " PATH=" and the command line that was tried.
    bool start(const QString &documentPath);
    QString errorMessage() const { return m_error; }
    QString commandLine(const QString &documentPath) const;

private:
    // The POSIX reason a start failed or would fail, 0 when none is known.
    int failureErrno(const QString &qtError) const;

    QString m_program;
    QString m_error;
};

} // namespace kelp::gui

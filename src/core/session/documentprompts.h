#pragma once

#include <QString>

namespace kelp {

// The decisions that reading files needs from the user or from the settings. The window
// answers with message boxes and the settings store, kelptool with its flags, tests with
// scripted answers.
class DocumentPrompts
{
public:
    virtual ~DocumentPrompts() = default;

    // The RestoreTree setting, read at the moment a document is read.
    virtual bool restoreTree() = 0;
    // A document could not be read (reason says why, for logs): import it as text
    // instead? The question to show is messages::readAsTextQuestion(path).
    virtual bool askReadAsText(const QString &path, const QString &reason) = 0;
    // The file to open does not exist; the text to show is messages::fileNotFound().
    virtual void warnFileNotFound(const QString &path) = 0;
    // The file was read but seems cut short; the text to show is
    // messages::incompleteFile(file name of path).
    virtual void warnIncompleteFile(const QString &path) = 0;
    // An imported file had headings with characters Shift-JIS cannot hold, now "?"; the
    // text to show is messages::captionsReplaced().
    virtual void noteCaptionsReplaced() { }
};

} // namespace kelp

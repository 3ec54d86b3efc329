#pragma once

#include "core/session/documentprompts.h"

#include <QString>

namespace kelptool {

// kelptool answers the reading questions with its command-line flags.
class ToolPrompts : public kelp::DocumentPrompts
{
public:
    bool restoreTreeFlag = false;
    bool readAsTextOnFailure = false;

    bool restoreTree() override { return restoreTreeFlag; }
    bool askReadAsText(const QString &path, const QString &reason) override;
    void warnFileNotFound(const QString &path) override;
    void warnIncompleteFile(const QString &path) override;
};

} // namespace kelptool

#pragma once

#include "gui/prompter.h"

#include <cstdio>

namespace kelp::gui {

// Answers every prompt without a window: the text goes to a stream (standard error) and
// the answer is the one that changes nothing: OK for a notice, No or Cancel for a
// question, no file for a file dialog. For runs without anyone at the screen (scripts,
// the tests that start the program), chosen by KELPWOOD_PROMPTS=stderr.
class StreamPrompter final : public Prompter
{
public:
    explicit StreamPrompter(std::FILE *stream = stderr) : m_stream(stream) { }

    Answer message(QWidget *parent, const QString &text, Buttons buttons, Icon icon,
        const QString &title = QString()) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
        const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &proposal,
        const QString &filter) override;

    // Installs a stream prompter for the rest of the program when the environment asks for
    // one; true when it did.
    static bool installFromEnvironment();

private:
    void print(const QString &text);

    std::FILE *m_stream;
};

} // namespace kelp::gui

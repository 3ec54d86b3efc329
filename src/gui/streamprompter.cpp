/*
 * Writes each prompt's text as one prefixed line on the stream and returns a fixed answer at once
 * instead of waiting for a user; installFromEnvironment puts one process-wide instance in place of
 * the usual prompter when the environment variable asks for it.
 */
#include "gui/streamprompter.h"

#include <QByteArray>

namespace kelp::gui {

void StreamPrompter::print(const QString &text)
{
    const QByteArray line = "kelpwood: " + text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), m_stream);
    // Flushed at once so the line is out even if the program ends right after the prompt.
    std::fflush(m_stream);
}

Prompter::Answer StreamPrompter::message(
    QWidget *, const QString &text, Buttons buttons, Icon, const QString &)
{
    print(text);
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        break;
    }
    return Answer::Cancel;
}

QString StreamPrompter::openFileName(QWidget *, const QString &, const QString &, const QString &)
{
    print(QStringLiteral("(open dialog cancelled)"));
    return {};
}

QString StreamPrompter::saveFileName(
    QWidget *, const QString &, const QString &proposal, const QString &)
{
    print(QStringLiteral("(save dialog for %1 cancelled)").arg(proposal));
    return {};
}

bool StreamPrompter::installFromEnvironment()
{
    if (qgetenv("KELPWOOD_PROMPTS") != "stderr")
        return false;
    // A function-local static, so the pointer handed to install stays valid for the rest of the
    // program and repeated calls reuse one instance.
    static StreamPrompter prompter;
    Prompter::install(&prompter);
    return true;
}

} // namespace kelp::gui

/*
 * Answers the export's question about an existing file from the policy, or by a prompt on standard
 * error. m_lastReplaced links the calls: a Yes answer stores the name, Saved clears it, and
 * meeting it again in between cancels the export.
 */
#include "cli/CCsvExportAnswers.h"

#include "cli/CTerminalProgress.h"
#include "cli/CliText.h"
#include "platform/StringTable.h"

#include <cstdio>
#include <unistd.h>

ICsvExportHost::Answer CCsvExportAnswers::AskExistingFile(std::string& name)
{
    const std::string caption = LoadText("dlg.3096.caption");
    if (m_policy == CTerminalMessages::Policy::Yes) {
        // Offered again before anything was saved: that file could not be
        // replaced (the export has said why); asking on would only repeat it.
        if (name == m_lastReplaced) {
            m_cancelled = true;
            return answerCancel;
        }
        m_lastReplaced = name;
        return answerSave;
    }
    // Asking without a terminal counts as No, so an unattended run doesn't wait for an answer.
    if (m_policy == CTerminalMessages::Policy::No ||
        (m_policy == CTerminalMessages::Policy::Ask && !m_interactive)) {
        Note(CliText("cli.csv.skipped", caption.c_str(), name.c_str()));
        return answerSkip;
    }
    CTerminalProgress::BreakLine();
    std::fprintf(stderr, "vx380cli: %s: %s\n%s [%s] ", caption.c_str(), name.c_str(), LoadText("dlg.3096.name"),
                 name.c_str());
    std::fflush(stderr);
    std::string line;
    if (!ReadAnswerLine(line)) {
        std::fprintf(stderr, "\n");
        m_cancelled = true;
        return answerCancel;
    }
    // Piped input isn't echoed, so the answer is printed to complete the prompt line.
    if (!::isatty(STDIN_FILENO))
        std::fprintf(stderr, "%s\n", line.c_str());
    if (line == "-")
        return answerSkip;
    // The new name goes back through the reference; an empty line keeps the old one.
    if (!line.empty())
        name = line;
    return answerSave;
}

void CCsvExportAnswers::Saved(const std::string& name, bool replaced)
{
    // After a save, the same name coming up again is a new question and not a failed replacement.
    m_lastReplaced.clear();
    // Only a file really replaced is reported so.
    if (replaced)
        Note(CliText("cli.csv.replaced", LoadText("dlg.3096.caption"), name.c_str()));
}

void CCsvExportAnswers::Beep()
{
    if (::isatty(STDERR_FILENO)) {
        std::fputs("\a", stderr);
        std::fflush(stderr);
    }
}

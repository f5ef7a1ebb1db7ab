#pragma once
// The answers of a CSV export on the command line when a file of that name
// exists already: replace it (--overwrite yes), skip it (--overwrite no,
// and without a terminal to ask), or ask on the terminal with the
// program's dialog texts: Enter keeps the name, another name saves under
// it, "-" skips, the end of the input or Ctrl+C ends the export.

#include "cli/CTerminalMessages.h"
#include "csv/CsvExport.h"

class CCsvExportAnswers : public ICsvExportHost {
public:
    CCsvExportAnswers(CTerminalMessages::Policy policy, bool interactive)
        : m_policy(policy), m_interactive(interactive)
    {
    }

    Answer AskExistingFile(std::string& name) override;
    void Beep() override;
    void Saved(const std::string& name, bool replaced) override;

    bool Cancelled() const { return m_cancelled; }

private:
    CTerminalMessages::Policy m_policy;
    bool m_interactive;
    bool m_cancelled = false;
    std::string m_lastReplaced;
};

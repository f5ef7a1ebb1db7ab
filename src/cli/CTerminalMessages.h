#pragma once
// The program's messages on a terminal: errors and information go to
// stderr as one line each ("vx380cli: " and the text, its lines joined);
// questions are answered by the command's policy or read from standard
// input. The overwrite question of a send (6101) follows --overwrite; any
// other question is asked when standard input is a terminal and otherwise
// answered with the careful choice (No / Cancel), which is said on stderr.

#include "platform/Messages.h"
#include "platform/ModelLineTypes.h"

#include <string>

class CTerminalMessages : public CScopedMessageHandler {
public:
    enum class Policy { Ask, Yes, No };

    CTerminalMessages();
    ~CTerminalMessages() override;

    int Show(MessageKind kind, long id, const std::string& text, int buttons) override;

    // The handler of this run (null before main installs it).
    static CTerminalMessages* Current();

    void SetOverwritePolicy(Policy policy) { m_overwrite = policy; }
    // The line (B, C) of item names in the overwrite question, which are
    // printed as Unicode look-alikes.
    void SetNameFamily(ItemFamily family) { m_nameFamily = family; }
    // Whether an overwrite question was answered with Cancel (the send
    // then stops without an error of its own).
    bool OverwriteCancelled() const { return m_overwriteCancelled; }
    // Whether standard input counts as a terminal for other questions
    // (tests and scripts may pipe answers in through --overwrite ask only).
    void SetInteractive(bool interactive) { m_interactive = interactive; }

    // The message's lines trimmed (blanks and no-break spaces) and joined
    // into one line.
    static std::string OneLine(const std::string& text);

private:
    int Ask(const std::string& text, int buttons);
    std::string ShowNames(long id, const std::string& text) const;

    Policy m_overwrite = Policy::Ask;
    bool m_interactive;
    bool m_overwriteCancelled = false;
    ItemFamily m_nameFamily = ItemFamily::C;
};

// Prints "vx380cli: <text>" on stderr (clearing a progress bar first) as
// the reason of a failure.
void PrintReason(const std::string& text);
// One line from standard input without its line end; false at the end of
// the input or when Ctrl+C came.
bool ReadAnswerLine(std::string& line);
// The same for a remark that is no failure.
void Note(const std::string& text);
// Whether a reason has been printed (an error or information message
// counts): a failing command then needs no reason of its own.
bool ReasonShown();
void ResetReasonShown();

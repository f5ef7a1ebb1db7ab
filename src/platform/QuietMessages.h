#pragma once
// Swallows the messages of work nobody is watching (a check, a trial
// conversion, a benchmark, a fuzz run) for its lifetime: nothing is shown,
// every question gets the same kind of answer, and what was swallowed is
// counted.

#include "platform/Messages.h"

#include <string>

class CQuietMessages : public CScopedMessageHandler {
public:
    enum class Answer {
        Yes,     // OK or Yes, as if nobody had installed a handler
        No,      // OK to a plain message, No to any question
        Careful, // Cancel where it is offered, else No, else OK
    };

    explicit CQuietMessages(Answer answer) : m_answer(answer) {}

    int Show(MessageKind, long id, const std::string&, int buttons) override
    {
        ++m_count;
        m_lastId = id;
        switch (m_answer) {
        case Answer::Yes:
            return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
        case Answer::No:
            return buttons == MB_OK ? IDOK : IDNO;
        case Answer::Careful:
            break;
        }
        if (buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL)
            return IDCANCEL;
        return buttons == MB_YESNO ? IDNO : IDOK;
    }

    // How many messages came, and the id of the last one (0 for none).
    int Count() const { return m_count; }
    long LastId() const { return m_lastId; }

private:
    Answer m_answer;
    int m_count = 0;
    long m_lastId = 0;
};

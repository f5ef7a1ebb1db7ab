#pragma once
// Swallows the messages of work the user did not ask for (a check, a trial
// conversion) for its lifetime: errors answer OK, questions No.

#include "platform/Messages.h"

class CSilentMessages : public IMessageHandler {
public:
    CSilentMessages() : m_previous(SetMessageHandler(this)) {}
    ~CSilentMessages() override { SetMessageHandler(m_previous); }
    CSilentMessages(const CSilentMessages&) = delete;
    CSilentMessages& operator=(const CSilentMessages&) = delete;
    int Show(MessageKind, long, const std::string&, int buttons) override
    {
        return buttons == MB_OK ? IDOK : IDNO;
    }

private:
    IMessageHandler* m_previous;
};

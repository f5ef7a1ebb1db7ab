#pragma once
// Message boxes of the desktop program: the message routines of the core
// end here. Title is the program title, buttons carry Czech texts.

#include "platform/Messages.h"

class QWidget;

class CQtMessageHandler : public IMessageHandler {
public:
    int Show(MessageKind kind, long id, const std::string& text, int buttons) override;
};

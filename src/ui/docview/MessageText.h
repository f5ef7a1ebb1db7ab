#pragma once
// Shows an already made text through the installed message handler (for
// texts that are not printf formats, such as the save prompt with its %1).

#include "platform/Messages.h"

#include <QString>

int ShowMessageText(MessageKind kind, long id, const QString& text, int buttons);

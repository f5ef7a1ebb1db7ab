#pragma once
// A message handler for the fuzz targets: every message is dropped and
// answered OK, so nothing is printed and nothing waits for a user.
#include "platform/Messages.h"

struct CQuietMessages : IMessageHandler {
    int Show(MessageKind, long, const std::string&, int) override { return IDOK; }
};

inline void InstallQuietMessages()
{
    static CQuietMessages quiet;
    SetMessageHandler(&quiet);
}

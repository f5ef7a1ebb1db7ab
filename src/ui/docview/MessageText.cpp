#include "ui/docview/MessageText.h"

#include <cstdio>

int ShowMessageText(MessageKind kind, long id, const QString& text, int buttons)
{
    std::string bytes = text.toStdString();
    if (IMessageHandler* handler = GetMessageHandler())
        return handler->Show(kind, id, bytes, buttons);
    std::fprintf(stderr, "%s\n", bytes.c_str());
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}

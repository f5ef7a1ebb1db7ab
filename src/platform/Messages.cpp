#include "platform/Messages.h"

#include "platform/StringTable.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>

namespace {

IMessageHandler* g_handler = nullptr;

constexpr size_t kMaxMessage = 1024;

std::string FormatV(long id, va_list args)
{
    char buffer[kMaxMessage + 1];
    const char* format = LoadString(id);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0)
        return format;
    return std::string(buffer, std::min<size_t>(static_cast<size_t>(n), kMaxMessage));
}

int Deliver(MessageKind kind, long id, const std::string& text, int buttons)
{
    if (g_handler)
        return g_handler->Show(kind, id, text, buttons);
    std::fprintf(stderr, "%s\n", text.c_str());
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}

} // namespace

IMessageHandler* SetMessageHandler(IMessageHandler* handler)
{
    IMessageHandler* old = g_handler;
    g_handler = handler;
    return old;
}

IMessageHandler* GetMessageHandler()
{
    return g_handler;
}

int ShowError(long id, ...)
{
    va_list args;
    va_start(args, id);
    std::string text = FormatV(id, args);
    va_end(args);
    return Deliver(MessageKind::Error, id, text, MB_OK);
}

int AskQuestion(long id, int buttons, ...)
{
    va_list args;
    va_start(args, buttons);
    std::string text = FormatV(id, args);
    va_end(args);
    return Deliver(MessageKind::Question, id, text, buttons);
}

int ShowInfo(long id, int buttons, ...)
{
    va_list args;
    va_start(args, buttons);
    std::string text = FormatV(id, args);
    va_end(args);
    return Deliver(MessageKind::Info, id, text, buttons);
}

std::string FormatMessage(long id, ...)
{
    va_list args;
    va_start(args, id);
    std::string text = FormatV(id, args);
    va_end(args);
    return text;
}

#include "platform/Messages.h"

#include "platform/StringTable.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>

namespace {

IMessageHandler* g_handler = nullptr;

constexpr size_t kMaxMessage = 1024;

// Cuts the text to the limit, before a character whose bytes would not all
// fit: a message box would show half a Czech letter as a replacement sign.
size_t CutLength(const char* text, size_t length)
{
    if (length <= kMaxMessage)
        return length;
    size_t cut = kMaxMessage;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

std::string FormatV(long id, va_list args)
{
    // A few bytes beyond the limit, so a cut can tell whether it falls
    // inside a UTF-8 character.
    char buffer[kMaxMessage + 8];
    const char* format = LoadString(id);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0)
        return format;
    size_t length = std::min<size_t>(static_cast<size_t>(n), kMaxMessage + 1);
    return std::string(buffer, CutLength(buffer, length));
}

} // namespace

int DeliverMessage(MessageKind kind, long id, const std::string& text, int buttons)
{
    if (g_handler)
        return g_handler->Show(kind, id, text, buttons);
    std::fprintf(stderr, "%s\n", text.c_str());
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}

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
    return DeliverMessage(MessageKind::Error, id, text, MB_OK);
}

int ShowErrorWith(const std::string& more, long id, ...)
{
    va_list args;
    va_start(args, id);
    std::string text = FormatV(id, args);
    va_end(args);
    if (!more.empty()) {
        text += '\n';
        text += more;
        // The addition may name a long path; the whole stays within the limit.
        text.resize(CutLength(text.c_str(), text.size()));
    }
    return DeliverMessage(MessageKind::Error, id, text, MB_OK);
}

int AskQuestion(long id, int buttons, ...)
{
    va_list args;
    va_start(args, buttons);
    std::string text = FormatV(id, args);
    va_end(args);
    return DeliverMessage(MessageKind::Question, id, text, buttons);
}

int ShowInfo(long id, int buttons, ...)
{
    va_list args;
    va_start(args, buttons);
    std::string text = FormatV(id, args);
    va_end(args);
    return DeliverMessage(MessageKind::Info, id, text, buttons);
}

std::string FormatMessage(long id, ...)
{
    va_list args;
    va_start(args, id);
    std::string text = FormatV(id, args);
    va_end(args);
    return text;
}

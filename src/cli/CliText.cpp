#include "cli/CliText.h"

#include "platform/StringTable.h"

#include <cstdarg>
#include <cstdio>

std::string CliText(const char* key, ...)
{
    const char* format = LoadText(key);
    va_list args;
    va_start(args, key);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}

std::string CountKey(const char* base, long count)
{
    return std::string(base) + (count == 1 ? ".1" : count >= 2 && count <= 4 ? ".2" : ".5");
}

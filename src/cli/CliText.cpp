/*
 * Wraps the string table's formatter for variadic calls and picks plural keys.
 */
#include "cli/CliText.h"

#include "platform/StringTable.h"

#include <cstdarg>

std::string CliText(const char* key, ...)
{
    va_list args;
    va_start(args, key);
    std::string text = FormatTextV(key, args);
    va_end(args);
    return text;
}

std::string CountKey(const char* base, long count)
{
    // 3 gives ".2"; 0 and 12 give ".5".
    return std::string(base) + (count == 1 ? ".1" : count >= 2 && count <= 4 ? ".2" : ".5");
}

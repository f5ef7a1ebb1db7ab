#pragma once
// The printf conversions of a text in order ("%-8s", "%ld", "%%" ...). A
// translation is formatted with the arguments of the reference text, so
// both must give the same list. A '%' that starts no conversion counts as
// itself with the flags and digits after it ("&100%" gives "%", the
// placeholder "%1" gives "%1"), so such texts must match too.
// Header only: the string table generator uses it at build time.

#include <cstring>
#include <string>
#include <vector>

inline std::vector<std::string> FormatConversions(const char* text)
{
    std::vector<std::string> out;
    for (const char* p = text; *p; ++p) {
        if (*p != '%')
            continue;
        const char* start = p++;
        if (*p == '%') {
            out.emplace_back("%%");
            continue;
        }
        while (*p && std::strchr("-+ #0'", *p))
            ++p;
        while (*p == '*' || (*p >= '0' && *p <= '9'))
            ++p;
        if (*p == '.') {
            ++p;
            while (*p == '*' || (*p >= '0' && *p <= '9'))
                ++p;
        }
        while (*p && std::strchr("hlLqjzt", *p))
            ++p;
        if (*p && std::strchr("diouxXeEfFgGaAcspn", *p)) {
            out.emplace_back(start, p + 1);
            continue;
        }
        out.emplace_back(start, p);
        --p; // the character after it is text again
    }
    return out;
}

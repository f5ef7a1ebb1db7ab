#include "platform/StringTable.h"

#include <algorithm>
#include <cstring>

// Both tables are generated sorted by key.

const char* LoadString(long id)
{
    const StringTableEntry* begin = g_numberedStrings;
    const StringTableEntry* end = g_numberedStrings + g_numberedStringCount;
    auto it = std::lower_bound(begin, end, id,
                               [](const StringTableEntry& e, long v) { return e.id < v; });
    return (it != end && it->id == id) ? it->text : "";
}

bool HasString(long id)
{
    const StringTableEntry* begin = g_numberedStrings;
    const StringTableEntry* end = g_numberedStrings + g_numberedStringCount;
    auto it = std::lower_bound(begin, end, id,
                               [](const StringTableEntry& e, long v) { return e.id < v; });
    return it != end && it->id == id;
}

const char* LoadText(const char* key)
{
    if (!key)
        return "";
    const NamedStringEntry* begin = g_namedStrings;
    const NamedStringEntry* end = g_namedStrings + g_namedStringCount;
    auto it = std::lower_bound(begin, end, key, [](const NamedStringEntry& e, const char* k) {
        return std::strcmp(e.key, k) < 0;
    });
    return (it != end && std::strcmp(it->key, key) == 0) ? it->text : "";
}

/*
 * Finds texts by number or by key with a binary search in constant tables, one pair for each
 * language. The routines without a language argument use the one last set with SetLanguage. A
 * missing text comes back as an empty string, not null, so the result can go straight to
 * printf-style formatting; HasString tells a missing number from an empty text. The pointers lead
 * into the tables and must not be freed.
 */
#include "platform/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct Table {
    const StringTableEntry* numbered;
    unsigned numberedCount;
    const NamedStringEntry* named;
    unsigned namedCount;
};

// In the order of Language; the generator sorts each table by key.
const Table kTables[] = {
    {g_numberedStrings, g_numberedStringCount, g_namedStrings, g_namedStringCount},
    {g_numberedStringsEnglish, g_numberedStringCountEnglish, g_namedStringsEnglish,
     g_namedStringCountEnglish},
};

Language g_language = Language::czech;

const Table& TableOf(Language language)
{
    // Any value other than english gets the first table.
    return kTables[language == Language::english ? 1 : 0];
}

const StringTableEntry* FindNumbered(const Table& table, long id)
{
    const StringTableEntry* end = table.numbered + table.numberedCount;
    // Gives the first entry not below id, which may be another one: with ids 10 and 20, a search
    // for 15 stops at 20. Hence the comparison below, after the check for the end.
    auto it = std::lower_bound(table.numbered, end, id,
                               [](const StringTableEntry& e, long v) { return e.id < v; });
    return (it != end && it->id == id) ? it : nullptr;
}

const NamedStringEntry* FindNamed(const Table& table, const char* key)
{
    if (!key)
        return nullptr;
    const NamedStringEntry* end = table.named + table.namedCount;
    // The keys must be sorted in strcmp's byte order, or the search misses entries.
    auto it = std::lower_bound(table.named, end, key, [](const NamedStringEntry& e, const char* k) {
        return std::strcmp(e.key, k) < 0;
    });
    return (it != end && std::strcmp(it->key, key) == 0) ? it : nullptr;
}

} // namespace

void SetLanguage(Language language)
{
    g_language = language;
}

Language CurrentLanguage()
{
    return g_language;
}

const char* LoadStringIn(Language language, long id)
{
    const StringTableEntry* e = FindNumbered(TableOf(language), id);
    return e ? e->text : "";
}

const char* LoadTextIn(Language language, const char* key)
{
    const NamedStringEntry* e = FindNamed(TableOf(language), key);
    return e ? e->text : "";
}

const char* LoadString(long id)
{
    return LoadStringIn(g_language, id);
}

bool HasString(long id)
{
    return FindNumbered(TableOf(g_language), id) != nullptr;
}

const char* LoadText(const char* key)
{
    return LoadTextIn(g_language, key);
}

std::string FormatTextV(const char* key, va_list args)
{
    const char* format = LoadText(key);
    va_list again;
    // The first vsnprintf only measures and uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text;
    if (length > 0) {
        // One byte more for the terminating zero, cut off afterwards: 5 characters take 6 bytes
        // for a moment. A length of 0 or an error leaves the text empty.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}

std::string FormatText(const char* key, ...)
{
    va_list args;
    va_start(args, key);
    std::string text = FormatTextV(key, args);
    va_end(args);
    return text;
}

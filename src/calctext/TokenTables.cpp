/*
 * Answers look-ups in the token name tables, passing each line value through ExplicitLineOf first,
 * so that a line without a table yields zero, null or false and no table is read.
 */
#include "calctext/TokenTables.h"

#include "calctext/ModelLine.h"

int GetTokenPageCount(int line)
{
    switch (ExplicitLineOf(line)) {
    case kLineFamilyB:
        return 3;
    case kLineFamilyC:
        return 4;
    default:
        return 0;
    }
}

const char* const* GetTokenTable(int line, bool display)
{
    switch (ExplicitLineOf(line)) {
    case kLineFamilyB:
        return display ? g_displayNames4 : g_escapeNames4;
    case kLineFamilyC:
        return display ? g_displayNames5 : g_escapeNames5;
    default:
        return nullptr;
    }
}

const char* GetTokenName(int line, bool display, int page, int code)
{
    const char* const* table = GetTokenTable(line, display);
    // The page limit depends on the line: page 3 exists for kLineFamilyC only. Page 2 with code
    // 0x10 is entry 528.
    if (!table || page < 0 || page >= GetTokenPageCount(line) || code < 0 || code > 0xFF)
        return nullptr;
    return table[page * 256 + code];
}

namespace {

struct DisplayBytes {
    bool used[256] = {};
    explicit DisplayBytes(int line)
    {
        const char* const* table = GetTokenTable(line, true);
        // A null table ends the loop before its first read.
        for (int i = 0; table && i < GetTokenPageCount(line) * 256; ++i)
            for (const char* p = table[i]; *p; ++p)
                used[static_cast<uint8_t>(*p)] = true;
    }
};

} // namespace

bool IsInDisplayName(uint8_t byte, int line)
{
    // Both sets are filled on the first call, whatever its line; later calls only read a flag.
    static const DisplayBytes bytes4(kLineFamilyB), bytes5(kLineFamilyC);
    switch (ExplicitLineOf(line)) {
    case kLineFamilyB:
        return bytes4.used[byte];
    case kLineFamilyC:
        return bytes5.used[byte];
    default:
        return false;
    }
}

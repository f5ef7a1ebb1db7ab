#include "calctext/TokenIndex.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenTables.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// One sorted index: (page, code) pairs ordered by their names as unsigned
// bytes, a name before every longer name it is a prefix of.
struct TokenIndex {
    std::vector<uint16_t> entries;  // page * 256 + code
    int longest = 0;
};

struct IndexSet {
    bool built = false;
    TokenIndex index[2][2];  // [line 4/5][escape/display]
};

IndexSet g_indexes;

int CompareBytes(const unsigned char* a, size_t alen, const unsigned char* b, size_t blen)
{
    int c = std::memcmp(a, b, std::min(alen, blen));
    if (c != 0)
        return c;
    return alen < blen ? -1 : (alen > blen ? 1 : 0);
}

void BuildOne(TokenIndex& idx, const char* const* table, int count)
{
    idx.entries.resize(static_cast<size_t>(count));
    idx.longest = 0;
    for (int i = 0; i < count; ++i) {
        idx.entries[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
        idx.longest = std::max(idx.longest, static_cast<int>(std::strlen(table[i])));
    }
    std::sort(idx.entries.begin(), idx.entries.end(), [table](uint16_t a, uint16_t b) {
        const auto* na = reinterpret_cast<const unsigned char*>(table[a]);
        const auto* nb = reinterpret_cast<const unsigned char*>(table[b]);
        return CompareBytes(na, std::strlen(table[a]), nb, std::strlen(table[b])) < 0;
    });
}

TokenIndex* IndexFor(int line, bool display)
{
    int explicitLine = ExplicitLineOf(line);
    if (explicitLine == 0)
        return nullptr;
    if (!g_indexes.built && !BuildTokenIndexes())
        return nullptr;
    return &g_indexes.index[explicitLine == kLineFamilyB ? 0 : 1][display ? 1 : 0];
}

}  // namespace

bool BuildTokenIndexes()
{
    if (g_indexes.built)
        return true;
    BuildOne(g_indexes.index[0][0], g_escapeNames4, kTokenCount4);
    BuildOne(g_indexes.index[0][1], g_displayNames4, kTokenCount4);
    BuildOne(g_indexes.index[1][0], g_escapeNames5, kTokenCount5);
    BuildOne(g_indexes.index[1][1], g_displayNames5, kTokenCount5);
    g_indexes.built = true;
    return true;
}

void FreeTokenIndexes()
{
    g_indexes = IndexSet();
}

bool TokenIndexesBuilt()
{
    return g_indexes.built;
}

int LongestTokenName(int line, bool display)
{
    TokenIndex* idx = IndexFor(line, display);
    return idx ? idx->longest : 0;
}

bool FindTokenName(int line, bool display, const char* text, int length, int& page, int& code)
{
    TokenIndex* idx = IndexFor(line, display);
    const char* const* table = GetTokenTable(line, display);
    if (!idx || !table || !text || length <= 0 || length > idx->longest)
        return false;
    const auto* key = reinterpret_cast<const unsigned char*>(text);
    size_t keyLength = static_cast<size_t>(length);
    auto it = std::lower_bound(idx->entries.begin(), idx->entries.end(), 0, [&](uint16_t entry, int) {
        const auto* name = reinterpret_cast<const unsigned char*>(table[entry]);
        return CompareBytes(name, std::strlen(table[entry]), key, keyLength) < 0;
    });
    if (it == idx->entries.end())
        return false;
    const char* name = table[*it];
    if (std::strlen(name) != keyLength || std::memcmp(name, text, keyLength) != 0)
        return false;
    // "EOF" is only the name of the end byte; as text it is three letters.
    if (*it == 0xFF)
        return false;
    page = *it >> 8;
    code = *it & 0xFF;
    return true;
}

#include "calctext/TokenIndex.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenTables.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// One sorted index: (page, code) pairs ordered by their names as unsigned
// bytes, a name before every longer name it is a prefix of.
struct TokenIndex {
    std::vector<uint16_t> entries;  // page * 256 + code, sorted by name
    std::vector<uint8_t> lengths;   // name length by page * 256 + code
    int longest = 0;
    // Bit k-1 set: some name of length k begins with these bytes. Keyed by
    // the first byte (names of length 1) and by the first two bytes.
    std::vector<uint16_t> lengthsFrom1;  // 256
    std::vector<uint16_t> lengthsFrom2;  // 65536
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
    idx.lengths.resize(static_cast<size_t>(count));
    idx.longest = 0;
    idx.lengthsFrom1.assign(256, 0);
    idx.lengthsFrom2.assign(65536, 0);
    for (int i = 0; i < count; ++i) {
        const size_t length = std::strlen(table[i]);
        idx.entries[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
        idx.lengths[static_cast<size_t>(i)] = static_cast<uint8_t>(length);
        idx.longest = std::max(idx.longest, static_cast<int>(length));
        const auto* name = reinterpret_cast<const unsigned char*>(table[i]);
        if (length == 1)
            idx.lengthsFrom1[name[0]] |= 1;
        else
            idx.lengthsFrom2[name[0] << 8 | name[1]] |= static_cast<uint16_t>(1u << (length - 1));
    }
    std::sort(idx.entries.begin(), idx.entries.end(), [&idx, table](uint16_t a, uint16_t b) {
        return CompareBytes(reinterpret_cast<const unsigned char*>(table[a]), idx.lengths[a],
                            reinterpret_cast<const unsigned char*>(table[b]), idx.lengths[b]) < 0;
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
    // Without memory the indexes stay absent: text-to-bytes then gives
    // empty output, bytes-to-text does not need them.
    try {
        BuildOne(g_indexes.index[0][0], g_escapeNames4, kTokenCount4);
        BuildOne(g_indexes.index[0][1], g_displayNames4, kTokenCount4);
        BuildOne(g_indexes.index[1][0], g_escapeNames5, kTokenCount5);
        BuildOne(g_indexes.index[1][1], g_displayNames5, kTokenCount5);
    } catch (const std::bad_alloc&) {
        g_indexes = IndexSet();
        return false;
    }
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

unsigned CandidateTokenLengths(int line, bool display, const char* text, int available)
{
    TokenIndex* idx = IndexFor(line, display);
    if (!idx || !text || available <= 0)
        return 0;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    unsigned mask = idx->lengthsFrom1[t[0]];
    if (available >= 2)
        mask |= idx->lengthsFrom2[t[0] << 8 | t[1]];
    if (available < 16)
        mask &= (1u << available) - 1;
    return mask;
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
        return CompareBytes(reinterpret_cast<const unsigned char*>(table[entry]), idx->lengths[entry], key,
                            keyLength) < 0;
    });
    if (it == idx->entries.end() || idx->lengths[*it] != keyLength ||
        std::memcmp(table[*it], text, keyLength) != 0)
        return false;
    // "EOF" is only the name of the end byte; as text it is three letters.
    if (*it == 0xFF)
        return false;
    // On the rk-3100/RKC-5600 line the plain characters @ 7 F (or @ F 7)
    // of a string show as the name of a lone prefix byte; read back as that
    // byte they would join the next code into another token. Text never
    // gives a lone prefix there (0xF9 is no prefix on that line).
    if (ExplicitLineOf(line) == kLineFamilyB && (*it == 0x7F || *it == 0xF7))
        return false;
    page = *it >> 8;
    code = *it & 0xFF;
    return true;
}

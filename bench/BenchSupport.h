#pragma once
// Small helpers shared by the benchmarks: a scratch folder, test data and
// the quiet message handler (CQuietMessages counts what it was shown).

#include "items/CTelvaObject.h"
#include "platform/QuietMessages.h"

#include <cstdint>
#include <string>
#include <vector>

// A folder under /tmp that lives as long as the process.
const std::string& BenchDir();

// A small deterministic generator, so every run measures the same data.
class CBenchRandom {
public:
    explicit CBenchRandom(unsigned seed) : m_state(seed) {}
    unsigned Next(unsigned bound)
    {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) % bound;
    }

private:
    unsigned m_state;
};

// Adds the item as a catalog does (wrap, merge); false, and the item
// destroyed, when it was refused.
bool AddToCatalog(CItemList* list, CTelvaObject* item);

// `value` into `width` bytes at `offset`, most significant first.
void PutBigEndian(std::vector<uint8_t>& bytes, size_t offset, int width, uint32_t value);

#pragma once
// Small helpers shared by the benchmarks: scratch folders, the message
// handler that answers without a window and counts what it was shown
// (CQuietMessages), the monotonic clock (MonotonicNs), random data.

#include "items/CTelvaObject.h"
#include "platform/QuietMessages.h"
#include "platform/TickCount.h"

#include <cstdint>
#include <string>
#include <vector>

// A folder under /tmp that lives as long as the process.
const std::string& BenchDir();
// The folder of the build tree that keeps the documents the benchmarks
// make (VX380_BENCH_DATA names another); made when missing.
const std::string& BenchDataDir();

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

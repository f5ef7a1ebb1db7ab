#pragma once
// Small helpers shared by the benchmarks: a scratch folder and a message
// handler that answers without a window and counts what it was shown.

#include "items/CTelvaObject.h"
#include "platform/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

// A folder under /tmp that lives as long as the process.
const std::string& BenchDir();
// The folder of the build tree that keeps the documents the benchmarks
// make (VX380_BENCH_DATA names another); made when missing.
const std::string& BenchDataDir();

// Counts messages and answers every question Yes.
class CCountingMessages : public IMessageHandler {
public:
    CCountingMessages();
    ~CCountingMessages() override;
    int Show(MessageKind kind, long id, const std::string& text, int buttons) override;
    int Count() const { return m_count; }
    long LastId() const { return m_lastId; }

private:
    IMessageHandler* m_previous;
    int m_count = 0;
    long m_lastId = 0;
};

// The monotonic clock in nanoseconds.
int64_t MonotonicNs();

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

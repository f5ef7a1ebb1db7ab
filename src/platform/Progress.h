#pragma once
// What a transfer needs of its progress window, and the one way the front
// end gets its turn while the link waits: the port pumps it every pass of
// every wait, so windows repaint and the user can cancel.

#include "platform/ModelLineTypes.h"

#include <cstdint>
#include <string>

// What the position of a transfer counts: the bytes of an item, or units
// (the elements of a value item, the lists of a list file).
enum class ProgressCount { Bytes, Units };

class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void SetRange(uint32_t low, uint32_t high) = 0;
    virtual void SetPosition(uint32_t position) = 0;
    // The first line is the program's own text; further lines name items
    // in the calculator characters of the name family.
    virtual void SetText(const std::string& text) = 0;
    // Told before each item's range and whenever a group starts.
    virtual void SetCountForm(ProgressCount form) = 0;
    // The line of the names in the text: B (rk-3100/RKC-5600 characters)
    // or C (SYMBOLA RK). Told when a transfer opens and again once a
    // receive knows what the calculator sends.
    virtual void SetNameFamily(ItemFamily family) = 0;
    // Lets the front end handle its events; false once the user cancelled.
    virtual bool Pump() = 0;
};

// How far a position has come through its range, in percent (0-100): the
// position is held to the range, and the product with 100 taken in 64 bits
// (a backup's parts add up to sizes where 32 bits overflow). -1 for an
// empty range, which has no share to show.
inline int ProgressPercent(uint32_t low, uint32_t high, uint32_t position)
{
    if (high <= low)
        return -1;
    const uint32_t value = position < low ? low : position > high ? high : position;
    return static_cast<int>(static_cast<uint64_t>(value - low) * 100 / (high - low));
}

// A progress that shows nothing and never cancels.
class CNullProgress : public IProgress {
public:
    void SetRange(uint32_t, uint32_t) override {}
    void SetPosition(uint32_t) override {}
    void SetText(const std::string&) override {}
    void SetCountForm(ProgressCount) override {}
    void SetNameFamily(ItemFamily) override {}
    bool Pump() override { return true; }
};

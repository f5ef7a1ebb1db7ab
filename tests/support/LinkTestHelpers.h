#pragma once
// Shared pieces of the link tests: a progress double, channels with short
// time-outs on the simulator's device, and hand-made packets of both lines.

#include "items/CTelvaObject.h"
#include "sim/CCalcSimulator.h"
#include "link/CLinkChannel.h"
#include "platform/Progress.h"

#include <cstdint>
#include <string>
#include <vector>

// Records what the channel shows; cancels after a number of pumps.
class CTestProgress : public IProgress {
public:
    void SetRange(uint32_t low, uint32_t high) override;
    void SetPosition(uint32_t position) override;
    void SetText(const std::string& text) override { texts.push_back(text); }
    void SetCountForm(ProgressCount f) override { form = f; }
    void SetNameFamily(ItemFamily family) override { nameFamily = family; }
    bool Pump() override;

    int pumps = 0;
    int cancelAfter = -1; // pumps before "Storno"; -1 never
    uint32_t low = 0, high = 0, position = 0, maxPosition = 0;
    std::vector<std::string> texts;
    ProgressCount form = ProgressCount::Bytes;
    ItemFamily nameFamily = ItemFamily::None;
};

// A setup on the simulator's device: 38400 baud, no parity, no byte pause.
CLinkSetup SimSetup(const CCalcSimulator& sim, ModelLine modelLine);
// Short pauses and generous waits for a busy machine.
void FastTimings(CLinkChannel& link);
// One time-out or pause of the channel, now and for its later transfers.
void SetTiming(CLinkChannel& link, uint32_t CLinkTimings::*timing, uint32_t ms);

// Big-endian helpers.
std::string Big(uint32_t value, int width);
// A name field: the text padded with 0xFF to width.
std::string Name(const std::string& text, int width);

// rk-3100/RKC-5600 line (48-byte headers).
std::string ProgramHeaderB(const std::string& name, uint32_t dataSize, const std::string& group = "");
std::string ListHeaderB(const std::string& name, const std::string& group, uint16_t rows);
std::string MatrixHeaderB(const std::string& name, uint16_t rows, uint16_t columns);
std::string BackupHeaderB(const std::string& name, uint32_t dataSize);
// One value element: row, column and 8 bytes.
std::string ElementB(uint16_t row, uint16_t column, uint8_t seed);
// n bytes of a recognisable pattern.
std::string Pattern(size_t n, unsigned seed);

// SYMBOLA RK line (38-byte headers).
std::string McsHeaderC(uint8_t type, const std::string& file, const std::string& option, uint32_t size);
std::string BackupHeaderC(const std::string& memoryType, uint32_t size);

// An item's headers and blocks, for comparing items byte for byte.
std::string Dump(CTelvaObject* item);
std::string DumpList(const CItemList* list);

// The bytes a receiving calculator gets for one header and its data
// packets, each followed by nothing (answers go the other way).
std::string Packets(const std::string& header, const std::vector<std::string>& data);

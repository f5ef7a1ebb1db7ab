#pragma once
// Shared pieces of the link tests: a progress double, channels with short
// time-outs on the simulator's device, transfers run against the
// simulator, and hand-made packets of both lines.

#include "items/CTelvaObject.h"
#include "sim/CCalcSimulator.h"
#include "link/CLinkChannel.h"
#include "platform/Progress.h"
#include "support/MessageRecorder.h"
#include "support/TestBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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

// How one transfer against a simulator ended.
struct SimRun {
    bool ok = false;       // what the transfer returned
    bool finished = false; // the simulator's script ran to its end
    bool closed = false;   // the channel had closed its port again
};
// Runs `transfer` over a channel to `peer` (its pseudo-terminal open, its
// script set) made as the tests make it: SimSetup, FastTimings, then
// `adjust`. The simulator starts before and is finished after.
SimRun RunOnSim(CCalcSimulator& peer, ModelLine modelLine, IProgress* progress,
                const std::function<bool(CLinkChannel&)>& transfer,
                const std::function<void(CLinkChannel&)>& adjust = {});
// The three transfers that way.
SimRun ReceiveFromSim(CCalcSimulator& peer, ModelLine modelLine, IProgress* progress, CItemList** list,
                      const std::function<void(CLinkChannel&)>& adjust = {});
SimRun SendToSim(CCalcSimulator& peer, ModelLine modelLine, IProgress* progress, CItemList* list,
                 const std::function<void(CLinkChannel&)>& adjust = {});
SimRun CaptureFromSim(CCalcSimulator& peer, IProgress* progress, CDibBlock* bitmap);
// A receive of the rk-3100/RKC-5600 line that the program refuses: it must
// fail, keep nothing and let the script run to its end (`why` names the
// case). The ids of the messages it showed.
std::vector<long> RefusedReceive(CCalcSimulator& peer, IProgress* progress, const std::string& why);

// A simulator with its pseudo-terminal open, the message recorder and the
// progress double. Receive (into `list`) and Send run one transfer against
// the script the test has set; the channel must have closed its port, and
// `finished` says whether the script ran to its end.
struct SimLinkTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(sim.OpenPty()); }
    void TearDown() override
    {
        if (list)
            DestroyList(list);
    }

    bool Receive(ModelLine modelLine = ModelLine::Rk)
    {
        return Ended(ReceiveFromSim(sim, modelLine, &progress, &list, adjust));
    }
    bool Send(CItemList* items, ModelLine modelLine) { return Ended(SendToSim(sim, modelLine, &progress, items, adjust)); }

    CMessageRecorder messages;
    CCalcSimulator sim;
    CTestProgress progress;
    CItemList* list = nullptr;
    bool finished = false;
    std::function<void(CLinkChannel&)> adjust = [](CLinkChannel&) {};

private:
    bool Ended(const SimRun& run)
    {
        EXPECT_TRUE(run.closed);
        finished = run.finished;
        return run.ok;
    }
};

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

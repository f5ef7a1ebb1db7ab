/*
 * Runs a single transfer over a link channel against a scripted simulator, and builds the packet
 * bytes that such scripts and checks need. Receive, send and capture differ only in the lambda
 * they hand to RunOnSim, which sets up the channel, starts the simulator, transfers and collects
 * how both sides ended. The header builders return plain strings, so that tests can join them with
 * data, and Dump flattens items into strings that compare byte for byte.
 */
#include "support/LinkTestHelpers.h"

#include "transfer/LinkTransfer.h"

#include <algorithm>
#include <cstdio>

void CTestProgress::SetRange(uint32_t l, uint32_t h)
{
    low = l;
    high = h;
    // The highest position is not reset here, so it covers all ranges shown during the double's
    // lifetime.
    position = l;
}

void CTestProgress::SetPosition(uint32_t p)
{
    position = p;
    maxPosition = std::max(maxPosition, p);
}

bool CTestProgress::Pump()
{
    ++pumps;
    // The count has already gone up: with cancelAfter 3 the first two pumps return true and the
    // third false, while 0 and 1 both cancel at the first.
    return cancelAfter < 0 || pumps < cancelAfter;
}

CLinkSetup SimSetup(const CCalcSimulator& sim, ModelLine modelLine)
{
    CLinkSetup setup;
    setup.portName = sim.DevicePath();
    setup.baudText = "38400";
    setup.parityIndex = 2;
    setup.modelLine = modelLine;
    setup.bytePause = 0;
    return setup;
}

void FastTimings(CLinkChannel& link)
{
    CLinkTimings timings;
    timings.handshakeTimeout = 10000;
    timings.packetStartTimeout = 10000;
    timings.answerTimeout = 10000;
    timings.gapTimeout = 5000;
    timings.handshakePause = 0;
    timings.packetPause = 0;
    timings.questionPause = 0;
    link.SetTimings(timings);
}

void SetTiming(CLinkChannel& link, uint32_t CLinkTimings::*timing, uint32_t ms)
{
    // Starting from the channel's current timings keeps the other fields, including those
    // FastTimings has set.
    CLinkTimings timings = link.Timings();
    timings.*timing = ms;
    link.SetTimings(timings);
}

SimRun RunOnSim(CCalcSimulator& peer, ModelLine modelLine, IProgress* progress,
                const std::function<bool(CLinkChannel&)>& transfer, const std::function<void(CLinkChannel&)>& adjust)
{
    SimRun run;
    CLinkChannel link(SimSetup(peer, modelLine), progress);
    FastTimings(link);
    // Comes after FastTimings so that a test's own timings win; calling an empty std::function
    // would throw, hence the check.
    if (adjust)
        adjust(link);
    if (!peer.Start()) {
        ADD_FAILURE() << "the simulator did not start";
        return run;
    }
    run.ok = transfer(link);
    // Asked while the channel still exists, so it tells whether the transfer itself closed the
    // port, not the channel's destructor.
    run.closed = !link.IsOpen();
    run.finished = peer.Finish();
    return run;
}

SimRun ReceiveFromSim(CCalcSimulator& peer, ModelLine modelLine, IProgress* progress, CItemList** list,
                      const std::function<void(CLinkChannel&)>& adjust)
{
    return RunOnSim(peer, modelLine, progress, [list](CLinkChannel& link) { return ReceiveTransfer(link, list); },
                    adjust);
}

SimRun SendToSim(CCalcSimulator& peer, ModelLine modelLine, IProgress* progress, CItemList* list,
                 const std::function<void(CLinkChannel&)>& adjust)
{
    return RunOnSim(peer, modelLine, progress, [list](CLinkChannel& link) { return SendTransfer(link, list); },
                    adjust);
}

SimRun CaptureFromSim(CCalcSimulator& peer, IProgress* progress, CDibBlock* bitmap)
{
    return RunOnSim(peer, ModelLine::Rk, progress,
                    [bitmap](CLinkChannel& link) { return CaptureTransfer(link, bitmap); });
}

std::vector<long> RefusedReceive(CCalcSimulator& peer, IProgress* progress, const std::string& why)
{
    CMessageRecorder recorder;
    CItemList* got = nullptr;
    SimRun run = ReceiveFromSim(peer, ModelLine::Rk, progress, &got);
    EXPECT_FALSE(run.ok) << why;
    EXPECT_EQ(got, nullptr) << why;
    // The expectation above does not stop the test, so a list that came back against expectation
    // still has to be destroyed.
    if (got)
        DestroyList(got);
    EXPECT_TRUE(run.finished) << why << ": " << peer.Failure();
    return recorder.Ids();
}

namespace {

std::string Pad(std::string header, size_t size)
{
    header.resize(size, '\xFF');
    return header;
}

} // namespace

std::string ProgramHeaderB(const std::string& name, uint32_t dataSize, const std::string& group)
{
    // The explicit length 6 keeps the zero byte inside the literal, which would otherwise end the
    // string. The size field holds two more than the data: 10 data bytes give 00 00 00 0C. The
    // fields fill 26 bytes, and Pad adds 22 of 0xFF.
    return Pad(std::string("TXT\0PG", 6) + Big(dataSize + 2, 4) + Name(name, 8) + Name(group, 8), 48);
}

std::string ListHeaderB(const std::string& name, const std::string& group, uint16_t rows)
{
    // A list is written with its row count followed by a fixed column count of 1.
    return Pad(std::string("VAL\0LT", 6) + Big(rows, 2) + Big(1, 2) + Name(name, 8) + Name(group, 8) + "R\x08", 48);
}

std::string MatrixHeaderB(const std::string& name, uint16_t rows, uint16_t columns)
{
    return Pad(std::string("VAL\0MT", 6) + Big(rows, 2) + Big(columns, 2) + Name(name, 8) + Name("", 8) + "R\x08",
               48);
}

std::string BackupHeaderB(const std::string& name, uint32_t dataSize)
{
    return Pad(std::string("MEM\0BU", 6) + Big(dataSize + 2, 4) + Name(name, 8) + Name("", 8) + Name("RK3100", 7),
               48);
}

std::string ElementB(uint16_t row, uint16_t column, uint8_t seed)
{
    std::string value = Big(row, 2) + Big(column, 2);
    value += static_cast<char>(0x00);
    // Both half-bytes stay within 0 to 9, so each byte reads as two decimal digits in hex: seed 1
    // gives 82, 93, 04 and so on. With row and column the element has 12 bytes.
    for (int i = 1; i < 8; ++i)
        value += static_cast<char>((seed * 7 + i) % 10 * 16 + (seed + i) % 10);
    return value;
}

std::string Pattern(size_t n, unsigned seed)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed) % 251);
    return bytes;
}

std::string McsHeaderC(uint8_t type, const std::string& file, const std::string& option, uint32_t size)
{
    return ToString(McsHeader(type, file, option, size));
}

std::string BackupHeaderC(const std::string& memoryType, uint32_t size)
{
    return ToString(BackUpHeader(memoryType, size));
}

std::string Dump(CTelvaObject* item)
{
    // The class name goes in first, so items of different classes differ even with equal bytes.
    // Tags carry no lengths: the result is for comparing, not for parsing back.
    std::string out = std::string(item->GetClassName()) + "{";
    for (int h = 0; h < item->GetHeaderCount(); ++h) {
        uint16_t size = 0;
        const uint8_t* bytes = item->GetHeader(h, &size);
        out += "H" + std::string(reinterpret_cast<const char*>(bytes), size);
    }
    for (int b = 0; b < item->GetDataBlockCount(); ++b) {
        uint32_t size = 0;
        const uint8_t* bytes = item->GetDataBlock(b, &size);
        out += "B" + std::string(reinterpret_cast<const char*>(bytes), size);
    }
    // Children are dumped recursively through DumpList; an item without any gets no brackets.
    if (item->GetChildCount() > 0)
        out += DumpList(item->GetChildren());
    return out + "}";
}

std::string DumpList(const CItemList* list)
{
    std::string out = "[";
    for (CTelvaObject* item : *list)
        out += Dump(item);
    return out + "]";
}

std::string Packets(const std::string& header, const std::vector<std::string>& data)
{
    std::string out = CCalcSimulator::Frame(header);
    for (const std::string& d : data)
        out += CCalcSimulator::Frame(d);
    return out;
}

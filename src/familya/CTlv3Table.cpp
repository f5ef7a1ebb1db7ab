/*
 * Converts function tables and recursion tables to a function item and a range item in one draw
 * data group. The two single forms read the formula from packet 0 and the range from packet 1; the
 * computed table rows after them are not converted. The all form runs through phases 0 to 2, which
 * decide how many packets a header brings, how long they are and whether one may be an end packet.
 * AcceptHeader records the phase of each header, because the conversion later needs it to tell
 * function headers from the rest.
 */
#include "familya/CTlv3Table.h"

#include "items/CTlv4Collection.h"
#include "items/CTlv4GraphFunction.h"
#include "items/CTlv4RecursionFunction.h"
#include "items/CTlv4RecursionRange.h"
#include "items/CTlv4TableRange.h"
#include "familya/CTlv3GraphFunction.h"
#include "familya/FamilyAConvert.h"

#include <algorithm>

using namespace familya;

namespace {

const std::vector<std::string> kTableRangeNames = {"F Start", "F End", "F pitch"};

// A range item (table or recursion range): header i named names[i] holds
// number i of the range packet.
CTelvaObject* ConvertRange(CTelvaObject* item, const char* dataType, const uint8_t* packet, uint32_t size, bool r8,
                           const std::vector<std::string>& names)
{
    // The names decide how many numbers are read, so their count and order must fit the packet. A
    // number that cannot be read ends the item and leaves the earlier ones in place.
    CItemBuilder b(item);
    for (size_t i = 0; i < names.size(); ++i) {
        uint8_t number[10];
        if (!PacketNumber(packet, size, static_cast<uint32_t>(i), r8, number))
            break;
        b.Header(ValueHeader(dataType, 1, 1, names[i], "Y=Data", false));
        b.Block(Element(1, 1, number));
    }
    return b.Take();
}

} // namespace

// --- "GT" -------------------------------------------------------------------

uint32_t CTlv3TableFunctionOne::RangeSize(int header)
{
    // Three numbers after two leading bytes: 2 + 3 * 8 = 26 with "R8", else 2 + 3 * 10 = 32.
    return IsR8(header) ? 26 : 32;
}

uint32_t CTlv3TableFunctionOne::PacketSize(int header, int packet)
{
    if (packet == 0) {
        uint32_t n = H16(header, 4);
        // The length field counts two bytes more than the packet, so 30 means 28. Values up to 2
        // give 0 instead of wrapping round in unsigned arithmetic.
        return n > 2 ? n - 2 : 0;
    }
    if (packet == 1)
        return RangeSize(header);
    return IsR8(header) ? 18 : 22;
}

void CTlv3TableFunctionOne::PrepareTransfer(CLinkChannel* link)
{
    // Adds the formula, the range and H16(6) + 1 further packets. With "R8", H16(4) = 30 and
    // H16(6) = 5, "GT" gives 28 + 26 + 6 * 18 = 162 bytes.
    PrepareProgress(link, static_cast<uint64_t>(PacketSize(0, 0)) + PacketSize(0, 1) +
                              (static_cast<uint64_t>(H16(0, 6)) + 1) * PacketSize(0, 2));
}

CItemList* CTlv3TableFunctionOne::ConvertToCatalogList()
{
    uint32_t size = 0;
    const uint8_t* function = Packet(0, 0, &size);
    CItemBuilder f(new CTlv4GraphFunction);
    // The formula has to be converted here, before the next Packet call overwrites size.
    AddGraphFunction(f, familya::TokenData(function, size), "Y1", "=", {Option("GT", "BL", "NS")});
    const uint8_t* range = Packet(0, 1, &size);
    CTelvaObject* r = ConvertRange(new CTlv4TableRange, "TR", range, size, IsR8(0), kTableRangeNames);
    return ListOf(Group(new CTlv4DrawData, {f.Take(), r}));
}

// --- "RT" -------------------------------------------------------------------

int CTlv3TableRecursion::Kind() const
{
    // Every value from 2 up counts as 2, in line with the default case of RangeSize.
    return std::min<int>(static_cast<int>(H8(0, 8)), 2);
}

uint32_t CTlv3TableRecursion::RangeSize(int header)
{
    const bool r8 = IsR8(header);
    // Two, three or four numbers after two leading bytes, for example 2 + 4 * 8 = 34. RangeNames
    // must return as many names for the same kind, or numbers would be dropped or asked for past
    // the end.
    switch (H8(header, 8)) {
    case 0:
        return r8 ? 18 : 22;
    case 1:
        return r8 ? 26 : 32;
    default:
        return r8 ? 34 : 42;
    }
}

uint32_t CTlv3TableRecursion::PacketSize(int header, int packet)
{
    // Packets from 2 on have room for three numbers here, against two in the function table; the
    // formula and range packets keep the base rule.
    if (packet >= 2)
        return IsR8(header) ? 26 : 32;
    return CTlv3TableFunctionOne::PacketSize(header, packet);
}

std::string CTlv3TableRecursion::FunctionName() const
{
    switch (Kind()) {
    case 0:
        return "an";
    case 1:
        return std::string("an") + static_cast<char>(kCharPlus) + "1";
    default:
        return std::string("an") + static_cast<char>(kCharPlus) + "2";
    }
}

std::vector<std::string> CTlv3TableRecursion::RangeNames() const
{
    // Kind 1 adds one starting term to the range and kind 2 adds two. StartsAtOne only shifts
    // their indexes, so the number of names stays the same.
    switch (Kind()) {
    case 0:
        return {"R Start", "R End"};
    case 1:
        return StartsAtOne() ? std::vector<std::string>{"R Start", "R End", "a1"}
                             : std::vector<std::string>{"R Start", "R End", "a0"};
    default:
        return StartsAtOne() ? std::vector<std::string>{"R Start", "R End", "a1", "a2"}
                             : std::vector<std::string>{"R Start", "R End", "a0", "a1"};
    }
}

CItemList* CTlv3TableRecursion::ConvertToCatalogList()
{
    uint32_t size = 0;
    const uint8_t* function = Packet(0, 0, &size);
    std::vector<uint8_t> data = familya::TokenData(function, size);
    CItemBuilder f(new CTlv4RecursionFunction);
    f.Header(FunctionHeader("RF", static_cast<uint32_t>(data.size()), FunctionName(), "=",
                            {Option("RT", "BL", "NS")}));
    f.Block(data);
    const uint8_t* range = Packet(0, 1, &size);
    CTelvaObject* r = ConvertRange(new CTlv4RecursionRange, "RR", range, size, IsR8(0), RangeNames());
    return ListOf(Group(new CTlv4DrawData, {f.Take(), r}));
}

// --- "GP" -------------------------------------------------------------------

int CTlv3TableFunctionAll::ExpectedPackets(int header)
{
    // The first header brings just the range packet, and a function header in phase 0 just its
    // formula.
    if (header == 0 || m_phase == 0)
        return 1;
    if (m_phase == 1) {
        // Right after the change to phase 1 the counter is 0, and no packet is due until a header
        // of this phase has been counted.
        if (m_headerCounter == 0)
            return 0;
        // The header whose count reaches H16(0, 8) expects one packet more, the end packet that
        // closes the phase: with H16(2) = 4 it expects 5. Phase 2 does the same with H16(0, 6).
        return static_cast<int>(H16(header, 2)) + (m_headerCounter == H16(0, 8) ? 1 : 0);
    }
    return static_cast<int>(H16(header, 2)) + (m_headerCounter == H16(0, 6) ? 1 : 0);
}

uint32_t CTlv3TableFunctionAll::PacketSize(int header, int)
{
    // The number form is the first header's.
    const bool r8 = IsR8(0);
    if (header == 0)
        return r8 ? 26 : 32;
    // This depends on the current phase, not the recorded one, so for a header after the first it
    // holds only while that header's phase is running.
    if (m_phase == 0)
        return ProgramLength(header);
    return r8 ? 10 : 12;
}

bool CTlv3TableFunctionAll::CanBeEndPacket(int header, int)
{
    // In phase 0 the packets are token data, whose bytes could look like an end packet, so the
    // answer there must be no.
    if (header <= 0)
        return true;
    // The recorded phase is preferred because m_phase may have moved on since the header came; a
    // header not yet recorded belongs to the current phase.
    const uint16_t phase =
        header < static_cast<int>(m_headerPhase.size()) ? m_headerPhase[static_cast<size_t>(header)] : m_phase;
    return phase != 0;
}

bool CTlv3TableFunctionAll::AcceptHeader(int header)
{
    // Resized before the write so that the index exists; new entries start as phase 0 and earlier
    // ones are kept as the header count grows.
    m_headerPhase.resize(static_cast<size_t>(GetHeaderCount()), 0);
    if (header >= 0 && header < GetHeaderCount())
        m_headerPhase[static_cast<size_t>(header)] = m_phase;
    return true;
}

bool CTlv3TableFunctionAll::OnEndPacket()
{
    // True means that no phase is left. Otherwise the next phase begins, and the counter must
    // restart because ExpectedPackets compares it with the header count of that phase.
    if (m_phase >= 2)
        return true;
    ++m_phase;
    m_headerCounter = 0;
    return false;
}

bool CTlv3TableFunctionAll::OnEndHeader()
{
    // Phase 2 ends with its end packet; an end header there has nothing
    // left to begin.
    if (m_phase >= 2)
        return true;
    ++m_phase;
    m_headerCounter = 0;
    return false;
}

void CTlv3TableFunctionAll::PrepareTransfer(CLinkChannel* link)
{
    const bool r8 = IsR8(0);
    // Summed in signed 64 bits, so that the subtraction and large 32-bit fields cannot wrap. With
    // "R8", H16(6) = 2, H32(10) = 50 and H32(14) = 30 it is 26 + 6 + 50 - 2 + 32 * 10 = 400.
    const int64_t expected = static_cast<int64_t>(PacketSize(0, 0)) + 3 * static_cast<int64_t>(H16(0, 6)) +
                             static_cast<int64_t>(H32(0, 10)) - 2 +
                             (static_cast<int64_t>(H32(0, 14)) + 2) * (r8 ? 10 : 12);
    PrepareProgress(link, expected < 0 ? 0 : static_cast<uint64_t>(expected));
}

CItemList* CTlv3TableFunctionAll::ConvertToCatalogList()
{
    const int n = std::min<int>(static_cast<int>(H16(0, 6)), kMaxFunctions);
    CItemBuilder f(new CTlv4GraphFunction);
    int made = 0;
    // Starts at 1 because header 0 holds the range, and stops at the announced number of functions
    // or at kMaxFunctions, whichever is lower.
    for (int h = 1; h < GetHeaderCount() && made < n; ++h) {
        uint16_t size = 0;
        const uint8_t* bytes = GetHeader(h, &size);
        // The functions are the headers of phase 0.
        if (IsEndHeader(bytes, size) || h >= static_cast<int>(m_headerPhase.size()) ||
            m_headerPhase[static_cast<size_t>(h)] != 0)
            break;
        const int type = static_cast<int>(H8(h, 8));
        const std::string colour = GraphColour(static_cast<int>(H8(h, 9)));
        const int selection = static_cast<int>(H8(h, 7));
        uint32_t dataSize = 0;
        const uint8_t* data = Packet(h, 0, &dataSize);
        ++made;
        // Byte 7 holds both selections: bit 0 for the graph and bit 1 for the table. The second is
        // passed on unshifted, so a byte of 3 gives 1 and 2.
        AddGraphFunction(f, familya::TokenData(data, dataSize), GraphPrefix(type) + std::to_string(made),
                         GraphMark(type),
                         {Option("GR", colour, Selection(selection & 1)),
                          Option("GT", colour, Selection(selection & 2))});
    }
    uint32_t size = 0;
    const uint8_t* range = Packet(0, 0, &size);
    // The range item is built even when no function was found, so the group always has both
    // members.
    CTelvaObject* r = ConvertRange(new CTlv4TableRange, "TR", range, size, IsR8(0), kTableRangeNames);
    return ListOf(Group(new CTlv4DrawData, {f.Take(), r}));
}

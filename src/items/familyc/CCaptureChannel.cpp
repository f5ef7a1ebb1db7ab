// Capture channels: a send routine's packets recorded in memory, or stored
// packets replayed to a receive routine.

#include "items/familyc/CCaptureChannel.h"

#include "items/familyc/FamilyCTypes.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <cstring>
#include <new>

namespace {

constexpr size_t kEntryBytes = 8; // size and pointer of one table entry

// Shared by all capture channels; SIZE_MAX means no limit until SetMemoryLimitForTesting sets one.
size_t g_memoryLimit = SIZE_MAX;

// Takes no length, so `bytes` must reach at least as far as `text`.
bool Starts(const uint8_t* bytes, const char* text)
{
    return std::memcmp(bytes, text, std::strlen(text)) == 0;
}

} // namespace

void CCaptureChannel::SetMemoryLimitForTesting(size_t bytes)
{
    g_memoryLimit = bytes;
}

CCaptureChannel::CCaptureChannel(bool recording, uint16_t capacity)
    : CLinkChannel(CLinkSetup(), nullptr), m_recording(recording),
      m_capacity(capacity < kInitialCapacity ? kInitialCapacity : capacity)
{
    direction = recording ? 1 : 0;
    // The table's first reservation; a failure shows up at the first append.
    try {
        // When this is passed over or fails, the table stays unreserved and m_bytes uncharged;
        // Reserve then tries the same capacity again.
        if (m_capacity * kEntryBytes <= g_memoryLimit) {
            m_entries.reserve(m_capacity);
            m_bytes = m_capacity * kEntryBytes;
        }
    } catch (const std::bad_alloc&) {
    }
}

CCaptureChannel::~CCaptureChannel() = default;

// Makes room for one more entry. The table grows by kGrowth once m_capacity entries are in use,
// and m_bytes and m_capacity change only after the reservation has worked.
bool CCaptureChannel::Reserve()
{
    if (m_entries.size() < m_entries.capacity() && m_entries.size() < m_capacity)
        return true;
    size_t wanted = m_entries.size() < m_capacity ? m_capacity : static_cast<size_t>(m_capacity) + kGrowth;
    // Entry indices are 16-bit.
    if (wanted > 0xFFFF) {
        ShowError(kMsgOutOfMemory);
        return false;
    }
    // Only slots beyond those the vector already has are charged: going from 100 to 164 adds 64 *
    // 8 = 512 bytes.
    size_t have = m_entries.capacity();
    size_t extra = wanted > have ? (wanted - have) * kEntryBytes : 0;
    if (m_bytes + extra > g_memoryLimit) {
        ShowError(kMsgOutOfMemory);
        return false;
    }
    try {
        m_entries.reserve(wanted);
    } catch (const std::bad_alloc&) {
        ShowError(kMsgOutOfMemory);
        return false;
    }
    m_bytes += extra;
    m_capacity = static_cast<uint16_t>(wanted);
    return true;
}

// With null `bytes` the entry is `size` zero bytes, which is how SendPacketConfirmed lays out data
// still to come.
bool CCaptureChannel::AppendEntry(const uint8_t* bytes, uint32_t size)
{
    if (!Reserve())
        return false;
    if (size > kMaxDataBytes || m_bytes + size > g_memoryLimit) {
        ShowError(kMsgOutOfMemory);
        return false;
    }
    try {
        std::vector<uint8_t> entry(size, 0);
        if (bytes && size)
            std::memcpy(entry.data(), bytes, size);
        m_entries.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        ShowError(kMsgOutOfMemory);
        return false;
    }
    m_bytes += size;
    return true;
}

// The pointer leads into the stored entry, not to a copy. An empty entry gives null and size 0,
// just like an index out of range.
uint8_t* CCaptureChannel::GetEntry(int index, uint32_t* size)
{
    if (size)
        *size = 0;
    if (index < 0 || index >= GetEntryCount())
        return nullptr;
    std::vector<uint8_t>& entry = m_entries[static_cast<size_t>(index)];
    if (size)
        *size = static_cast<uint32_t>(entry.size());
    return entry.empty() ? nullptr : entry.data();
}

// Removes the pending header and everything after it, and gives their bytes back to the memory
// count. Without a pending header nothing happens.
void CCaptureChannel::DropPending()
{
    if (m_pendingHeader < 0)
        return;
    while (GetEntryCount() > m_pendingHeader) {
        m_bytes -= m_entries.back().size();
        m_entries.pop_back();
    }
    m_pendingHeader = -1;
    m_writeOffset = 0;
}

// Closes the current header: if its data did not arrive in full, both entries go. With 100 bytes
// announced and 60 written, neither stays. SendPacketConfirmed does this before each new header,
// so the last header needs a call of its own after the send.
void CCaptureChannel::FinishRecording()
{
    if (m_pendingHeader >= 0) {
        uint32_t expected = HeaderDataSize(m_entries[static_cast<size_t>(m_pendingHeader)].data());
        if (m_writeOffset != expected)
            DropPending();
    }
    m_pendingHeader = -1;
    m_writeOffset = 0;
    m_skipping = false;
}

// Records a header and prepares the entry its data will fill. The acknowledge code is set first,
// because a send routine looks at the last code to decide whether its header was accepted.
bool CCaptureChannel::SendPacketConfirmed(const uint8_t* buffer, uint16_t length)
{
    lastCode = codeAck;
    if (!m_recording)
        return true;
    FinishRecording();
    if (!buffer || length != HeaderSize()) {
        ShowError(kMsgBadAttributes);
        return false;
    }
    // A header the conversion cannot use goes by with its data; the send
    // routine carries on with the next header.
    uint32_t size = IsConvertible(buffer) ? HeaderDataSize(buffer) : UINT32_MAX;
    // UINT32_MAX marks a header that cannot be converted, so it takes the same way as one with too
    // much data, provided the limit is lower than that.
    if (size > kMaxDataBytes) {
        m_skipping = true;
        return true;
    }
    int at = GetEntryCount();
    if (!AppendEntry(buffer, length))
        return false;
    if (size > 0) {
        // The data entry gets its full size now and SendPart only fills it in. If there is no
        // room, marking the header as pending lets DropPending take it out again.
        if (!AppendEntry(nullptr, size)) {
            m_pendingHeader = at;
            DropPending();
            return false;
        }
        m_pendingHeader = at;
        m_writeOffset = 0;
    }
    return true;
}

// Copies one part behind those before it. Data that cannot be kept still returns true, so the send
// routine carries on; m_skipping then swallows the remaining parts until FinishRecording clears
// it.
bool CCaptureChannel::SendPart(const uint8_t* buffer, uint32_t length, int)
{
    lastCode = codeAck;
    if (!m_recording || m_skipping || length == 0)
        return true;
    if (m_pendingHeader < 0 || !buffer) {
        // Data for a header that announced none: the header is not kept.
        if (GetEntryCount() > 0 && m_pendingHeader < 0) {
            m_pendingHeader = GetEntryCount() - 1;
            DropPending();
        }
        m_skipping = true;
        return true;
    }
    // While a header is pending its data entry is the last one, since a new header finishes the
    // old one before anything is appended.
    std::vector<uint8_t>& data = m_entries.back();
    // With 100 bytes announced and 64 written, 36 are free; a part of 40 drops the header and its
    // data.
    if (length > data.size() - m_writeOffset) {
        DropPending();
        m_skipping = true;
        return true;
    }
    std::memcpy(data.data() + m_writeOffset, buffer, length);
    m_writeOffset += length;
    CountBytes(length);
    return true;
}

// Copies the next bytes and moves the read position. A request must lie within one entry: it fails
// rather than run on into the next, and no bytes are consumed then. Length 0 just steps over used
// and empty entries, which is what ReceivePacket needs.
bool CCaptureChannel::Take(uint8_t* buffer, uint32_t length)
{
    while (m_readPosition < m_entries.size() && m_readOffset >= m_entries[m_readPosition].size()) {
        ++m_readPosition;
        m_readOffset = 0;
    }
    if (length == 0)
        return true;
    if (m_readPosition >= m_entries.size() || !buffer)
        return false;
    const std::vector<uint8_t>& entry = m_entries[m_readPosition];
    if (length > entry.size() - m_readOffset)
        return false;
    std::memcpy(buffer, entry.data() + m_readOffset, length);
    m_readOffset += length;
    if (m_readOffset >= entry.size()) {
        ++m_readPosition;
        m_readOffset = 0;
    }
    return true;
}

// Replays a stored packet. `already` counts the bytes at the start of `buffer` that the caller
// has: with length 48 and already 1, reading starts at byte 1 of the entry and 47 bytes go to
// buffer + 1.
bool CCaptureChannel::ReceivePacket(uint8_t* buffer, uint16_t length, uint16_t already)
{
    lastCode = codeAck;
    if (!buffer)
        return false;
    if (already > length)
        already = length;
    // Skip entries consumed already (and empty ones).
    Take(nullptr, 0);
    // After the last entry the caller gets an end packet, so a receive loop ends as it would with
    // a calculator.
    if (m_readPosition >= m_entries.size()) {
        std::vector<uint8_t> end(HeaderSize(), 0xFF);
        MakeEndPacket(end.data());
        uint16_t n = length < end.size() ? length : static_cast<uint16_t>(end.size());
        if (n > already)
            std::memcpy(buffer + already, end.data() + already, n - already);
        return true;
    }
    // The bytes the caller has already belong to the entry too.
    if (already > 0 && m_readOffset == 0) {
        const std::vector<uint8_t>& entry = m_entries[m_readPosition];
        if (entry.size() < length) {
            ShowError(kMsgBadAttributes);
            return false;
        }
        // Only at the start of an entry are the caller's bytes skipped; further in, the offset has
        // moved past them.
        m_readOffset = already;
    }
    if (!Take(buffer + already, static_cast<uint32_t>(length - already))) {
        ShowError(kMsgBadAttributes);
        return false;
    }
    return true;
}

// Unlike ReceivePacket, running out of entries is an error here, because a part belongs to a
// header that announced it.
bool CCaptureChannel::ReceivePart(uint8_t* buffer, uint32_t length, int, uint16_t)
{
    lastCode = codeAck;
    if (!Take(buffer, length)) {
        ShowError(kMsgBadAttributes);
        return false;
    }
    CountBytes(length);
    return true;
}

// Keeps the code sent as the last code, so a later LastCode shows the routine's own answer.
bool CCaptureChannel::SendCode(uint8_t code)
{
    lastCode = code;
    return CheckCode(code);
}

bool CCaptureChannel::ReceiveCode()
{
    lastCode = codeAck;
    return true;
}

bool CCaptureChannel::SendPacket(const uint8_t*, uint16_t)
{
    lastCode = codeAck;
    return true;
}

bool CCaptureChannel::Open(int)
{
    lastCode = codeAck;
    return true;
}
// The line operations report success without doing anything, so routines written for a real
// connection run through.
bool CCaptureChannel::Close() { return true; }
bool CCaptureChannel::BeginReceive() { return true; }
bool CCaptureChannel::EndReceive() { return true; }
bool CCaptureChannel::BeginSend() { return true; }
bool CCaptureChannel::EndSend() { return true; }
bool CCaptureChannel::WaitForByte(uint8_t, uint32_t) { return true; }
bool CCaptureChannel::SendByte(uint8_t) { return true; }
// Nothing arrives from memory outside the packet operations.
bool CCaptureChannel::ReadBytes(void*, uint16_t, uint32_t, uint32_t) { return false; }
bool CCaptureChannel::WriteBytesPumped(const void*, uint16_t) { return true; }
bool CCaptureChannel::ReadSome(void*, uint16_t, uint16_t* actual)
{
    if (actual)
        *actual = 0;
    return false;
}
bool CCaptureChannel::WriteBytes(const void*, uint16_t) { return true; }
void CCaptureChannel::SetProgressRange(uint32_t, uint32_t, bool) {}
void CCaptureChannel::SetProgressItem(uint32_t, uint32_t, const std::string&, bool) {}
bool CCaptureChannel::Pause(uint32_t) { return true; }
std::string CCaptureChannel::BuildLineSettings(int) { return std::string(); }

// --- rk-3100/RKC-5600 line ------------------------------------------------

uint32_t CCaptureChannelB::HeaderDataSize(const uint8_t* h) const
{
    if (!h)
        return 0;
    if (Starts(h, "TXT") || Starts(h, "FNC")) {
        // The size field counts two bytes more than the data that follows: 102 gives 100, and 2 or
        // less gives none.
        uint32_t size = GetBig(h + 6, 4);
        return size > 2 ? size - 2 : 0;
    }
    if (Starts(h, "VAL")) {
        // Rows and columns are multiplied by the element size: 4 bytes plus byte 27, which counts
        // twice for 'C'. For 3 by 2 with byte 27 at 10, 'R' gives 6 * 14 = 84 and 'C' gives 6 * 24
        // = 144.
        uint64_t part = h[27];
        uint64_t element = 4 + (h[26] == 'C' ? 2 * part : part);
        // The product can pass 32 bits, so it is formed in 64 and capped; a wrapped value could
        // look like a small, acceptable size.
        uint64_t total = static_cast<uint64_t>(GetBig(h + 6, 2)) * GetBig(h + 8, 2) * element;
        return total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
    }
    return 0;
}

void CCaptureChannelB::MakeEndPacket(uint8_t* block) const
{
    // The block must have room for 48 bytes.
    std::memset(block, 0xFF, 48);
    std::memcpy(block, "END", 3);
}

bool CCaptureChannelB::IsConvertible(const uint8_t* h) const
{
    if (!h)
        return false;
    if (Starts(h, "TXT") || Starts(h, "FNC"))
        return true;
    if (!Starts(h, "VAL"))
        return false;
    const uint8_t* type = h + 4;
    // Matrices and lists pass only with 'R' in byte 26; the types below are taken whatever that
    // byte holds.
    if (Starts(type, "MT") || Starts(type, "LT"))
        return h[26] == 'R';
    return Starts(type, "TR") || Starts(type, "RR") || Starts(type, "VM");
}

// --- SYMBOLA RK line -------------------------------------------------------

uint32_t CCaptureChannelC::HeaderDataSize(const uint8_t* h) const
{
    // A special tag has no data size to read, so its header is stored alone.
    if (!h || FindFamilyCTag(h) == kTagSpecial)
        return 0;
    return GetBig(h + 5, 4);
}

void CCaptureChannelC::MakeEndPacket(uint8_t* block) const
{
    MakeFamilyCEndBlock(block);
}

bool CCaptureChannelC::IsConvertible(const uint8_t* h) const
{
    if (!h)
        return false;
    if (FindFamilyCTag(h) == kTagSpecial)
        return Starts(h, "SET10") && Starts(h + 6, "Y=Data");
    if (FindFamilyCTag(h) != kTagMcs)
        return false;
    const uint8_t* name = h + 10;
    // The byte is read as signed so that 0xFE matches the case -2.
    switch (static_cast<int8_t>(h[9])) {
    case 0:
    case 1:
        return true;
    case 2:
        return name[0] == 'A' || name[0] == 'B' || (name[0] >= '0' && name[0] <= '9');
    case 4:
        // The fifth character is a binary number from 1 to 6, not a digit character.
        return Starts(name, "FMEM") && name[4] >= 1 && name[4] <= 6;
    case 5:
        // The character before "LIST" is not checked.
        return Starts(name + 1, "LIST");
    case 6:
        return Starts(name, "MAT_");
    case -2:
        return Starts(name, "RANGE") || Starts(name, "RECRG");
    default:
        return false;
    }
}

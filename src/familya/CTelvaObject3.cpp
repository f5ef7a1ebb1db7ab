/*
 * Transfers a family A item, packet by packet, from a link or a raw item file. The paired read and
 * receive methods wrap their argument in a Source and share the same steps; a link is answered
 * with codes, a file leads to messages. TransferAll needs the first header appended beforehand,
 * then takes packets and further headers until the class's hooks say the item has ended. Three
 * vectors record which blocks belong to which header and packet, and the lookups rely on them. The
 * two functions at the end create the item, run the transfer, convert the result to a list and
 * delete the item.
 */
#include "familya/CTelvaObject3.h"

#include "items/CRawItemFile.h"
#include "link/CLinkChannel.h"
#include "familya/FamilyAConvert.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <algorithm>
#include <cstring>

// --- header fields -------------------------------------------------------

const uint8_t* CTelvaObject3::Header(int header) const
{
    // A header shorter than kHeaderSize counts as absent, so the field readers below return 0 for
    // it.
    uint16_t size = 0;
    const uint8_t* h = GetHeader(header, &size);
    return h && size >= kHeaderSize ? h : nullptr;
}

bool CTelvaObject3::IsR8(int header) const
{
    const uint8_t* h = Header(header);
    return h && h[2] == 'R' && h[3] == '8';
}

// Only kHeaderSize bytes are assured, so the offset, plus the width in the wider readers, must
// stay within them. A 0 may mean a missing header as well as a zero field.
uint32_t CTelvaObject3::H8(int header, int offset) const
{
    const uint8_t* h = Header(header);
    return h ? h[offset] : 0;
}

uint32_t CTelvaObject3::H16(int header, int offset) const
{
    const uint8_t* h = Header(header);
    return h ? GetBig(h + offset, 2) : 0;
}

uint32_t CTelvaObject3::H32(int header, int offset) const
{
    const uint8_t* h = Header(header);
    return h ? GetBig(h + offset, 4) : 0;
}

uint32_t CTelvaObject3::L24(int header) const
{
    const uint8_t* h = Header(header);
    return h ? GetBig(h + 2, 3) : 0;
}

uint32_t CTelvaObject3::ProgramLength(int header) const
{
    // The length less 2, held at 0 because the unsigned difference would wrap: 10 gives 8, 1 gives
    // 0.
    uint32_t l = L24(header);
    return l > 2 ? l - 2 : 0;
}

// --- record arithmetic ---------------------------------------------------

int CTelvaObject3::GetRecordCount(int header)
{
    // Counts the blocks stored so far, which can be fewer than the packets announced.
    if (header < 0 || header >= static_cast<int>(m_headerBlocks.size()))
        return 0;
    return m_headerBlocks[static_cast<size_t>(header)];
}

int CTelvaObject3::GetFirstBlock(int header, int record)
{
    // -1 and the index just past the last header both mean the end position, one past the last
    // block.
    if (header == -1 || header == GetHeaderCount())
        return GetDataBlockCount();
    if (header < 0 || header > GetHeaderCount() || record < 0)
        return -1;
    // A header that the bookkeeping doesn't cover yet has no blocks, so its start is also the end.
    if (header >= static_cast<int>(m_headerFirst.size()))
        return GetDataBlockCount();
    // The record isn't compared with the header's block count; a caller must stay below
    // GetRecordCount.
    return m_headerFirst[static_cast<size_t>(header)] + record;
}

// Also -1 for blocks that didn't arrive as packets, such as those present before the transfer.
int CTelvaObject3::PacketOfBlock(int block) const
{
    if (block < 0 || block >= static_cast<int>(m_blockPacket.size()))
        return -1;
    return m_blockPacket[static_cast<size_t>(block)];
}

const uint8_t* CTelvaObject3::Packet(int header, int packet, uint32_t* size) const
{
    // Set first, so the size is 0 whenever null is returned for want of a match.
    if (size)
        *size = 0;
    if (header < 0 || header >= static_cast<int>(m_headerBlocks.size()) || packet < 0)
        return nullptr;
    // Packets of length 0 store nothing, so the blocks of a header are not
    // always its packets one for one ("GT" with an empty formula: the range
    // is packet 1 but the first block).
    const int first = m_headerFirst[static_cast<size_t>(header)];
    const int count = m_headerBlocks[static_cast<size_t>(header)];
    for (int b = first; b < first + count; ++b) {
        const int k = PacketOfBlock(b);
        if (k == packet)
            return GetDataBlock(b, size);
        // Packet numbers rise along the blocks of a header, so a larger one means the packet
        // stored nothing.
        if (k > packet)
            break;
    }
    return nullptr;
}

std::vector<int> CTelvaObject3::ElementBlocks(int header)
{
    std::vector<int> blocks;
    int n = GetRecordCount(header);
    for (int k = 0; k < n; ++k) {
        int block = GetFirstBlock(header, k);
        uint32_t size = 0;
        const uint8_t* p = GetDataBlock(block, &size);
        // The bytes are tested only where an end packet is possible; elsewhere data that happens
        // to begin with 17 FF is kept as an element.
        if (p && !(CanBeEndPacket(header, PacketOfBlock(block)) && IsEndPacket(p, size)))
            blocks.push_back(block);
    }
    return blocks;
}

// --- class table defaults ------------------------------------------------

uint32_t CTelvaObject3::PacketSize(int, int)
{
    return 0;
}

// With no packets expected, the transfer takes none for the header; a class that has data must
// override this and PacketSize.
int CTelvaObject3::ExpectedPackets(int)
{
    return 0;
}

bool CTelvaObject3::AcceptHeader(int)
{
    return true;
}

bool CTelvaObject3::AcceptPacket(int, int, int)
{
    return true;
}

// Two bytes, 17 FF, mark the end. What follows from them is up to OnEndHeader and OnEndPacket.
bool CTelvaObject3::IsEndHeader(const uint8_t* bytes, uint16_t size)
{
    return bytes && size >= 2 && bytes[0] == 0x17 && bytes[1] == 0xFF;
}

bool CTelvaObject3::IsEndPacket(const uint8_t* bytes, uint32_t size)
{
    return bytes && size >= 2 && bytes[0] == 0x17 && bytes[1] == 0xFF;
}

void CTelvaObject3::ConvertNumber(const uint8_t* source, uint8_t* destination)
{
    familya::ConvertNumber(source, destination);
}

// --- progress -------------------------------------------------------------

void CTelvaObject3::PrepareProgress(CLinkChannel* link, uint64_t expected)
{
    if (!link)
        return;
    // Capped at the 32-bit maximum, as a plain cast would wrap to a small number.
    uint32_t e = expected > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(expected);
    link->StartItemCount(0, e);
    link->SetProgressRange(0, e, true);
}

void CTelvaObject3::PreparePacketCount(CLinkChannel* link)
{
    if (!link)
        return;
    link->StartItemCount(static_cast<uint16_t>(GetDataBlockLimit()));
    link->SetProgressRange(0, 0, true);
}

// The default counts packets. ReceiveFamilyA calls this once the first header is in place, so an
// override can read it.
void CTelvaObject3::PrepareTransfer(CLinkChannel* link)
{
    PreparePacketCount(link);
}

// --- refusals --------------------------------------------------------------

bool CTelvaObject3::RefuseAttributes(const Source& source)
{
    if (source.link)
        source.link->SendCode(CLinkChannel::codeBadAttributes);
    else if (source.file)
        ShowError(kMsgBadFormat, source.file->GetFileName().c_str());
    return false;
}

bool CTelvaObject3::RefuseMemoryFull(const Source& source)
{
    if (source.link)
        source.link->SendCode(CLinkChannel::codeMemoryFull);
    else
        ShowError(kMsgMemoryFull);
    return false;
}

// Judges a header before any of its packets is taken, so an unfit or too large item is refused
// early.
bool CTelvaObject3::CheckAnnounced(const Source& source, int header)
{
    if (!Header(header))
        return RefuseAttributes(source);
    if (!AcceptHeader(header))
        return RefuseAttributes(source);
    // The larger of the two counts is used, so a negative result means that both are negative.
    const int expected = std::max(ExpectedPackets(header), AnnouncedEntries(header));
    if (expected < 0)
        return RefuseAttributes(source);
    // Compares with the room left rather than the whole limit, as blocks of earlier headers count
    // too.
    if (expected > kEntryLimit - GetDataBlockCount())
        return RefuseMemoryFull(source);
    return true;
}

// --- the transfer steps ----------------------------------------------------

bool CTelvaObject3::ReadFirstBlock(CRawItemFile* file)
{
    // Just one member of the Source is set; the shared steps test it to choose between link and
    // file.
    Source s;
    s.file = file;
    return TransferFirstBlock(s);
}

bool CTelvaObject3::ReceiveFirstBlock(CLinkChannel* link)
{
    Source s;
    s.link = link;
    return TransferFirstBlock(s);
}

bool CTelvaObject3::ReadNextHeader(CRawItemFile* file)
{
    Source s;
    s.file = file;
    return TransferNextHeader(s);
}

bool CTelvaObject3::ReceiveNextHeader(CLinkChannel* link)
{
    Source s;
    s.link = link;
    return TransferNextHeader(s);
}

bool CTelvaObject3::ReadDataPacket(CRawItemFile* file, int* block)
{
    Source s;
    s.file = file;
    return TransferDataPacket(s, block);
}

bool CTelvaObject3::ReceiveDataPacket(CLinkChannel* link, int* block)
{
    Source s;
    s.link = link;
    return TransferDataPacket(s, block);
}

bool CTelvaObject3::TransferFirstBlock(const Source& source)
{
    m_firstBlockLength = FirstBlockSize();
    m_firstBlock.clear();
    // An item without a first block takes no packet and sends no acknowledgement.
    if (m_firstBlockLength == 0)
        return true;
    m_firstBlock.assign(m_firstBlockLength, 0);
    if (source.link) {
        if (!source.link->ReceivePacket(m_firstBlock.data(), m_firstBlockLength, 0))
            return false;
    } else if (!source.file || !source.file->ReadPacket(m_firstBlock.data(), m_firstBlockLength, 0)) {
        return false;
    }
    // Judged before the acknowledgement, so the sender gets either a refusal or the ack for this
    // block.
    if (!AcceptFirstBlock())
        return RefuseAttributes(source);
    return !source.link || source.link->SendByte(CLinkChannel::codeAck);
}

bool CTelvaObject3::TransferNextHeader(const Source& source)
{
    const uint16_t size = HeaderSize();
    std::vector<uint8_t> header(size, 0);
    if (source.link) {
        if (!source.link->ReceivePacket(header.data(), size, 0))
            return false;
    } else if (!source.file || !source.file->ReadPacket(header.data(), size, 0)) {
        return false;
    }
    // A negative index means the header found no room.
    if (AppendHeader(header.data(), size, false) < 0)
        return RefuseMemoryFull(source);
    // Pushed only after the header was appended, which keeps both vectors parallel to the header
    // list. The new header's blocks start at the current end.
    m_headerFirst.push_back(GetDataBlockCount());
    m_headerBlocks.push_back(0);
    return !source.link || source.link->SendByte(CLinkChannel::codeAck);
}

bool CTelvaObject3::TransferDataPacket(const Source& source, int* block)
{
    *block = -1;
    // Packets belong to the newest header.
    const int header = GetHeaderCount() - 1;
    const uint32_t length = PacketSize(header, m_packetsReceived);
    if (length == 0)
        return true;
    if (length > kMaxPacketBytes)
        return RefuseAttributes(source);
    // 0 for a link, and a 0 from the file skips the length test too; the read then decides.
    const uint64_t left = source.file ? source.file->Remaining() : 0;
    if (left != 0 && length > left) {
        // Shorter than announced: no need to allocate for bytes that are
        // not there.
        ShowError(kMsgBadFormat, source.file->GetFileName().c_str());
        return false;
    }
    // Taken before the allocation, so it is the index of the new block.
    const int index = GetDataBlockCount();
    uint8_t* buffer = AllocDataBlock(-1, length);
    if (!buffer)
        return RefuseMemoryFull(source);
    bool ok = source.link ? source.link->ReceivePart(buffer, length, CLinkChannel::partWhole, m_unsummed)
                          : source.file->ReadPart(buffer, length, CRawItemFile::partWhole, m_unsummed);
    if (!ok) {
        // The bookkeeping is updated only after a good read, so removing the block is enough to
        // undo the step.
        RemoveDataBlocks(index, 1);
        return false;
    }
    if (header >= 0 && header < static_cast<int>(m_headerBlocks.size()))
        ++m_headerBlocks[static_cast<size_t>(header)];
    // Blocks added by other means get -1, so that the next entry lands at this block's index.
    m_blockPacket.resize(static_cast<size_t>(index), -1);
    // The caller raises the counter after this returns, so it still is the 0-based number of this
    // packet.
    m_blockPacket.push_back(m_packetsReceived);
    *block = index;
    return !source.link || source.link->SendByte(CLinkChannel::codeAck);
}

bool CTelvaObject3::TransferAll(const Source& source)
{
    if (GetHeaderCount() < 1)
        return RefuseAttributes(source);
    // The bookkeeping covers the headers given before the transfer.
    m_headerFirst.assign(static_cast<size_t>(GetHeaderCount()), GetDataBlockCount());
    m_headerBlocks.assign(static_cast<size_t>(GetHeaderCount()), 0);
    m_blockPacket.assign(static_cast<size_t>(GetDataBlockCount()), -1);
    m_headerCounter = static_cast<uint16_t>(GetHeaderCount());
    m_phase = 0;

    // Only the newest header is checked here; later ones are checked as they arrive.
    if (!CheckAnnounced(source, GetHeaderCount() - 1))
        return false;
    if (!TransferFirstBlock(source))
        return false;
    for (;;) {
        const int header = GetHeaderCount() - 1;
        uint16_t headerSize = 0;
        const uint8_t* headerBytes = GetHeader(header, &headerSize);
        // An end header that does not end the item brings no packets.
        const int expected = IsEndHeader(headerBytes, headerSize) ? 0 : ExpectedPackets(header);
        // The counter has 16 bits, so the count is clamped; a negative one means no packets.
        m_packetsExpected = static_cast<uint16_t>(std::clamp(expected, 0, 65535));
        m_packetsReceived = 0;
        bool ended = false;
        while (m_packetsReceived < m_packetsExpected) {
            if (GetDataBlockCount() >= kEntryLimit)
                return RefuseMemoryFull(source);
            int block = -1;
            if (!TransferDataPacket(source, &block))
                return false;
            // Packets of length 0 are counted as well. If packet 0 is empty and packet 1 isn't,
            // the header's first block carries packet number 1.
            const int packet = m_packetsReceived++;
            if (block < 0)
                continue;
            // Runs with the block already stored, so a class can look at its bytes.
            if (!AcceptPacket(header, packet, block))
                return RefuseAttributes(source);
            uint32_t size = 0;
            const uint8_t* bytes = GetDataBlock(block, &size);
            if (CanBeEndPacket(header, packet) && IsEndPacket(bytes, size)) {
                // True ends the item; false ends just the packets of this header, even if more
                // were expected.
                if (OnEndPacket()) {
                    ended = true;
                    break;
                }
                // The header is done; the next one follows.
                break;
            }
        }
        // A class that needs no end packet is complete once the packets of the current header are
        // in.
        if (ended || !NeedsEndPacket())
            break;
        if (GetHeaderCount() >= kEntryLimit)
            return RefuseMemoryFull(source);
        if (!TransferNextHeader(source))
            return false;
        const int next = GetHeaderCount() - 1;
        uint16_t size = 0;
        const uint8_t* bytes = GetHeader(next, &size);
        if (IsEndHeader(bytes, size)) {
            if (OnEndHeader())
                break;
            // Back to the loop top, where an end header expects no packets. It isn't added to
            // m_headerCounter and skips CheckAnnounced.
            continue;
        }
        ++m_headerCounter;
        if (!CheckAnnounced(source, next))
            return false;
    }
    if (!AcceptComplete()) {
        // Everything has been answered already; only the user learns of it.
        if (source.link)
            ShowError(kMsgBadAttributes);
        else if (source.file)
            ShowError(kMsgBadFormat, source.file->GetFileName().c_str());
        return false;
    }
    return true;
}

bool CTelvaObject3::ReceiveAllData(CLinkChannel* link)
{
    if (!link)
        return false;
    Source s;
    s.link = link;
    return TransferAll(s);
}

bool CTelvaObject3::ReadRawItemData(CRawItemFile* file)
{
    if (!file)
        return false;
    Source s;
    s.file = file;
    return TransferAll(s);
}

// --- receiving and reading whole items -------------------------------------

bool ReceiveFamilyA(CLinkChannel* link, const uint8_t* header, uint16_t length, CItemList** items)
{
    // Cleared first, so the caller finds null after any failure.
    if (items)
        *items = nullptr;
    if (!link)
        return false;
    CTelvaObject3* item = length >= CTelvaObject3::kHeaderSize ? CreateFamilyAItem(header, length) : nullptr;
    if (!item) {
        link->SendCode(CLinkChannel::codeBadAttributes);
        return false;
    }
    // Only the first kHeaderSize bytes are kept, even if more were given.
    bool ok = item->AppendHeader(header, CTelvaObject3::kHeaderSize, false) >= 0;
    if (!ok) {
        link->SendCode(CLinkChannel::codeMemoryFull);
    } else {
        item->PrepareTransfer(link);
        ok = item->ReceiveAllData(link);
    }
    CItemList* list = nullptr;
    if (ok)
        ok = ConvertFamilyAItem(item, &list);
    // The list is used after this, so the conversion must not leave it pointing into the item.
    delete item;
    // Ownership passes to the caller; without a place to put it, the list is destroyed here. It
    // can be null although the result is true, when the item stands for nothing.
    if (items)
        *items = list;
    else if (list)
        DestroyList(list);
    return ok;
}

CItemList* ReadFamilyARaw(CRawItemFile* file, const uint8_t* header, uint16_t length)
{
    if (!file)
        return nullptr;
    // The length is tested first, so a short header is refused before its code is examined.
    if (length < CTelvaObject3::kHeaderSize || IsScreenImageCode(header)) {
        ShowError(kMsgBadAttributes);
        return nullptr;
    }
    CTelvaObject3* item = CreateFamilyAItem(header, length);
    if (!item) {
        ShowError(kMsgBadAttributes);
        return nullptr;
    }
    if (item->AppendHeader(header, CTelvaObject3::kHeaderSize, false) < 0) {
        ShowError(kMsgMemoryFull);
        delete item;
        return nullptr;
    }
    CItemList* list = nullptr;
    // A failed read skips the conversion; the item is deleted either way.
    bool ok = item->ReadRawItemData(file) && ConvertFamilyAItem(item, &list);
    delete item;
    if (!ok)
        return nullptr;
    // A file whose item stands for nothing opens as an empty catalog
    // rather than failing without a word.
    return list ? list : new CItemList;
}

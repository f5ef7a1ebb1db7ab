// Family B over the link: progress, headers with the overwrite question,
// data records as packets, and the list routines of both directions.

#include "items/CTelvaObject4Link.h"

#include "calctext/TokenConvert.h"
#include "items/CTelvaObject4.h"
#include "items/CTlv4BackUp.h"
#include "items/CTlv4FunctionMemory.h"
#include "items/CTlv4Value.h"
#include "items/ReceivedItem.h"
#include "items/SendWalk.h"
#include "link/CLinkChannel.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <cstring>
#include <memory>

namespace {

// Moves items of this line across a link channel in both directions and keeps the progress display
// in step. On receive, ReceiveFamilyB turns each header into an item, acknowledges it, has the
// item filled and then waits for the next header; ReceiveAllData and ReceiveData read the records
// the last header announces. On send, SendFamilyB walks the list and adds the end packet, while
// SendHeader and SendData put single headers and records on the line. FindRecordPartSpan,
// ReadRecordParts and ForEachRecordPart hold the rule that empty parts do not travel, and raw item
// files use them too.
constexpr int kLine = 4;
// Compared with the result of FamilyBFormatIndex, which counts from 1 and has "END" in sixth
// place.
constexpr int kFormatEnd = 6;

} // namespace

// Goes out through WriteBytes as it stands, so the table holds the complete packet, two bytes more
// than a 48-byte header.
const uint8_t g_familyBEndPacket[50] = {
    0x3A, 'E',  'N',  'D',  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x56,
};

void CTelvaObject4::PrepareTransfer(CLinkChannel* link)
{
    if (!link)
        return;
    // While receiving, an item has just its one new header, so index 0 is right; while sending,
    // the position members tell which header and record are due.
    int header = link->IsSending() ? m_currentHeader : 0;
    int record = link->IsSending() ? m_currentRecord : 0;
    std::string text = GetDisplayName() + " " + TokenBytesToText(PromptName(header), kLine, true) + " ";
    link->StartItemCount();
    link->SetProgressItem(0, DataSize(header, record, 0), text, true);
}

void CTlv4Value::PrepareTransfer(CLinkChannel* link)
{
    if (!link)
        return;
    int header = link->IsSending() ? m_currentHeader : 0;
    std::string name = GetDisplayName();
    if (name.find('\x99') != std::string::npos)
        name = TokenBytesToText(name, kLine, true);
    std::string text = name + " " + TokenBytesToText(PromptName(header), kLine, true) + " ";
    // One unit per element: the packets are counted.
    link->StartItemCount(static_cast<uint16_t>(GetDataBlockLimit()));
    link->SetProgressItem(0, static_cast<uint32_t>(GetRecordCount(header)), text, true);
}

void CTlv4FunctionMemory::PrepareTransfer(CLinkChannel* link)
{
    if (!link)
        return;
    int header = link->IsSending() ? m_currentHeader : 0;
    link->StartItemCount(static_cast<uint16_t>(GetDataBlockLimit()));
    link->SetProgressItem(0, 6, "F-mem " + GetEntryName(header), true);
}

void CTlv4BackUp::PrepareTransfer(CLinkChannel* link)
{
    if (!link)
        return;
    // The progress range covers all parts of the single record, so it needs their sum and not the
    // size of part 0 alone.
    uint32_t total = 0;
    int parts = GetRecordBlockCount(0, 0);
    for (int i = 0; i < parts; ++i)
        total += DataSize(0, 0, i);
    link->StartItemCount();
    link->SetProgressRange(0, total, true);
}

// Works on the last header, so that header must be appended before the call.
bool CTelvaObject4::ReceiveAllData(CLinkChannel* link)
{
    m_currentHeader = static_cast<int16_t>(GetHeaderCount() - 1);
    m_recordCount = static_cast<int16_t>(GetRecordCount(m_currentHeader));
    m_currentRecord = 0;
    // The limit counts blocks, not records, and is tested before each record. With a limit of 10
    // and three-part records the count runs 0, 3, 6, 9, 12: four records are taken, and a fifth is
    // refused.
    while (GetDataBlockCount() < GetDataBlockLimit()) {
        if (m_currentRecord >= m_recordCount)
            return true;
        uint32_t size = 0;
        if (!ReceiveData(link, &size))
            return false;
        ++m_currentRecord;
    }
    // Reaching the limit exactly with the last record is a complete receive, not an overflow.
    if (m_currentRecord >= m_recordCount)
        return true;
    // More blocks than an item holds: the calculator hears "memory full".
    return link->SendCode(CLinkChannel::codeMemoryFull);
}

bool CTelvaObject4::ReceiveData(CLinkChannel* link, uint32_t* size)
{
    int header = GetHeaderCount() - 1;
    int record = m_currentRecord;
    if (size)
        *size = 0;
    // Parts of size 0 have no bytes on the line; the packet frames the
    // parts that have (as in raw item files). An empty program still owns
    // an empty block.
    RecordPartSpan span = FindRecordPartSpan(this, header, record);
    // The total comes from sizes the header claims, so it is checked before ReadRecordParts
    // allocates a block. Exactly 16 MiB still passes.
    if (span.total > kMaxDataBytes)
        return link->SendCode(CLinkChannel::codeMemoryFull);
    RecordPartsRead read = ReadRecordParts(this, header, record, span, size,
                                           [link](uint8_t* block, uint32_t n, bool first, bool last) {
                                               // A record with a single non-empty part gets both
                                               // flags at once.
                                               int flags = (first ? CLinkChannel::partFirst : 0) |
                                                           (last ? CLinkChannel::partLast : 0);
                                               return link->ReceivePart(block, n, flags, 0);
                                           });
    if (read == RecordPartsRead::noMemory)
        return link->SendCode(CLinkChannel::codeMemoryFull);
    if (read == RecordPartsRead::failed)
        return false;
    // A record that brought nothing is not answered: no packet came.
    if (span.first < 0)
        return true;
    // One acknowledgement answers the whole record, after its last part has been read and
    // AcceptRawData has agreed to each.
    return link->SendByte(CLinkChannel::codeAck);
}

bool CTelvaObject4::SendItem(CLinkChannel* link)
{
    // m_currentHeader and m_currentRecord are also what PrepareTransfer reads when the link is
    // sending.
    return SendHeadersAndRecords(this, link, m_currentHeader, m_recordCount, m_currentRecord);
}

bool CTelvaObject4::SendHeader(CLinkChannel* link, int header)
{
    if (header >= GetHeaderCount())
        return true;
    uint16_t size = 0;
    const uint8_t* bytes = GetHeader(header, &size);
    if (!link->SendPacketConfirmed(bytes, size))
        return false;
    // The user is asked only when the other side reports that the item exists; other codes left by
    // a confirmed packet count as success.
    if (link->LastCode() != CLinkChannel::codeExists)
        return true;

    std::string name = GetParent() ? GetDisplayName() : PromptName(header);
    name = TokenBytesToText(name, kLine, false);
    return AnswerOverwrite(link, AskQuestion(kMsgOverwrite, MB_YESNOCANCEL, name.c_str()));
}

bool CTelvaObject4::SendData(CLinkChannel* link, int header, int record)
{
    return ForEachRecordPart(this, header, record, [link](const uint8_t* block, uint32_t size, bool first, bool last) {
        int flags = (first ? CLinkChannel::partFirst : 0) | (last ? CLinkChannel::partLast : 0);
        return link->SendPart(block, size, flags);
    });
}

// Runs over the stored blocks twice: first to find the outer non-empty ones, then to hand them
// over with the right flags. Sizes 0, 12, 0, 5 give from 1 and to 3, so `part` sees 12 as first
// and 5 as last. A false from `part` stops the walk; a record without bytes succeeds with no call.
bool ForEachRecordPart(CTelvaObject* item, int header, int record,
                       const std::function<bool(const uint8_t*, uint32_t, bool, bool)>& part)
{
    int first = item->GetFirstBlock(header, record);
    int n = item->GetRecordBlockCount(header, record);
    if (first < 0)
        return true;
    int count = item->GetDataBlockCount();
    int from = -1, to = -1;
    for (int i = 0; i < n && first + i < count; ++i) {
        uint32_t size = 0;
        item->GetDataBlock(first + i, &size);
        if (size == 0)
            continue;
        if (from < 0)
            from = i;
        to = i;
    }
    for (int i = from; from >= 0 && i <= to; ++i) {
        uint32_t size = 0;
        const uint8_t* block = item->GetDataBlock(first + i, &size);
        if (size == 0)
            continue;
        if (!part(block, size, i == from, i == to))
            return false;
    }
    return true;
}

// Uses the sizes from DataSize because the blocks do not exist yet when a record is read. Sizes 0,
// 12, 0, 5 give first 1, last 3 and total 17.
RecordPartSpan FindRecordPartSpan(CTelvaObject4* item, int header, int record)
{
    RecordPartSpan span;
    int parts = item->GetRecordBlockCount(header, record);
    for (int i = 0; i < parts; ++i) {
        uint32_t n = item->DataSize(header, record, i);
        if (n == 0)
            continue;
        if (span.first < 0)
            span.first = i;
        span.last = i;
        span.total += n;
    }
    return span;
}

// Appends the record's blocks at the end of the item, so records must be read in order, and `span`
// must come from the same header and record. On failure the blocks added so far stay in the item.
RecordPartsRead ReadRecordParts(CTelvaObject4* item, int header, int record, const RecordPartSpan& span,
                                uint32_t* size, const std::function<bool(uint8_t*, uint32_t, bool, bool)>& readPart)
{
    int parts = item->GetRecordBlockCount(header, record);
    for (int i = 0; i < parts; ++i) {
        uint32_t n = item->DataSize(header, record, i);
        if (n == 0) {
            // The empty block keeps one block per part; without it FindUnsoundHeader would count
            // too few and the later parts would shift.
            if (item->AppendDataBlock(nullptr, 0) < 0)
                return RecordPartsRead::noMemory;
            continue;
        }
        // Taken before the allocation, while the count still equals the index the new block will
        // get.
        int position = item->GetDataBlockCount();
        uint8_t* block = item->AllocDataBlock(-1, n);
        if (!block)
            return RecordPartsRead::noMemory;
        if (!readPart(block, n, i == span.first, i == span.last))
            return RecordPartsRead::failed;
        if (!item->AcceptRawData(header, record, i, position, n))
            return RecordPartsRead::failed;
        if (size)
            *size += n;
    }
    return RecordPartsRead::read;
}

// `first` is a header already received. The caller owns the returned list, which is empty but not
// null if no class takes that first header; null means failure, with the items received so far
// destroyed.
CItemList* ReceiveFamilyB(CLinkChannel* link, const uint8_t* first, uint16_t length)
{
    if (!link || !first || length < CTelvaObject4::kHeaderSize)
        return nullptr;
    auto list = std::make_unique<CItemList>();
    auto fail = [&list]() -> CItemList* {
        DestroyItems(list.get());
        return nullptr;
    };
    // Own copy, because the buffer is refilled with each following header.
    uint8_t header[CTelvaObject4::kHeaderSize];
    std::memcpy(header, first, sizeof header);
    bool firstOfGroup = true;
    bool grouped = false;

    for (;;) {
        // A header no class takes ends the transfer with what came before;
        // it is not answered, so the calculator is not told to go on.
        std::unique_ptr<CTelvaObject4> item(CreateFamilyBItem(header, sizeof header));
        if (!item)
            break;
        // Sizes and counts beyond what an item holds are refused before
        // anything is taken: the calculator hears "memory full".
        if (item->AppendHeader(header, sizeof header, false) < 0 || !item->CheckHeader(header, sizeof header) ||
            item->GetRecordCount(0) > item->GetDataBlockLimit()) {
            // The refused item is not in the list yet; its unique_ptr frees it on return.
            link->SendCode(CLinkChannel::codeMemoryFull);
            return fail();
        }
        if (!link->SendByte(CLinkChannel::codeAck))
            return fail();
        // Asked now because `item` is moved away before the answer is needed.
        bool needsEnd = item->NeedsEndPacket();

        std::string group = item->GetGroupName(0);
        if (group.find("File") != std::string::npos) {
            // Only the first item of a run of "File" groups opens the progress group; the ones
            // after it share it.
            if (firstOfGroup) {
                link->BeginGroup(static_cast<uint16_t>(item->GetDataBlockLimit()));
                link->SetProgressItem(0, 6, group, true);
                firstOfGroup = false;
                grouped = true;
            }
        } else {
            // An item outside such a group ends the run, so the next "File" item opens a new one.
            firstOfGroup = true;
            grouped = false;
            link->EndGroup();
            item->PrepareTransfer(link);
        }

        if (!ReceiveIntoList(link, list.get(), std::move(item)))
            return fail();
        // A backup is the whole transfer: no end header follows it.
        if (!needsEnd)
            break;
        if (!link->ReceivePacket(header, sizeof header, 0))
            return fail();
        if (FamilyBFormatIndex(header) == kFormatEnd)
            break;
        if (grouped) {
            link->CountUnit();
            // Six units fill the progress total of 6, so the display starts over, labelled with
            // the group name in the header just read.
            if (link->UnitCount() >= 6) {
                link->RestartUnitCount();
                int n = 8;
                // Drops the 0xFF padding of the 8-byte name: six characters and two 0xFF bytes
                // leave n at 6.
                while (n > 0 && header[18 + n - 1] == 0xFF)
                    --n;
                link->SetProgressItem(0, 6, std::string(reinterpret_cast<const char*>(header + 18), n), true);
            }
        }
    }
    link->EndGroup();
    return list.release();
}

// Returns true on a cancelled overwrite question as well as on a full send. `nested` holds back
// the end packet.
bool SendFamilyB(CLinkChannel* link, CItemList* list, bool nested)
{
    if (!link || !list)
        return false;
    ListSend sent = SendListItems<CTelvaObject4>(link, list, [](CTelvaObject* group) {
        // Each child counts 6 towards the group's progress total, so a group of 5 gives 30.
        return 6 * static_cast<uint32_t>(group->GetChildCount());
    });
    // Cancel at an overwrite question: stop there, no end packet.
    if (sent != ListSend::sent)
        return sent == ListSend::cancelled;
    // No end packet follows a backup.
    if (!nested && !list->empty() && list->back()->NeedsEndPacket())
        return link->WriteBytes(g_familyBEndPacket, sizeof g_familyBEndPacket);
    return true;
}

// Family C over the link: progress, headers with the overwrite question
// (and the remembered answer for dynamic graph memories), data blocks as
// packets, the equation's result header, the special's send, and the list
// routines of both directions with the model packet exchange.

#include "items/familyc/CTelvaObject5Link.h"

#include "calctext/TokenConvert.h"
#include "items/familyc/CTelvaObject5.h"
#include "items/familyc/CTlv5Equation.h"
#include "items/familyc/FamilyCTypes.h"
#include "items/ReceivedItem.h"
#include "items/SendWalk.h"
#include "link/CLinkChannel.h"
#include "platform/Messages.h"

#include "items/familyc/CTlv5Special.h"
#include "platform/MessageIds.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kLine = 5;
constexpr uint16_t kHeaderSize = CTelvaObject5::kHeaderSize;

// Shared by all items and kept between transfers. The initial 0 is neither IDYES nor IDNO, and
// SendHeader treats it as a no.
int g_rememberedAnswer = 0;

// Whether the file name (bytes 10-17) of a header holds "D_MEMG".
bool IsDynaGraphMemory(const uint8_t* header, uint16_t size)
{
    // The name field ends at byte 10 + 8 = 18, so a shorter header cannot hold it.
    if (!header || size < 18)
        return false;
    std::string name(reinterpret_cast<const char*>(header + 10), 8);
    // The text may stand anywhere in the eight bytes, so names with a digit after it match as
    // well.
    return name.find("D_MEMG") != std::string::npos;
}

} // namespace

int RememberedOverwriteAnswer()
{
    return g_rememberedAnswer;
}

void SetRememberedOverwriteAnswer(int answer)
{
    g_rememberedAnswer = answer;
}

void MakeFamilyCModelPacket(uint8_t block[38])
{
    // Filling first leaves 0xFF in the bytes not set below: byte 9 and bytes 34 to 37.
    std::memset(block, 0xFF, 38);
    std::memcpy(block, "MDL1", 4);
    std::memcpy(block + 4, "QM271", 5);
    std::memcpy(block + 10, "038400", 6);
    block[16] = 'N';
    std::memcpy(block + 17, "0.34", 4);
    const uint32_t numbers[3] = {4096, 1024, 256};
    // The numbers go to offsets 21, 25 and 29, four bytes each, and end just before byte 33; 4096
    // is stored as 00 00 10 00.
    for (int i = 0; i < 3; ++i)
        PutBig(numbers[i], block + 21 + 4 * i, 4);
    block[33] = 7;
}

void CTelvaObject5::PrepareTransfer(CLinkChannel* link)
{
    if (!link)
        return;
    // While sending, the send loop keeps the current header in the member. While receiving, the
    // item has just been given its first header and the member is not set yet, so header 0 is
    // used.
    int header = link->IsSending() ? m_currentHeader : 0;
    link->StartItemCount();
    // A header without data sets no progress range or text, though the item count has been
    // started.
    uint32_t size = DataSize(header, 0, 0);
    if (size == 0)
        return;
    // A program's entry name is escape text already and is shown as it is.
    std::string name = GetEntryName(header);
    if (!IsProgramText())
        name = TokenBytesToText(name, kLine, true);
    std::string text = GetDisplayName() + " " + name + " ";
    link->SetProgressItem(0, size, text, true);
}

bool CTelvaObject5::ReceiveAllData(CLinkChannel* link)
{
    // Like the raw file reader, this serves the header appended last and passes its position to
    // ReceiveData through the members.
    m_currentHeader = static_cast<int16_t>(GetHeaderCount() - 1);
    if (m_currentHeader < 0)
        return false;
    m_dataCount = static_cast<int16_t>(GetRecordCount(m_currentHeader));
    for (m_currentPosition = 0; m_currentPosition < m_dataCount; ++m_currentPosition) {
        if (GetDataBlockCount() >= GetDataBlockLimit())
            return link->SendCode(CLinkChannel::codeMemoryFull);
        uint32_t size = 0;
        if (!ReceiveData(link, &size))
            return false;
    }
    return true;
}

bool CTelvaObject5::ReceiveData(CLinkChannel* link, uint32_t* size)
{
    if (size)
        *size = 0;
    int h = m_currentHeader;
    int position = m_currentPosition;
    uint32_t bytes = DataSize(h, position, 0);
    // Without data no part is expected and no acknowledgement is sent; the one for the header was
    // the last.
    if (bytes == 0)
        return true;
    // The size was announced by the other side, so it is bounded before anything is allocated.
    if (bytes > kMaxDataBytes)
        return link->SendCode(CLinkChannel::codeMemoryFull);
    int at = GetFirstBlock(h, position);
    if (at < 0 || at > GetDataBlockCount())
        at = GetDataBlockCount();
    uint8_t* block = AllocDataBlock(at, bytes);
    if (!block)
        return link->SendCode(CLinkChannel::codeMemoryFull);
    if (!link->ReceivePart(block, bytes, CLinkChannel::partWhole, 0))
        return false;
    // The check comes before the acknowledgement, so a block the kind refuses is never confirmed
    // to the sender.
    if (!AcceptRawData(h, position, 0, block, bytes))
        return false;
    if (size)
        *size = bytes;
    return link->SendByte(CLinkChannel::codeAck);
}

bool CTelvaObject5::SendItem(CLinkChannel* link)
{
    return SendHeadersAndRecords(this, link, m_currentHeader, m_dataCount, m_currentPosition);
}

bool CTelvaObject5::SendHeader(CLinkChannel* link, int header)
{
    // An index past the last header counts as sent, with no traffic.
    if (header >= GetHeaderCount())
        return true;
    uint16_t size = 0;
    const uint8_t* bytes = GetHeader(header, &size);
    if (!bytes || !link->SendPacketConfirmed(bytes, size))
        return false;
    // A confirmed packet only means that a reply came. Replies other than "exists" are left in
    // LastCode, where the caller has to look for an abort or a skip.
    if (link->LastCode() != CLinkChannel::codeExists)
        return true;

    // A dynamic graph memory follows its dynamic memory, whose answer
    // stands for it. Its reply is read either way.
    if (IsDynaGraphMemory(bytes, size))
        return AnswerOverwrite(link, g_rememberedAnswer == IDYES ? IDYES : IDNO);

    // A member of a group is asked about by its prompt name, any other item by its entry name.
    std::string name = GetParent() ? PromptName(header) : GetEntryName(header);
    int answer = AskQuestion(kMsgOverwrite, MB_YESNOCANCEL, name.c_str());
    // Cancel is not remembered, so a following dynamic graph memory still uses the last yes or no.
    if (answer == IDYES || answer == IDNO)
        g_rememberedAnswer = answer;
    return AnswerOverwrite(link, answer);
}

bool CTelvaObject5::SendData(CLinkChannel* link, int header, int position)
{
    int first = GetFirstBlock(header, position);
    uint32_t size = 0;
    const uint8_t* block = first >= 0 ? GetDataBlock(first, &size) : nullptr;
    // A header without a block, or with an empty one, is complete after its packet.
    if (!block || size == 0)
        return true;
    return link->SendPart(block, size, CLinkChannel::partWhole);
}

bool CTlv5Equation::SendItem(CLinkChannel* link)
{
    return SendHeadersAndRecords(this, link, m_currentHeader, m_dataCount, m_currentPosition, [&](int h, bool declined) {
        // The coefficients are followed by an empty result matrix, which the
        // calculator fills when it solves the equation.
        // (Not for coefficients the calculator declined.) A result matrix
        // that exists already is overwritten: it only ever holds what the
        // calculator derived from the coefficients.
        std::vector<uint8_t> result;
        if (declined || !MakeResultHeader(h, result))
            return true;
        if (!link->SendPacketConfirmed(result.data(), static_cast<uint16_t>(result.size())))
            return false;
        // The existing matrix is overwritten without a question, and the remembered answer is left
        // untouched.
        return link->LastCode() != CLinkChannel::codeExists || AnswerOverwrite(link, IDYES);
    });
}

bool CTlv5Special::SendItem(CLinkChannel* link)
{
    // Only headers are sent here, no data parts.
    for (m_currentHeader = 0; m_currentHeader < GetHeaderCount(); ++m_currentHeader) {
        if (!link->IsGrouped())
            PrepareTransfer(link);
        if (!SendHeader(link, m_currentHeader))
            return false;
        // An abort ends the walk but still returns true; the code stays in LastCode for the
        // caller.
        if (link->LastCode() == CLinkChannel::codeAbort)
            return true;
        // A skip ends the item only inside a group. On its own, the item goes on to its next
        // header.
        if (link->LastCode() == CLinkChannel::codeSkip && GetParent())
            return true;
    }
    return true;
}

CItemList* ReceiveFamilyC(CLinkChannel* link, const uint8_t* first, uint16_t length)
{
    if (!link || !first || length < kHeaderSize)
        return nullptr;
    auto list = std::make_unique<CItemList>();
    // Every failure after this point goes through here, so items already received are destroyed
    // and the caller gets no partial list.
    auto fail = [&list]() -> CItemList* {
        DestroyItems(list.get());
        return nullptr;
    };
    uint8_t header[kHeaderSize];
    // The first packet was read by the caller. The local copy is overwritten by each later header.
    std::memcpy(header, first, sizeof header);

    for (;;) {
        // A tag or type outside the tables ends the transfer with what came
        // before, unanswered.
        std::unique_ptr<CTelvaObject5> item(CreateFamilyCItem(header, sizeof header));
        if (!item)
            break;
        // The header is appended first because DataSize looks it up in the item. Both checks
        // precede the acknowledgement, so an item that cannot be taken is refused before its data
        // is sent.
        if (item->AppendHeader(header, sizeof header, false) < 0 ||
            item->DataSize(0, 0, 0) > CTelvaObject5::kMaxDataBytes) {
            link->SendCode(CLinkChannel::codeMemoryFull);
            return fail();
        }
        if (!link->SendByte(CLinkChannel::codeAck))
            return fail();
        link->EndGroup();
        item->PrepareTransfer(link);
        // Ownership of the item passes on here; `item` must not be used afterwards.
        if (!ReceiveIntoList(link, list.get(), std::move(item)))
            return fail();
        if (!link->ReceivePacket(header, sizeof header, 0))
            return fail();
        // The end packet is the regular way out and is not acknowledged here.
        if (FindFamilyCTag(header) == kTagEnd)
            break;
    }
    return list.release();
}

bool SendFamilyC(CLinkChannel* link, CItemList* list, bool nested)
{
    if (!link || !list)
        return false;
    // An empty list succeeds without any traffic, not even the model exchange or the end packet.
    if (list->empty())
        return true;
    // Only the outermost call exchanges model packets: ours goes out, theirs is read and
    // acknowledged, then their code is awaited. The contents of their packet are not examined.
    if (!nested) {
        uint8_t model[kHeaderSize];
        MakeFamilyCModelPacket(model);
        uint8_t theirs[kHeaderSize];
        if (!link->SendPacket(model, sizeof model) || !link->ReceivePacket(theirs, sizeof theirs, 0) ||
            !link->SendCode(CLinkChannel::codeAck) || !link->ReceiveCode())
            return false;
    }
    // A group counts as the sum of its members' entries: members with 1, 3 and 2 entries make 6
    // units.
    ListSend sent = SendListItems<CTelvaObject5>(link, list, [](CTelvaObject* group) {
        uint32_t units = 0;
        for (CTelvaObject* member : *group->GetChildren())
            units += static_cast<uint32_t>(member->GetEntryCount());
        return units;
    });
    // A cancelled send counts as success but ends without the end packet; any other incomplete
    // send is a failure.
    if (sent != ListSend::sent)
        return sent == ListSend::cancelled;
    // The end packet closes the whole transfer, so a nested list leaves it to the outer call.
    if (nested)
        return true;
    uint8_t end[kHeaderSize];
    MakeFamilyCEndBlock(end);
    return link->SendPacket(end, sizeof end);
}

/*
 * Runs whole transfers over a link channel: open, begin, conversation, end, and a close whether or
 * not the steps after the open succeeded. Both receiving and screen capture pass through
 * ReceiveConversation, which identifies the family from the first four header bytes, reads the
 * rest of the header and hands over to that family's routine; the mode decides whether items or a
 * screen image are acceptable. Sending picks its routine from the model line in the link's setup.
 * A received list belongs to the caller once handed out and is destroyed here otherwise.
 */
#include "transfer/LinkTransfer.h"

#include "calctext/ModelLine.h"
#include "items/CTelvaObject4.h"
#include "items/CTelvaObject4Link.h"
#include "items/familyc/FamilyCFiles.h"
#include "items/familyc/CTelvaObject5Link.h"
#include "items/familyc/FamilyCTypes.h"
#include "link/CLinkChannel.h"
#include "link/CLinkPort.h"
#include "familya/CTelvaObject3.h"
#include "platform/MessageIds.h"

#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kCaptureTimeout = 2000;
constexpr uint16_t kHeaderB = CTelvaObject4::kHeaderSize;
constexpr uint16_t kHeaderAC = 38;

// The first header: ':' without limit, then its first four bytes. Once ':'
// has come the gap limit holds.
bool ReceiveHeaderStart(CLinkChannel& link, uint8_t* header)
{
    uint32_t gap = link.Timings().gapTimeout;
    return link.WaitForByte(CLinkChannel::codePacketStart, 0) && link.ReadBytes(header, 1, gap, 0) &&
           link.ReadBytes(header + 1, 3, 0, gap);
}

bool ReceiveFamilyAItem(CLinkChannel& link, int mode, const uint8_t* header, CItemList** received,
                        CDibBlock* bitmap)
{
    // The item is made before the header is accepted.
    std::unique_ptr<CTelvaObject3> item(CreateFamilyAItem(header, kHeaderAC));
    if (!item) {
        link.SendCode(CLinkChannel::codeBadAttributes);
        return false;
    }
    if (!link.SendCode(CLinkChannel::codeAck))
        return false;
    // Outside capture the item has only served to test the header before the acknowledgement; it
    // is freed, and ReceiveFamilyA takes over with the same header.
    if (mode != CLinkChannel::modeCapture) {
        item.reset();
        return ReceiveFamilyA(&link, header, kHeaderAC, received);
    }
    if (item->AppendHeader(header, kHeaderAC, false) < 0) {
        link.SendCode(CLinkChannel::codeMemoryFull);
        return false;
    }
    item->PrepareTransfer(&link);
    if (!item->ReceiveAllData(&link))
        return false;
    // The item is freed on return, so the picture has to be taken out of it here.
    if (bitmap)
        *bitmap = item->MakeScreenBitmap();
    return true;
}

// Recurses through HasAnyHeader, so a group without a header of its own counts as soon as
// something at any depth below it has one.
bool HasHeader(CTelvaObject* item)
{
    if (item->GetHeaderCount() > 0)
        return true;
    return item->GetChildCount() > 0 && HasAnyHeader(item->GetChildren());
}

} // namespace

bool HasAnyHeader(const CItemList* list)
{
    if (!list)
        return false;
    for (CTelvaObject* item : *list)
        if (item && HasHeader(item))
            return true;
    return false;
}

ItemFamily RecognizeHeader(const uint8_t* first, uint16_t* length)
{
    uint16_t n = 0;
    ItemFamily family = ItemFamily::None;
    // The first match wins, in the order C, B, A. With no match the family stays None and the
    // length 0.
    if (FindFamilyCTag(first) != kTagNone) {
        family = ItemFamily::C;
        n = kHeaderAC;
    } else if (FamilyBFormatIndex(first) != 0) {
        family = ItemFamily::B;
        n = kHeaderB;
    } else if (IsFamilyACode(first) && std::memcmp(first, "BU", 2) != 0) {
        // A backup comes only inside an "AL" transfer.
        family = ItemFamily::A;
        n = kHeaderAC;
    }
    if (length)
        *length = n;
    return family;
}

// Sends the calculator's own model packet back to it and acts on the code it answers with, which
// SendPacketConfirmed leaves in LastCode().
bool ReceiveModelPacket(CLinkChannel& link, const uint8_t* packet)
{
    // A refusal (0x22) has shown its message in the answer check.
    if (!link.SendPacketConfirmed(packet, kHeaderAC))
        return false;
    switch (link.LastCode()) {
    case CLinkChannel::codeAck:
        return link.SendCode(CLinkChannel::codeAck) && link.Pause(link.Timings().handshakePause);
    case CLinkChannel::codeSkip: {
        // The calculator wants its own speed and parity.
        if (!link.SendCode(CLinkChannel::codeAck))
            return false;
        // The acknowledgement above has to go out before ReopenPort, while both ends still use the
        // old settings. The new ones are read from the model packet itself.
        std::string settings = link.ModelPacketSettings(packet, kHeaderAC);
        if (settings.empty())
            return link.TakePortResult(PortBadSettings);
        // Going on with a closed port would only fail later, less clearly.
        return link.ReopenPort(settings) && link.Pause(link.Timings().handshakePause);
    }
    default:
        return true;
    }
}

bool ReceiveConversation(CLinkChannel& link, int mode, CItemList** received, CDibBlock* bitmap)
{
    // One buffer serves both header sizes, so kHeaderB must not be smaller than kHeaderAC. After a
    // 38-byte header the bytes behind it stay 0xFF.
    uint8_t header[kHeaderB];
    std::memset(header, 0xFF, sizeof header);
    if (!ReceiveHeaderStart(link, header))
        return false;
    uint16_t length = 0;
    ItemFamily family = RecognizeHeader(header, &length);
    if (family == ItemFamily::None) {
        link.SendCode(CLinkChannel::codeBadAttributes);
        return false;
    }
    // The 4 stands for the bytes ReceiveHeaderStart has already stored: of a 38-byte header, 34
    // are still to come.
    if (!link.ReceivePacket(header, length, 4))
        return false;
    // Wire-level items become rk-3100/RKC-5600 items, and name themselves so.
    link.SetNameFamily(family == ItemFamily::C ? ItemFamily::C : ItemFamily::B);

    if (family == ItemFamily::C && FindFamilyCTag(header) == kTagModel) {
        if (!ReceiveModelPacket(link, header))
            return false;
        // The first item header overwrites the model packet, so the checks and the dispatch below
        // see the item; nothing of it has been read yet, hence the 0.
        if (!link.ReceivePacket(header, kHeaderAC, 0))
            return false;
        // After the model packet only the line's own headers make sense.
        int tag = FindFamilyCTag(header);
        if (tag == kTagNone || tag == kTagModel) {
            link.SendCode(CLinkChannel::codeBadAttributes);
            return false;
        }
    }

    bool screen = family == ItemFamily::A && IsScreenImageCode(header);
    // Refuses a mismatch either way: a screen image while receiving items, or an item while
    // capturing. Families B and C never count as a screen here, so capture turns them down.
    if (screen != (mode == CLinkChannel::modeCapture)) {
        link.SendCode(CLinkChannel::codeBadAttributes);
        return false;
    }

    CItemList* list = nullptr;
    switch (family) {
    case ItemFamily::C:
        list = ReceiveFamilyC(&link, header, kHeaderAC);
        break;
    case ItemFamily::B:
        list = ReceiveFamilyB(&link, header, kHeaderB);
        break;
    default:
        // Only family A is left here. Its routine deals with `received` or `bitmap` itself, while
        // the other two return a list that is passed on below.
        return ReceiveFamilyAItem(link, mode, header, received, bitmap);
    }
    if (!list)
        return false;
    if (received)
        *received = list;
    else
        DestroyList(list);
    return true;
}

bool SendConversation(CLinkChannel& link, CItemList* items)
{
    // Any line that is not family C is sent with the family B routine. The false has SendFamilyC
    // do the model exchange and "END1" as well as the items.
    if (FamilyOfLine(link.Setup().modelLine) == ItemFamily::C)
        return SendFamilyC(&link, items, false);
    return SendFamilyB(&link, items, false);
}

bool ReceiveTransfer(CLinkChannel& link, CItemList** received)
{
    if (received)
        *received = nullptr;
    if (!link.Open(CLinkChannel::modeReceive))
        return false;
    link.SetMessage(kMsgReceiving);
    CItemList* list = nullptr;
    bool ok = link.BeginReceive() && ReceiveConversation(link, CLinkChannel::modeReceive, &list, nullptr) &&
              link.EndReceive();
    link.Close();
    if (!ok) {
        // A list can exist despite the failure, when the conversation succeeded but EndReceive did
        // not.
        if (list)
            DestroyList(list);
        return false;
    }
    if (received)
        *received = list;
    else
        DestroyList(list);
    return true;
}

bool CaptureTransfer(CLinkChannel& link, CDibBlock* bitmap)
{
    if (bitmap)
        bitmap->clear();
    if (!link.Open(CLinkChannel::modeCapture))
        return false;
    link.SetMessage(kMsgCapturing);
    // The wait for the header stays unlimited; the screen's packets must
    // follow it promptly.
    link.LimitDataWaits(kCaptureTimeout);
    // Filled separately so that the caller's bitmap, cleared above, stays empty unless EndReceive
    // succeeds too.
    CDibBlock image;
    bool ok = link.BeginReceive() && ReceiveConversation(link, CLinkChannel::modeCapture, nullptr, &image) &&
              link.EndReceive();
    link.Close();
    if (ok && bitmap)
        *bitmap = std::move(image);
    return ok;
}

bool SendTransfer(CLinkChannel& link, CItemList* items)
{
    // A null list, or one with nothing but empty groups, counts as sent without the port being
    // opened.
    if (!HasAnyHeader(items))
        return true;
    if (!link.Open(CLinkChannel::modeSend))
        return false;
    link.SetMessage(kMsgSending);
    bool ok = link.BeginSend() && SendConversation(link, items) && link.EndSend();
    link.Close();
    return ok;
}

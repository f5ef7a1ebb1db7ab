#pragma once
// Moving lists of rk-3100/RKC-5600 items (family B) over the link.

#include "items/CTelvaObject.h"

#include <cstdint>
#include <functional>

class CLinkChannel;

// Hands each non-empty block of a record of `item` to `part`, telling
// whether it is the first and the last of them: the packets of the record,
// as the link sends them and raw item files keep them. Blocks of size 0 are
// left out, as neither the calculator nor the file reader expects a packet
// for them. Stops at the first part that fails.
bool ForEachRecordPart(CTelvaObject* item, int header, int record,
                       const std::function<bool(const uint8_t*, uint32_t, bool, bool)>& part);

// The 50 bytes that end a transfer of this line: ':', "END", 45 x 0xFF and
// the checksum 0x56. No answer follows it.
extern const uint8_t g_familyBEndPacket[50];

// Receives items until the end header, a backup, or a header no class
// takes (which is left unanswered), starting with `header` (48 bytes,
// already received, not yet answered). Each header is answered 0x06 only
// once an item has been made for it and its sizes are sound; absurd sizes
// are refused with 0x24. Null on failure: everything received is gone.
CItemList* ReceiveFamilyB(CLinkChannel* link, const uint8_t* header, uint16_t length);

// Sends the items in list order, groups by their children. Unless nested,
// the end packet follows the last item (not after a backup, and not when
// the user stopped the send with Cancel, which is success).
bool SendFamilyB(CLinkChannel* link, CItemList* list, bool nested);

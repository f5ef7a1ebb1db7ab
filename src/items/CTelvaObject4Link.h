#pragma once
// Moving lists of rk-3100/RKC-5600 items (family B) over the link, and the
// record packet walks the link and raw item files share.

#include "items/CTelvaObject.h"

#include <cstdint>
#include <functional>

class CLinkChannel;
class CTelvaObject4;

// Hands each non-empty block of a record of `item` to `part`, telling
// whether it is the first and the last of them: the packets of the record,
// as the link sends them and raw item files keep them. Blocks of size 0 are
// left out, as neither the calculator nor the file reader expects a packet
// for them. Stops at the first part that fails.
bool ForEachRecordPart(CTelvaObject* item, int header, int record,
                       const std::function<bool(const uint8_t*, uint32_t, bool, bool)>& part);

// The parts with bytes of a record being read: the first and the last of
// them (-1 when there are none) and their sum of DataSize.
struct RecordPartSpan {
    int first = -1;
    int last = -1;
    uint64_t total = 0;
};
RecordPartSpan FindRecordPartSpan(CTelvaObject4* item, int header, int record);

// Reads the parts of a record into new blocks of `item`: `readPart` fills
// each part that has bytes (telling whether it is the first and the last
// of `span`); a part of size 0 gets an empty block all the same, which
// keeps the blocks in line with the headers. Adds the bytes read to
// `*size`. Stops at the first part that fails or finds no memory.
enum class RecordPartsRead { read, failed, noMemory };
RecordPartsRead ReadRecordParts(CTelvaObject4* item, int header, int record, const RecordPartSpan& span,
                                uint32_t* size, const std::function<bool(uint8_t*, uint32_t, bool, bool)>& readPart);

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

#pragma once
// Moving lists of SYMBOLA RK items (family C) over the link.

#include "items/CTelvaObject.h"

#include <cstdint>

class CLinkChannel;

// The program's own 38-byte model packet: "MDL1", "QM271", 0xFF, "038400",
// 'N', "0.34", 4096, 1024, 256 (4 bytes each, big-endian), 7, 4 x 0xFF.
void MakeFamilyCModelPacket(uint8_t block[38]);

// Receives items until "END1" or a header no class takes (left
// unanswered), starting with `header` (38 bytes, already received, not yet
// answered; the model packet has been dealt with). Each header is answered
// 0x06 once an item has been made for it and its size is sound; absurd
// sizes are refused with 0x24. Null on failure: everything received is gone.
CItemList* ReceiveFamilyC(CLinkChannel* link, const uint8_t* header, uint16_t length);

// Sends the items in list order, collections by their members. Unless
// nested, the model packets are exchanged first and "END1" ends the send
// (not when the user stopped it with Cancel, which is success).
bool SendFamilyC(CLinkChannel* link, CItemList* list, bool nested);

// The answer to the last overwrite question of this run on this line,
// applied to dynamic graph memories ("D_MEMG"), which are never asked
// about: IDYES, IDNO, or 0 for none yet (counts as No).
int RememberedOverwriteAnswer();
void SetRememberedOverwriteAnswer(int answer);

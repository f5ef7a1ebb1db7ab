#pragma once
// Lists of SYMBOLA RK items in catalog files and raw item files. The
// file-level readers and writers (which open the file and read the first
// header) call these through items/FamilyDispatch.h.

#include "items/FamilyDispatch.h"

// The raw writer with the nested flag: a nested call (the members of a
// collection) writes no end block.
bool WriteFamilyCRawList(CRawItemFile* file, CItemList* list, bool nested);

// True when the list (or a collection in it) holds class-set blocks, which
// catalog files cannot hold.
bool HoldsClassSetItems(const CItemList* list);

// The 40 bytes that end a raw item file of this line: ':', "END1",
// 34 bytes 0xFF and the checksum 0x1A.
void MakeFamilyCEndPacket(uint8_t packet[40]);

#pragma once
// Lists of SYMBOLA RK items in catalog files and raw item files, called by
// the file-level readers and writers (which open the file and read the
// first header).

#include "items/CTelvaObject.h"

#include <cstdint>

class CTextFile;
class CRawItemFile;

// True when `length` bytes of `tag` equal the start of a family C packet
// tag ("MCS1", "BKU1", ...).
bool IsFamilyCPacketTag(const uint8_t* tag, int length);
// Family C catalog reader and writer; the reader shows its own message and
// returns null on failure.
CItemList* ReadFamilyCCatalog(CTextFile* reader);
bool WriteFamilyCCatalog(CTextFile* writer, CItemList* list);
// Family C raw reader, given the first header (':' and the header read).
CItemList* ReadFamilyCRaw(CRawItemFile* file, const uint8_t* header, uint16_t length);
bool WriteFamilyCRaw(CRawItemFile* file, CItemList* list);

// The raw writer with the nested flag: a nested call (the members of a
// collection) writes no end block.
bool WriteFamilyCRawList(CRawItemFile* file, CItemList* list, bool nested);

// True when the list (or a collection in it) holds class-set blocks, which
// catalog files cannot hold.
bool HoldsClassSetItems(const CItemList* list);

// The 40 bytes that end a raw item file of this line: ':', "END1",
// 34 bytes 0xFF and the checksum 0x1A.
void MakeFamilyCEndPacket(uint8_t packet[40]);

#pragma once
// Where the item file readers and writers hand over to the other model
// lines. Family C (SYMBOLA RK) and family A (wire-level items) provide these
// in their own code; family A's two have weak stand-ins that refuse with a
// "not supported" message until then (FamilyDispatchDefaults.cpp).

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

// True when the first bytes of a header are a family A code.
bool IsFamilyACode(const uint8_t* code);
// Family A raw reader: reads the wire items and returns the family B items
// they stand for.
CItemList* ReadFamilyARaw(CRawItemFile* file, const uint8_t* header, uint16_t length);

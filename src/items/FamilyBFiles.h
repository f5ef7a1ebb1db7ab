#pragma once
// Catalog and raw item file readers and writers for lists of items of the
// rk-3100/RKC-5600 line.

#include "items/CTelvaObject.h"

#include <cstdint>

class CTextFile;
class CRawItemFile;

// Reads every header record to the end of the file; 6006 with the line
// number on any error.
CItemList* ReadFamilyBCatalog(CTextFile* reader);
bool WriteFamilyBCatalog(CTextFile* writer, CItemList* list);
// Reads the items from the first header on (':' and the header already
// read) until "END", a backup, or an unknown header.
CItemList* ReadFamilyBRaw(CRawItemFile* file, const uint8_t* header, uint16_t length);
// The end packet follows unless nested or the last item is a backup.
bool WriteFamilyBRaw(CRawItemFile* file, CItemList* list, bool nested);

// The 50 bytes of the end packet (':', "END", 45 x 0xFF, checksum 0x56).
extern const uint8_t kFamilyBEndPacket[50];

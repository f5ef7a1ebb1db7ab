#pragma once
// Packet tags of the SYMBOLA RK line and the factory that turns a header
// block into the right item.

#include <cstdint>

class CTelvaObject5;

// Positions in the tag table (1-based; 0 = no family C tag).
enum FamilyCTag {
    kTagNone = 0,
    kTagModel = 1,    // "MDL1" model packet
    kTagMcs = 2,      // "MCS1" main-memory file
    kTagBackUp = 3,   // "BKU1" memory backup
    kTagAddin = 4,    // "ADD1" add-in
    kTagClassBku = 5, // "BKU2" class-set block
    kTagClassAdd = 6, // "ADD2" class-set block
    kTagSpecial = 7,  // "SET1" special setting
    kTagEnd = 8,      // "END1" end of transmission
};

// The eight tags in table order.
extern const char* const g_familyCTags[8];

// The position of the header's first four bytes in the tag table, 0 for
// none (or no bytes).
int FindFamilyCTag(const uint8_t* header);

// A new empty item for the header block, or null: MCS1 headers go through
// the main-memory type table (type number read signed, file-name prefixes
// searched in table order), BKU1/ADD1/BKU2/ADD2/SET1 make their classes,
// MDL1, END1, unknown tags and types make nothing. The caller appends the
// header.
CTelvaObject5* CreateFamilyCItem(const uint8_t* header, uint16_t length = 38);

// The 38-byte end block ("END1" and 34 bytes 0xFF).
void MakeFamilyCEndBlock(uint8_t block[38]);

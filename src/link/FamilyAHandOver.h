#pragma once
// Where the receive conversation hands over to the wire-level items of the
// rk-3100/RKC-5600 line (family A). The defaults in FamilyAHandOver.cpp
// make no items; the family A code replaces them with its own.

#include "items/CTelvaObject.h"

#include <cstdint>

// A new empty family A item for a 38-byte header, or null.
CTelvaObject* CreateFamilyAItem(const uint8_t* header, uint16_t length);
// The catalog items a received family A item stands for (an empty list
// when it stands for nothing), or null on failure. The item stays with the
// caller.
CItemList* ConvertFamilyAItem(CTelvaObject* item);

// "DD" or "DC": a screen image header.
bool IsScreenImageCode(const uint8_t* header);

#pragma once
// Helpers of the SYMBOLA RK item tests: headers and items made from bytes,
// catalog text written and read through real files.

#include "items/CTelvaObject.h"
#include "support/TestBytes.h"

#include <cstdint>
#include <string>
#include <vector>

class CTelvaObject5;

Bytes operator""_b(const char* text, size_t length);

// Other headers of the line (McsHeader and BackUpHeader are TestBytes.h's).
Bytes SpecialHeader(uint8_t number, uint8_t recr, const std::string& optionName);
Bytes TagHeader(const char* tag);
// A 9-byte element from its leading bytes.
Bytes Element(std::initializer_list<uint8_t> leading);
Bytes Concat(std::initializer_list<Bytes> parts);

// The factory's item for the header, with the header and (unless empty)
// the data block. Null when the factory makes none.
CTelvaObject5* MakeItem(const Bytes& header, const Bytes& data = {});

// The catalog text of one item (every header), as the file holds it.
std::string CatalogText(CTelvaObject* item);
// The lines between "%Data Record" and "%End" of the first entry of a
// catalog text, without their CR LF.
std::vector<std::string> DataLines(const std::string& text);
// Reads catalog text through a real file with the family C reader; null
// after a failure.
CItemList* ReadCatalogText(const std::string& text);
// A round trip through the catalog reader: the item's entries read back.
CItemList* CatalogRoundTrip(CTelvaObject* item);

// The first leaf of a list, looking into collections.
CTelvaObject* FirstLeaf(const CItemList* list);
// The data block of (header, 0) of an item.
Bytes BlockOf(CTelvaObject* item, int header = 0);
Bytes HeaderOf(CTelvaObject* item, int header = 0);

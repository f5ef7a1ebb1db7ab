#pragma once
// Builders of family B items for the tests.

#include "items/CTelvaObject4.h"
#include "support/TestBytes.h"

#include <cstdint>
#include <string>
#include <vector>

// A 48-byte header: Format, switch 0, data type, the rest 0xFF (its fields
// are written with PutField and PutBig of TestBytes.h).
Bytes FamilyBHeader(const char* format, const char* dataType);

// An item made by the factory for the header, holding it and the blocks.
CTelvaObject4* MakeItem(const Bytes& header, const std::vector<Bytes>& blocks);
// A text or function item: capacity = data size + 2.
CTelvaObject4* MakeText(const char* format, const char* type, const std::string& name,
                        const std::string& group, const Bytes& data, int nameWidth = 8);
// A graph or other function with a mark.
CTelvaObject4* MakeFunction(const char* type, const std::string& name, uint8_t mark,
                            const std::string& group, const Bytes& data);
// A memory item of data type `type` whose record holds `size` bytes in
// parts of 65000 (byte i = (i * seed) mod 251).
CTelvaObject4* MakeMemory(const char* type, const std::string& name, uint32_t size, unsigned seed);

// Adds the item to the list as a catalog does (wrap, merge).
void AddToList(CItemList* list, CTelvaObject* item);
// Token bytes of a string of one-byte codes, ended by 0xFF.
Bytes Program(const std::string& codes);
// The CR LF lines of a catalog text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

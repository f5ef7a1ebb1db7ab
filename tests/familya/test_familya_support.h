#pragma once
// Shared pieces of the family A tests: wire headers and packets as a
// calculator of the rk-3100/RKC-5600 line sends them, raw item files made
// of them, and looks into the family B items they become.

#include "items/CTelvaObject.h"
#include "familya/CTelvaObject3.h"
#include "support/TestBytes.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fa {

// A 38-byte family A header: the code, then 0xFF, with the given fields
// written at their offsets.
std::string Header(const std::string& code, std::initializer_list<std::pair<int, std::string>> fields = {});
std::string Byte(int value);
// ':', the bytes and their checksum; with `unsummed` leading bytes left
// out of the checksum.
std::string Frame(const std::string& bytes, size_t unsummed = 0);
// The end packet / end header of a multi-packet transfer: 0x17, 0xFF, then
// 0xFF up to `length`.
std::string End(size_t length);

// 8-byte numbers of the "R8" form and 10-byte numbers, recognisable by the
// seed.
std::string ShortNumber(uint8_t seed);
std::string LongNumber(uint8_t seed);
// What a short number becomes in the long form.
std::string Converted(const std::string& shortNumber);

// A raw item file of the packets (the first one the header), read with the
// program's raw-file reader. Null when the reader refused it.
CItemList* ReadStream(const std::string& stream);
// The same, but the wire item itself (read, not converted). Null on failure.
std::unique_ptr<CTelvaObject3> ReadWireItem(const std::string& stream);

// Header and block bytes of family B items.
std::string HeaderBytes(CTelvaObject* item, int header);
std::string Field(CTelvaObject* item, int header, int offset, int width);
std::string BlockBytes(CTelvaObject* item, int block);
// The only child of a group (null unless it has exactly one).
CTelvaObject* OnlyChild(CTelvaObject* group);
// The child of the group of that class, or null.
CTelvaObject* ChildOfClass(CTelvaObject* group, const char* className);

} // namespace fa

#pragma once
// Byte fields and headers made by hand for the tests: big-endian numbers
// and 0xFF-padded name fields (as strings for packets, into byte vectors
// for blocks), and the headers of the SYMBOLA RK line the tests of several
// folders build.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& s);
std::string ToString(const Bytes& b);

// `value` in `width` bytes, most significant first.
std::string Big(uint32_t value, int width);
void PutBig(Bytes& b, int offset, int width, uint32_t value);
// A name field: the text (at most `width` bytes) padded with 0xFF.
std::string Name(const std::string& text, int width);
// Copies at most `width` bytes of text into the field; the rest keeps its
// bytes.
void PutField(Bytes& b, int offset, int width, const std::string& text);

// A 38-byte MCS1 header: type number, file and option name (8 bytes each)
// and Capacity.
Bytes McsHeader(int typeNumber, const std::string& fileName, const std::string& optionName, uint32_t capacity);
// A 38-byte BKU1 header of a memory type (4 bytes) and Capacity.
Bytes BackUpHeader(const std::string& memoryType, uint32_t capacity);

/*
 * Converts between byte vectors and strings and builds fixed-width fields, from which the two
 * 38-byte headers are put together.
 */
#include "support/TestBytes.h"

#include <algorithm>
#include <cstring>

Bytes ToBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

std::string ToString(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

std::string Big(uint32_t value, int width)
{
    std::string bytes(static_cast<size_t>(width), '\0');
    // Filled from the last byte backwards: 0x1234 in width 4 gives 00 00 12 34, and in width 1
    // only 34.
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[static_cast<size_t>(i)] = static_cast<char>(value & 0xFF);
    return bytes;
}

void PutBig(Bytes& b, int offset, int width, uint32_t value)
{
    std::string bytes = Big(value, width);
    // Nothing grows here; the vector must already reach offset + width.
    std::memcpy(b.data() + offset, bytes.data(), bytes.size());
}

std::string Name(const std::string& text, int width)
{
    // Cut or filled to the exact width: "AB" in width 4 becomes 41 42 FF FF.
    std::string field = text.substr(0, static_cast<size_t>(width));
    field.resize(static_cast<size_t>(width), '\xFF');
    return field;
}

void PutField(Bytes& b, int offset, int width, const std::string& text)
{
    // Shorter text leaves the rest of the field as it was, here the 0xFF fill.
    std::memcpy(b.data() + offset, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(width)));
}

Bytes McsHeader(int typeNumber, const std::string& fileName, const std::string& optionName, uint32_t capacity)
{
    Bytes h(38, 0xFF);
    PutField(h, 0, 4, "MCS1");
    h[4] = 0;
    PutBig(h, 5, 4, capacity);
    h[9] = static_cast<uint8_t>(typeNumber);
    PutField(h, 10, 8, fileName);
    PutField(h, 18, 8, optionName);
    return h;
}

Bytes BackUpHeader(const std::string& memoryType, uint32_t capacity)
{
    Bytes h(38, 0xFF);
    PutField(h, 0, 4, "BKU1");
    PutField(h, 4, 4, memoryType);
    PutBig(h, 8, 4, capacity);
    return h;
}

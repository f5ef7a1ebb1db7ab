#pragma once
// Unsigned numbers in byte fields. Item headers and data blocks of every
// family hold big-endian numbers of 1 to 4 bytes; the image file formats
// (bitmap, TIFF, PCX) and a few family C data fields are little-endian, PNG
// is big-endian. Callers check bounds.

#include <cstddef>
#include <cstdint>
#include <vector>

// The n bytes as one big-endian number (0 for no bytes).
inline uint32_t GetBig(const uint8_t* p, int n)
{
    uint32_t v = 0;
    for (int i = 0; p && i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Writes v big-endian into n bytes; a value too wide keeps its low bytes.
inline void PutBig(uint32_t v, uint8_t* p, int n)
{
    for (int i = n - 1; p && i >= 0; --i) {
        p[i] = static_cast<uint8_t>(v);
        v >>= 8;
    }
}

inline uint16_t GetLE16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t GetLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void PutLE16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void PutLE32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

inline void AppendBE32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

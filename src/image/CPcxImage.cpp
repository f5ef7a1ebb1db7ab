/*
 * Builds a whole PCX file in memory and saves it in one step. WriteToFile fills the 128-byte
 * header, then walks the bottom-up bitmap from its last row to its first and passes each line, or
 * each of four planes of a line, to EncodeLine, which appends to the same buffer. The colour table
 * is read at offset 40 and relies on the base class holding a full table of 2 or 16 entries.
 */
#include "image/CPcxImage.h"

#include "image/DibFormat.h"
#include "platform/ByteOrder.h"

#include <algorithm>

namespace {

constexpr size_t kHeaderSize = 128;

// Weighted sum of a blue, green, red entry, scaled by 1000; white gives 255000. Only comparisons
// use it, so it is never divided back.
int Brightness(const uint8_t* quad)
{
    return 299 * quad[2] + 587 * quad[1] + 114 * quad[0];
}

void PutColour(uint8_t* rgb, const uint8_t* quad)
{
    rgb[0] = quad[2];
    rgb[1] = quad[1];
    rgb[2] = quad[0];
}

} // namespace

void CPcxImage::EncodeLine(const uint8_t* line, size_t size, std::vector<uint8_t>& out)
{
    size_t i = 0;
    while (i < size) {
        const uint8_t value = line[i];
        size_t count = 1;
        // The count has six bits, so a run ends at 63. Seventy zero bytes become FF 00 C7 00.
        while (i + count < size && count < 63 && line[i + count] == value)
            ++count;
        // A single byte with both top bits set would be read as a count, so it is written as a run
        // of one: C5 becomes C1 C5.
        if (count == 1 && (value & 0xC0) != 0xC0) {
            out.push_back(value);
        } else {
            out.push_back(static_cast<uint8_t>(0xC0 + count));
            out.push_back(value);
        }
        i += count;
    }
}

bool CPcxImage::WriteToFile(const std::string& path)
{
    const CDibBlock& dib = GetBitmap();
    CDibInfo info;
    if (!GetDibInfo(dib, info) || (info.bitCount != 1 && info.bitCount != 4))
        return RefuseWrite(path);

    const bool four = info.bitCount == 4;
    const uint32_t width = static_cast<uint32_t>(info.width);
    const uint32_t height = static_cast<uint32_t>(info.height);
    const size_t lineBytes = (width + 7) / 8;
    const uint8_t* table = dib.data() + 40;

    std::vector<uint8_t> out(kHeaderSize, 0);
    uint8_t* h = out.data();
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = 1;
    // The header stores the last column and row, not the size, hence the minus one.
    PutLE16(h + 8, width - 1);
    PutLE16(h + 10, height - 1);
    PutLE16(h + 12, 300);
    PutLE16(h + 14, 300);
    bool invert = false;
    if (four) {
        for (int i = 0; i < 16; ++i)
            PutColour(h + 16 + 3 * i, table + 4 * i);
    } else {
        invert = Brightness(table) < Brightness(table + 4);
        PutColour(h + 16, table + (invert ? 4 : 0));
        PutColour(h + 19, table + (invert ? 0 : 4));
    }
    h[65] = four ? 4 : 1;
    PutLE16(h + 66, static_cast<uint32_t>(lineBytes));
    PutLE16(h + 68, 1);

    // Bits beyond the picture's width keep their value when inverting.
    const unsigned tailBits = width % 8;
    // For a width of 20 the last byte has 4 picture bits and the mask is F0; a width divisible by
    // 8 uses the whole byte.
    const uint8_t tailMask = tailBits ? static_cast<uint8_t>(0xFF << (8 - tailBits)) : 0xFF;

    std::vector<uint8_t> line(lineBytes * (four ? 4 : 1));
    const uint8_t* rows = dib.data() + info.pixelOffset;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = rows + static_cast<size_t>(height - 1 - y) * info.rowBytes;
        if (!four) {
            std::copy(row, row + lineBytes, line.begin());
            if (invert) {
                // The loop stops before the last byte, which is inverted through the mask instead.
                for (size_t i = 0; i + 1 < lineBytes; ++i)
                    line[i] = static_cast<uint8_t>(~line[i]);
                line[lineBytes - 1] ^= tailMask;
            }
            EncodeLine(line.data(), lineBytes, out);
            continue;
        }
        // Plane k holds bit k of every pixel, the leftmost pixel in the
        // most significant bit.
        std::fill(line.begin(), line.end(), 0);
        for (uint32_t x = 0; x < width; ++x) {
            // The left pixel of a pair is the high nibble. Pixel 9 with value 5 comes from the low
            // nibble of byte 4 and sets bit 0x40 in byte 1 of planes 0 and 2.
            const unsigned pixel = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            for (unsigned k = 0; k < 4; ++k)
                if (pixel & (1u << k))
                    line[k * lineBytes + x / 8] |= bit;
        }
        for (unsigned k = 0; k < 4; ++k)
            EncodeLine(line.data() + k * lineBytes, lineBytes, out);
    }
    if (!WriteWholeFile(path, out))
        return false;
    SetFileName(path);
    return true;
}

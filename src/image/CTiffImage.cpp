/*
 * Lays out a little-endian TIFF file in one buffer: header, directory, resolutions, an optional
 * colour map, then the pixel strip. WriteToFile computes all offsets first, because the directory
 * entries hold them, and then fills the areas in. The 1-bit and 4-bit layouts differ in the number
 * of entries and in the colour map, which moves everything behind the directory. The bitmap's
 * colour table decides the photometric value or supplies the map.
 */
#include "image/CTiffImage.h"

#include "image/DibFormat.h"
#include "platform/ByteOrder.h"

namespace {

constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;
constexpr uint16_t kRational = 5;

// One directory entry, 12 bytes in the file. The value field holds the value itself when it fits
// into four bytes, otherwise the file offset of the data.
struct CTiffField {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;
};

int Brightness(const uint8_t* quad)
{
    return 299 * quad[2] + 587 * quad[1] + 114 * quad[0];
}

} // namespace

bool CTiffImage::WriteToFile(const std::string& path)
{
    const CDibBlock& dib = GetBitmap();
    CDibInfo info;
    if (!GetDibInfo(dib, info) || (info.bitCount != 1 && info.bitCount != 4))
        return RefuseWrite(path);

    const bool four = info.bitCount == 4;
    const uint32_t width = static_cast<uint32_t>(info.width);
    const uint32_t height = static_cast<uint32_t>(info.height);
    const uint32_t rowBytes = four ? (width + 1) / 2 : (width + 7) / 8;
    // The colour map is the last entry in the list, so a count of 13 leaves it out for 1-bit
    // pictures.
    const uint32_t entries = four ? 14 : 13;
    // The directory starts at 8 with a 2-byte count, so entries begin at 10; 13 of them end at
    // 166. The 4-byte link to a next directory follows.
    const uint32_t nextDir = 10 + 12 * entries;   // 166 or 178
    const uint32_t xres = nextDir + 4;            // 170 or 182
    const uint32_t yres = xres + 8;               // 178 or 190
    const uint32_t colourMap = yres + 8;          // 198 (4 bits only)
    const uint32_t start = four ? colourMap + 96 : yres + 8;  // 294 or 186

    uint32_t photometric = 3;
    if (!four) {
        const uint8_t* table = dib.data() + 40;
        // Two equally bright colours give 1.
        photometric = Brightness(table) > Brightness(table + 4) ? 0 : 1;
    }

    // Entries must stay in ascending tag order. Adding one also means raising both counts in
    // entries, from which the offsets follow.
    const CTiffField fields[] = {
        {254, kLong, 1, 0},
        {256, kShort, 1, width},
        {257, kShort, 1, height},
        {258, kShort, 1, four ? 4u : 1u},
        {259, kShort, 1, 1},
        {262, kShort, 1, photometric},
        {273, kLong, 1, start},
        {277, kShort, 1, 1},
        {278, four ? kShort : kLong, 1, height},
        {279, kLong, 1, rowBytes * height},
        {282, kRational, 1, xres},
        {283, kRational, 1, yres},
        {296, kShort, 1, 2},
        {320, kShort, 48, colourMap},
    };

    std::vector<uint8_t> out(start + static_cast<size_t>(rowBytes) * height, 0);
    uint8_t* p = out.data();
    p[0] = 'I';
    p[1] = 'I';
    PutLE16(p + 2, 42);
    PutLE32(p + 4, 8);
    PutLE16(p + 8, entries);
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t* e = p + 10 + 12 * i;
        PutLE16(e, fields[i].tag);
        PutLE16(e + 2, fields[i].type);
        PutLE32(e + 4, fields[i].count);
        // A SHORT value sits in the first two bytes of the value field.
        if (fields[i].type == kShort && fields[i].count == 1)
            PutLE16(e + 8, fields[i].value);
        else
            PutLE32(e + 8, fields[i].value);
    }
    PutLE32(p + nextDir, 0);
    for (uint32_t r : {xres, yres}) {
        // A rational is numerator, then denominator: 720000 / 10000 is 72.
        PutLE32(p + r, 720000);
        PutLE32(p + r + 4, 10000);
    }
    if (four) {
        // 16 red, then 16 green, then 16 blue values; the colour byte high.
        const uint8_t* table = dib.data() + 40;
        for (int i = 0; i < 16; ++i) {
            // Each part of the map holds 16 two-byte values, hence the steps of 32. A table byte
            // of 80 hex is stored as 8000 hex.
            PutLE16(p + colourMap + 2 * i, static_cast<uint32_t>(table[4 * i + 2]) << 8);
            PutLE16(p + colourMap + 32 + 2 * i, static_cast<uint32_t>(table[4 * i + 1]) << 8);
            PutLE16(p + colourMap + 64 + 2 * i, static_cast<uint32_t>(table[4 * i + 0]) << 8);
        }
    }

    // Top line first: the bitmap's last row, without its filler.
    const uint8_t* rows = dib.data() + info.pixelOffset;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = rows + static_cast<size_t>(height - 1 - y) * info.rowBytes;
        std::copy(row, row + rowBytes, p + start + static_cast<size_t>(y) * rowBytes);
    }
    if (!WriteWholeFile(path, out))
        return false;
    SetFileName(path);
    return true;
}

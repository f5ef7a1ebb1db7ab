/*
 * Turns the bytes of a captured screen into a packed bitmap. Each plane is first decoded from the
 * calculator's scan order into plain rows; one decoded plane then makes a 1-bit bitmap, while
 * several are merged pixel by pixel into a 4-bit one. Decoder and bitmap makers share the same
 * size check and return an empty result when it fails.
 */
#include "familya/ScreenBitmap.h"

#include "image/DibFormat.h"

#include <cstring>

namespace {

// Swaps the nibbles, then the bit pairs, then neighbouring bits: 0x01 becomes 0x10, 0x40 and
// finally 0x80.
uint8_t ReverseBits(uint8_t b)
{
    b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    b = static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
    return b;
}

// The block with its information header and colour table; the pixel rows
// (zero) follow at 40 + 4 x colours.
CDibBlock NewBitmap(int rows, int columns, int bitsPerPixel)
{
    const uint32_t colours = 1u << bitsPerPixel;
    const uint32_t rowWords = (static_cast<uint32_t>(columns) * bitsPerPixel + 31) / 32;
    // Counted in 4-byte words: 10 for the 40-byte information header, one for each colour, then
    // the rows. A 64 x 128 image of 1 bit takes (4 x 64 + 2 + 10) x 4 = 1072 bytes.
    CDibBlock block((rowWords * static_cast<uint32_t>(rows) + colours + 10) * 4, 0);
    PutDibInfoHeader(block.data(), columns, rows, bitsPerPixel, 0);
    uint8_t* table = block.data() + 40;
    for (uint32_t i = 0; i < colours; ++i) {
        uint8_t* e = table + 4 * i;
        if (i == 0) {
            e[0] = e[1] = e[2] = 255;
        } else if (i == colours - 1) {
            e[0] = e[1] = e[2] = 0;
        } else {
            // Bit 3 has no effect on the colour, so entry 9 looks like entry 1. Entry 5 is blue
            // 255 with red 255.
            e[0] = (i & 1) ? 255 : 0;   // blue
            e[1] = (i & 2) ? 128 : 0;   // green
            e[2] = (i & 4) ? 255 : 0;   // red
        }
    }
    return block;
}

// Bitmap rows are padded to 4 bytes: 136 columns of 1 bit hold 17 bytes but take 20. This must
// agree with rowWords in NewBitmap.
uint32_t RowStride(int columns, int bitsPerPixel)
{
    return (static_cast<uint32_t>(columns) * bitsPerPixel + 31) / 32 * 4;
}

} // namespace

uint32_t CScreenLayout::PlaneSize() const
{
    return static_cast<uint32_t>(rows) * static_cast<uint32_t>(columns) / 8;
}

bool CScreenLayout::IsValid() const
{
    return rows >= 1 && rows <= 255 && columns >= 8 && columns <= 255 && columns % 8 == 0;
}

std::vector<uint8_t> DecodeScreenPlane(const CScreenLayout& layout, const uint8_t* data, uint32_t size)
{
    if (!layout.IsValid())
        return {};
    const int rows = layout.rows;
    const int perRow = layout.BytesPerRow();
    std::vector<uint8_t> out(static_cast<size_t>(rows) * perRow, 0);

    // The corner sets the first byte's place and the step to the next line of the scan; the
    // direction sets the move after each byte. With corner 0 and 'R' on 64 x 128 pixels, bytes
    // fill row 63 from column 0 to 15, then row 62.
    int column = 0, row = 0, columnStep = 0, rowStep = 0;
    switch (layout.corner) {
    case 0:
        column = 0, row = rows - 1, columnStep = 1, rowStep = -1;
        break;
    case 1:
        column = 0, row = 0, columnStep = 1, rowStep = 1;
        break;
    case 16:
        column = perRow - 1, row = rows - 1, columnStep = -1, rowStep = -1;
        break;
    case 17:
        column = perRow - 1, row = 0, columnStep = -1, rowStep = 1;
        break;
    default:
        break;
    }
    int rowMove = 0, columnMove = 0;
    switch (layout.direction) {
    case 'U':
        rowMove = 1;
        break;
    case 'D':
        rowMove = -1;
        break;
    case 'L':
        columnMove = -1;
        break;
    case 'R':
        columnMove = 1;
        break;
    default:
        break;
    }

    // Null data counts as empty and gives a full-size plane of zeros.
    const uint32_t n = data ? size : 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t b = layout.reversed ? ReverseBits(data[i]) : data[i];
        if (row >= 0 && row < rows && column >= 0 && column < perRow)
            out[static_cast<size_t>(row) * perRow + column] = b;
        row += rowMove;
        column += columnMove;
        // Inside the plane, a horizontal scan changes lines here by rowStep, and a vertical one in
        // the next test by columnStep.
        if (column < 0 || column >= perRow) {
            column = column < 0 ? perRow - 1 : 0;
            row += rowStep;
        }
        if (row < 0 || row >= rows) {
            row = row < 0 ? rows - 1 : 0;
            column += columnStep;
        }
    }
    return out;
}

CDibBlock MakeMonochromeBitmap(int rows, int columns, const std::vector<uint8_t>& plane)
{
    CScreenLayout layout;
    layout.rows = rows;
    layout.columns = columns;
    if (!layout.IsValid())
        return {};
    CDibBlock block = NewBitmap(rows, columns, 1);
    const uint32_t stride = RowStride(columns, 1);
    const size_t perRow = static_cast<size_t>(layout.BytesPerRow());
    uint8_t* pixels = block.data() + 40 + 4 * 2;
    for (int r = 0; r < rows; ++r) {
        size_t from = static_cast<size_t>(r) * perRow;
        // A plane that is too short leaves the remaining rows zero, which is white.
        if (from + perRow > plane.size())
            break;
        // Bits need no conversion, as both sides put the leftmost pixel in the top bit; only the
        // row length differs.
        std::memcpy(pixels + static_cast<size_t>(r) * stride, plane.data() + from, perRow);
    }
    return block;
}

CDibBlock MakeColourBitmap(int rows, int columns, const std::vector<CScreenPlane>& planes)
{
    CScreenLayout layout;
    layout.rows = rows;
    layout.columns = columns;
    if (!layout.IsValid())
        return {};
    CDibBlock block = NewBitmap(rows, columns, 4);
    const uint32_t stride = RowStride(columns, 4);
    const size_t perRow = static_cast<size_t>(layout.BytesPerRow());
    uint8_t* pixels = block.data() + 40 + 4 * 16;
    for (int r = 0; r < rows; ++r) {
        uint8_t* line = pixels + static_cast<size_t>(r) * stride;
        for (int x = 0; x < columns; ++x) {
            uint8_t value = 0;
            const size_t at = static_cast<size_t>(r) * perRow + static_cast<size_t>(x / 8);
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
            // Planes setting the same pixel combine: codes 1 and 4 give entry 5. A plane too short
            // to reach this byte adds nothing.
            for (const CScreenPlane& plane : planes)
                if (at < plane.rows.size() && (plane.rows[at] & mask))
                    value |= plane.colour;
            // A 4-bit pixel holds the low four bits of the codes.
            value &= 0x0F;
            // The left pixel of each pair takes the high nibble and is stored first by assignment;
            // the right one is then merged into the low nibble.
            if (x % 2 == 0)
                line[x / 2] = static_cast<uint8_t>(value << 4);
            else
                line[x / 2] |= value;
        }
    }
    return block;
}

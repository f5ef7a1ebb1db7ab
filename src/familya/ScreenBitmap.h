#pragma once
// Calculator screen images: the byte scan of a captured plane into rows,
// and the packed device-independent bitmap made from the planes.
//
// A plane is rows x (columns / 8) bytes, eight pixels a byte, the most
// significant bit the leftmost pixel. The calculator sends the bytes in the
// order its screen header describes: a start corner, a main direction and
// whether the bits of each byte come reversed.

#include "items/CTelvaObject.h"

#include <cstdint>
#include <vector>

struct CScreenLayout {
    int rows = 0;
    int columns = 0;       // pixels, a multiple of 8
    uint8_t corner = 0;    // 0, 1, 16 or 17
    uint8_t direction = 0; // 'U', 'D', 'L' or 'R'
    bool reversed = false; // bits of every byte in reverse order

    int BytesPerRow() const { return columns / 8; }
    // rows x columns / 8.
    uint32_t PlaneSize() const;
    // At least one row and one byte column, at most 255 of each (the
    // header holds them in one byte each).
    bool IsValid() const;
};

// Puts the bytes of one plane where the scan says. The result holds
// rows x (columns / 8) bytes, row 0 first; bytes the data does not reach
// stay 0, and bytes beyond the plane are dropped.
std::vector<uint8_t> DecodeScreenPlane(const CScreenLayout& layout, const uint8_t* data, uint32_t size);

// One plane of a colour screen: its colour code and its decoded rows.
struct CScreenPlane {
    uint8_t colour = 0;
    std::vector<uint8_t> rows;
};

// A 1-bit bitmap of a decoded monochrome plane: colour 0 white, colour 1
// black; decoded row 0 is the bottom line.
CDibBlock MakeMonochromeBitmap(int rows, int columns, const std::vector<uint8_t>& plane);
// A 4-bit bitmap: every pixel is the OR of the colour codes of the planes
// whose bit for it is set. Colour table: 0 white, 15 black, the others
// blue 255 for bit 0, green 128 for bit 1, red 255 for bit 2.
CDibBlock MakeColourBitmap(int rows, int columns, const std::vector<CScreenPlane>& planes);

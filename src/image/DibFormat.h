#pragma once
// Layout of a packed device-independent bitmap and the conversion of any
// bitmap we can read into the one form the rest of the program works on:
// a 40-byte information header (no compression, positive height, colours-
// used 0), a full colour table of 2, 16 or 256 entries for 1, 4 or 8 bits
// per pixel (none for more), and bottom-up pixel rows padded to 4 bytes.
//
// Everything here is bounds-checked: sizes come from files.

#include "image/CImageFile.h"

#include <cstddef>
#include <cstdint>

// Pictures larger than this are refused rather than allocated; a screen
// capture is a few hundred pixels wide.
constexpr int kMaxDibDimension = 16384;
constexpr uint64_t kMaxDibPixels = 1u << 24;

struct CDibInfo {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    size_t colours = 0;      // colour-table entries
    size_t rowBytes = 0;     // one pixel row with its filler
    size_t pixelOffset = 0;  // from the start of the block
};

// Bytes of one pixel row, padded to a multiple of 4.
size_t DibRowBytes(int width, int bitCount);

// Writes the 40-byte information header of the normalised form: one
// plane, no compression, colours-used 0, the pixel bytes (`imageSize`, 0
// is allowed) and the resolution in pixels per metre as given.
void PutDibInfoHeader(uint8_t* header, int width, int height, int bitCount, uint32_t imageSize,
                      uint32_t xppm = 0, uint32_t yppm = 0);

// Reads the layout of a block in the normalised form; false when the block
// is not in that form or is too short for what its header says.
bool GetDibInfo(const CDibBlock& block, CDibInfo& info);

// Converts bitmap bytes (information header of 12, 40, 52, 56, 108 or 124
// bytes, colour table, pixels) to the normalised form. pixelOffset is where
// the pixel rows start within data, or kPixelsFollowTable for a packed
// bitmap whose rows follow its colour table. Accepts 1, 4, 8, 16, 24 and 32
// bits per pixel, run-length 4 and 8 encoding, bit-field masks for 16 and
// 32 bits (stored as 24 bits) and top-down rows. False for anything else,
// for a size of 0 or above the limits, and for tables or rows that do not
// lie inside data.
constexpr size_t kPixelsFollowTable = static_cast<size_t>(-1);
bool NormalizeDib(const uint8_t* data, size_t size, size_t pixelOffset, CDibBlock& out);

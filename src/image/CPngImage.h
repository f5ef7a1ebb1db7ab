#pragma once
// Writes the bitmap as a PNG file: 1, 4 and 8 bits per pixel as palette
// images of the same depth (the colour table is the palette, so colours
// and polarity are exactly the bitmap's), 16, 24 and 32 bits as 8-bit RGB.
// The image data is zlib data in stored (uncompressed) deflate blocks;
// screen captures are a few kilobytes either way.

#include "image/CDibImage.h"

#include <cstdint>
#include <vector>

class CPngImage : public CDibImage {
public:
    using CDibImage::CDibImage;
    bool WriteToFile(const std::string& path) override;

    // Checksums of the format, for the encoder and its tests.
    static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
    static uint32_t Adler32(const uint8_t* data, size_t size);
    // zlib stream of data in stored blocks.
    static std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& data);
};

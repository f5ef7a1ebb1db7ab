#pragma once
// Writes the bitmap as a run-length encoded PCX file (version 5), for 1 and
// 4 bits per pixel. Reading is the bitmap's.
//
// 1 bit: readers disagree about the header palette of a one-plane file:
// ImageMagick ignores it and shows bit 1 black, others (GIMP) take bit
// values as palette indices. So the darker colour is always written as
// bit 1 and the header palette holds the lighter colour first, the darker
// second; both kinds of reader then show black pixels black. A screen
// capture (colour 0 white, 1 black) is written exactly as it is held;
// a bitmap whose colour 0 is the darker one has its bits inverted.
// 4 bits: four bit planes per row, the colour table in the header.

#include "image/CDibImage.h"

#include <cstdint>
#include <vector>

class CPcxImage : public CDibImage {
public:
    using CDibImage::CDibImage;
    // Other depths than 1 and 4: "Nejde uložit ± %s" (6002).
    bool WriteToFile(const std::string& path) override;

    // Run-length encoding of one line, appended to out: runs of up to 63
    // equal bytes; a single byte below 0xC0 stands for itself, anything else
    // is 0xC0 + count followed by the byte. Runs never cross the line end.
    static void EncodeLine(const uint8_t* line, size_t size, std::vector<uint8_t>& out);
};

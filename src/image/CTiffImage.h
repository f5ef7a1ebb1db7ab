#pragma once
// Writes the bitmap as an uncompressed little-endian TIFF file with one
// strip, for 1 and 4 bits per pixel. Reading is the bitmap's.
//
// 1 bit: the rows are stored as the bitmap holds them and the photometric
// interpretation follows the colour table: WhiteIsZero (0) when colour 0
// is the lighter one, as in every screen capture, else BlackIsZero (1).
// Viewers then show black pixels black. 4 bits: palette colours with a
// colour map made from the colour table.

#include "image/CDibImage.h"

class CTiffImage : public CDibImage {
public:
    using CDibImage::CDibImage;
    // Other depths than 1 and 4: "Nejde uložit ± %s" (6002).
    bool WriteToFile(const std::string& path) override;
};
